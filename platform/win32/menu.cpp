// Menus are the layer's own records; a window's QMenuBar follows them
// whenever they change, before Qt next gets to draw or open one. Its Qt
// objects are made again only when the items themselves change (added,
// removed, turned into a popup); texts and states are set on the objects
// already there, so a command that changes only states makes no new menus
// or actions.
#include "platform/win32/internal.h"
#include "platform/win32/menus.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <cctype>
#include <unordered_map>
#include <vector>

namespace w32 {

namespace {

// Keeps menus in one table of records that name each other by handle, and brings the Qt menu bars
// in line with it. The API calls edit the records and mark the table dirty; a pump hook then walks
// the top-level windows and updates their bars, while attaching or setting a menu does so at once.
// Each update compares the items' shape with the one last built, then either refreshes the
// existing actions or fills the bar anew. A chosen action posts WM_COMMAND to its window, whereas
// an accelerator sends it after asking the records whether the command is enabled.
constexpr int MENU_BAR_HEIGHT = 20;

// The text keeps its ampersands as given, since both Qt and MnemonicOf read the mnemonic from
// them. A popup is held by handle, so it may name a menu that has since been destroyed.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

struct Menus {
  std::unordered_map<uint32_t, Menu> menus;
  bool dirty = false;
  bool hooked = false;
};

Menus& M() {
  static Menus m;
  return m;
}

// The pointer stays good while other menus are added, because an unordered_map does not move its
// elements, but not once this menu is erased. Pointers to items are shorter-lived: adding to or
// removing from the same menu can invalidate them.
Menu* FindMenu(HMENU h) {
  auto it = M().menus.find(IdFromHandle(h));
  return it == M().menus.end() ? nullptr : &it->second;
}

void RebuildAll();

void Changed() {
  auto& m = M();
  // Any number of changes before the next pump cost one rebuild. The hook is registered once, at
  // the first change, and stays.
  m.dirty = true;
  if (!m.hooked) {
    m.hooked = true;
    AddPumpHook(RebuildAll);
  }
}

// The item a by-command or by-position reference names; by command the
// popups are searched too.
MenuItem* FindItem(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr) {
  Menu* menu = FindMenu(h);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = h;
    return &menu->items[item];
  }
  for (MenuItem& it : menu->items) {
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = h;
      return &it;
    }
    if (it.popup)
      if (MenuItem* found = FindItem(it.popup, item, flags, owner)) return found;
  }
  return nullptr;
}

QString QtText(const std::string& text) { return FromAnsi(text.c_str()); }

// What an item is, as opposed to how it shows: while every item of a bar
// keeps its place, kind, command and popup, the bar's Qt objects stay.
struct ItemShape {
  int depth;
  UINT kind;
  UINT id;
  HMENU popup;
  bool operator==(const ItemShape&) const = default;
};

// Flattens the tree in display order. The depth keeps nestings apart: a popup holding A followed
// by B at the top reads 0, 1, 0, while one holding both reads 0, 1, 1.
void CollectShape(HMENU h, int depth, std::vector<ItemShape>& out) {
  Menu* menu = FindMenu(h);
  if (!menu) return;
  for (const MenuItem& item : menu->items) {
    out.push_back({depth, item.flags & (MF_POPUP | MF_SEPARATOR), item.id, item.popup});
    if (item.popup) CollectShape(item.popup, depth + 1, out);
  }
}

class LayerMenuBar : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;
  // The shape at the last Fill. It is empty on a new bar, which agrees with the bar having no
  // actions yet.
  std::vector<ItemShape> built;
};

// Text, enabled and check mark, set alike on a new action and on one kept.
void ShowState(QAction* action, const MenuItem& item) {
  if (item.flags & MF_SEPARATOR) return;
  action->setText(QtText(item.text));
  action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
  if (item.popup) return;
  const bool checked = (item.flags & MF_CHECKED) != 0;
  // An unchecked item is made uncheckable too, otherwise Qt would toggle a mark of its own when
  // the item is clicked. The program alone decides about marks.
  action->setCheckable(checked);
  action->setChecked(checked);
}

// Popups are filled recursively, and each new object gets the target as its parent. Rebuild relies
// on that: deleting the bar's direct children takes the nested menus along.
void Fill(QWidget* target, HMENU h, HWND hwnd) {
  Menu* menu = FindMenu(h);
  if (!menu) return;
  for (const MenuItem& item : menu->items) {
    QAction* action = nullptr;
    if (item.flags & MF_SEPARATOR) {
      action = new QAction(target);
      action->setSeparator(true);
    } else if (item.popup) {
      auto* sub = new QMenu(target);
      Fill(sub, item.popup, hwnd);
      action = sub->menuAction();
    } else {
      action = new QAction(target);
      // The id is copied because the action outlives this pass over the records, whose items may
      // move or vanish before a click. The message is posted, so the command runs from the
      // program's loop and not inside Qt's signal; the high word 0 marks it as coming from a menu.
      UINT id = item.id;
      QObject::connect(action, &QAction::triggered,
                       [hwnd, id] { PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
    ShowState(action, item);
    target->addAction(action);
  }
}

// The actions stand in the items' order, as Fill made them; false when
// they no longer do. A popup handle that names no menu (one destroyed while
// still on the bar) stands, as Fill made it, for an empty menu.
bool ShowStates(QWidget* target, HMENU h) {
  Menu* menu = FindMenu(h);
  const QList<QAction*> actions = target->actions();
  if (!menu) return actions.isEmpty();
  // Actions and items are paired by index, so their counts must agree. Stopping halfway with some
  // states already set does no harm, since false makes Rebuild discard these actions and fill the
  // bar anew.
  if (static_cast<size_t>(actions.size()) != menu->items.size()) return false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    QAction* action = actions[static_cast<qsizetype>(i)];
    ShowState(action, item);
    if (item.popup && !(action->menu() && ShowStates(action->menu(), item.popup))) return false;
  }
  return true;
}

void Rebuild(Window& w) {
  QWidget* frame = w.outer;
  if (!frame) return;
  // Covers a window without a menu as well as a handle whose menu was destroyed. The bar is hidden
  // and dropped from the record before the layout, so that its strip goes back to the client area;
  // deleteLater allows for a call from within the bar's own events.
  if (!FindMenu(w.menu)) {
    if (w.menuBar) {
      w.menuBar->hide();
      w.menuBar->deleteLater();
      w.menuBar = nullptr;
      LayoutFrame(w);
    }
    return;
  }
  if (!w.menuBar) {
    w.menuBar = new LayerMenuBar(frame);
    w.menuBar->setNativeMenuBar(false);
    w.menuBar->setFixedHeight(MENU_BAR_HEIGHT);
    w.menuBar->show();
    LayoutFrame(w);
  }
  auto* bar = static_cast<LayerMenuBar*>(w.menuBar.data());
  std::vector<ItemShape> shape;
  CollectShape(w.menu, 0, shape);
  // The shape is tested first, because only equal shapes let ShowStates pair actions with items.
  // When both agree, the existing objects are already up to date and an open menu is left
  // undisturbed.
  if (shape == bar->built && ShowStates(bar, w.menu)) return;
  for (QAction* a : bar->actions()) bar->removeAction(a);
  // Old menus and actions are marked for deletion before Fill adds new ones under the same parent;
  // the other way round, the new ones would go too.
  for (QObject* child : bar->children())
    if (qobject_cast<QMenu*>(child) || qobject_cast<QAction*>(child)) child->deleteLater();
  Fill(bar, w.menu, w.handle);
  bar->built = std::move(shape);
}

void RebuildAll() {
  auto& m = M();
  if (!m.dirty) return;
  // Cleared before the loop, so that a change made during a rebuild is kept for the next pass.
  // Each handle is looked up again because a window may disappear along the way.
  m.dirty = false;
  // A window whose menu is null but which still has a bar is included, so that the bar gets
  // removed.
  for (HWND h : AllWindows())
    if (Window* w = FindWin(h); w && IsTopLevel(*w) && (w->menu || w->menuBar)) Rebuild(*w);
}

// Nothing is marked as changed: no window can show a menu whose handle has not been handed out
// yet.
HMENU NewMenu() {
  uint32_t id = NewHandleId();
  M().menus.emplace(id, Menu{});
  return HandleFromId<HMENU>(id);
}

}  // namespace

HMENU MenuFromTemplate(std::span<const MenuTemplateItem> items) {
  HMENU bar = NewMenu();
  std::vector<HMENU> stack{bar};
  for (const MenuTemplateItem& t : items) {
    // The stack holds the open menu for each depth. After a popup at depth 0 it is the bar and
    // that popup, so an item at depth 1 goes into the popup; the next item at depth 0 cuts it back
    // to the bar. Items with a negative depth, or deeper than the open popups, are skipped.
    if (t.depth < 0 || static_cast<size_t>(t.depth) >= stack.size()) continue;
    stack.resize(static_cast<size_t>(t.depth) + 1);
    MenuItem item{t.flags, t.id, t.text ? t.text : "", nullptr};
    if (t.flags & MF_POPUP) item.popup = NewMenu();
    FindMenu(stack.back())->items.push_back(item);
    if (item.popup) stack.push_back(item.popup);
  }
  return bar;
}

void AttachMenu(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (w && IsTopLevel(*w)) Rebuild(*w);
}

// A doubled ampersand is a literal one and is stepped over as a pair, so "Save && E&xit" gives
// 'X'. An ampersand at the very end marks nothing, and 0 means no mnemonic. The cast to unsigned
// char is needed because toupper is undefined for negative values.
char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

void KeyMenu(HWND hwnd, char mnemonic) {
  Window* w = FindWin(hwnd);
  if (!w || !IsTopLevel(*w)) return;
  // Pending changes are applied first; the loop below matches items to actions by index and would
  // otherwise open the wrong menu.
  RebuildAll();
  Menu* menu = FindMenu(w->menu);
  QMenuBar* bar = w->menuBar;
  if (!menu || !bar || !bar->isVisible()) return;
  if (!mnemonic) {
    // Qt's menu bar takes the keyboard when it sees Alt pressed and
    // released alone; it is handed that pair.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    DeliverToWidget(bar->window(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    DeliverToWidget(bar->window(), &release);
    return;
  }
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic)));
  const QList<QAction*> actions = bar->actions();
  for (size_t i = 0; i < menu->items.size() && i < static_cast<size_t>(actions.size()); ++i) {
    const MenuItem& item = menu->items[i];
    if (!(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) && MnemonicOf(item.text) == wanted) {
      QAction* popup = actions[static_cast<qsizetype>(i)];
      // Making the action active opens its popup. An item without one is only highlighted.
      bar->setActiveAction(popup);
      // Opened from the keyboard, a menu shows its first item chosen.
      if (QMenu* opened = popup->menu())
        for (QAction* first : opened->actions())
          if (!first->isSeparator() && first->isVisible() && first->isEnabled()) {
            opened->setActiveAction(first);
            break;
          }
      return;
    }
  }
}

// False alone does not tell a disabled command from one the menu lacks, so found carries the
// difference. It is written without a test and must not be null.
bool IsMenuCommandEnabled(HMENU menu, UINT id, bool* found) {
  MenuItem* item = FindItem(menu, id, MF_BYCOMMAND);
  *found = item != nullptr;
  return item && !(item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace w32

using namespace w32;

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // The items are moved out and the record erased before the popups are destroyed. The recursion
  // may change the table, and a popup that refers back to this menu finds nothing and stops there.
  std::vector<MenuItem> items = std::move(m->items);
  M().menus.erase(IdFromHandle(menu));
  for (const MenuItem& item : items)
    if (item.popup) DestroyMenu(item.popup);
  Changed();
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w && IsTopLevel(*w) && FindMenu(w->menu) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = FindWin(hwnd);
  if (!w || !IsTopLevel(*w) || (menu && !FindMenu(menu))) return FALSE;
  // The former menu is not destroyed, so it remains the caller's to reuse or free. The bar is
  // rebuilt directly, without waiting for the pump, because the client size reported next depends
  // on it.
  w->menu = menu;
  Rebuild(*w);
  NotifyClientSize(hwnd);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !IsTopLevel(*w)) return FALSE;
  Rebuild(*w);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// A popup has no command of its own and gives -1, the same as a position that doesn't exist.
UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && !item->popup ? item->id : static_cast<UINT>(-1);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // MF_BYPOSITION says how an item is addressed and is no part of its state, so it is not stored.
  // A separator's text is dropped.
  MenuItem item{flags & ~MF_BYPOSITION, 0, text && !(flags & MF_SEPARATOR) ? text : "", nullptr};
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
    if (!FindMenu(item.popup)) return FALSE;
  } else {
    item.id = static_cast<UINT>(idOrPopup);
  }
  m->items.push_back(item);
  Changed();
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  HMENU owner = nullptr;
  MenuItem* found = FindItem(menu, item, flags, &owner);
  if (!found) return FALSE;
  // Read before the erase, after which found no longer points to this item. The index comes from
  // the pointer's distance to the start of the owner's list, which is valid only because the owner
  // is the menu that holds it.
  HMENU popup = found->popup;
  Menu* m = FindMenu(owner);
  m->items.erase(m->items.begin() + (found - m->items.data()));
  if (popup) DestroyMenu(popup);
  Changed();
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR newIdOrPopup, LPCSTR text) {
  MenuItem* found = FindItem(menu, item, flags);
  if (!found || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(newIdOrPopup)))) return FALSE;
  // The flags are replaced as a whole, so a check mark or greyed state is lost unless the caller
  // passes it again.
  found->flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) found->popup = reinterpret_cast<HMENU>(newIdOrPopup);
  else found->id = static_cast<UINT>(newIdOrPopup);
  found->text = text && !(flags & MF_SEPARATOR) ? text : "";
  Changed();
  return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  // One argument carries both the addressing mode and the new state. Programs tend to set states
  // over and over, so a call that alters nothing leaves the table unmarked. The former state is
  // returned: enabling an item greyed with MF_GRAYED gives MF_GRAYED back.
  MenuItem* found = FindItem(menu, item, enable);
  if (!found) return static_cast<DWORD>(-1);
  DWORD old = found->flags & (MF_GRAYED | MF_DISABLED);
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  if (old != (found->flags & (MF_GRAYED | MF_DISABLED))) Changed();
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* found = FindItem(menu, item, check);
  if (!found) return static_cast<DWORD>(-1);
  DWORD old = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  if (old != (found->flags & MF_CHECKED)) Changed();
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = FindItem(menu, item, flags);
  // A plain enabled item has state 0, so a missing one has to answer with all bits set.
  if (!found) return static_cast<UINT>(-1);
  return found->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItem* found = FindItem(menu, item, flags);
  if (!found) return 0;
  // Without a buffer the answer is the length, not counting the terminating null; the caller adds
  // one for it.
  if (!buffer || size <= 0) return static_cast<int>(found->text.size());
  return CopyOut(found->text, buffer, size);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  const std::vector<ACCEL>* entries = AcceleratorsOf(table);
  if (!entries || !msg || !FindWin(hwnd)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  BYTE mods = 0;
  if (msg->lParam & KF_SHIFT_DOWN) mods |= FSHIFT;
  if (msg->lParam & KF_CONTROL_DOWN) mods |= FCONTROL;
  if (msg->lParam & KF_ALT_DOWN) mods |= FALT;
  for (const ACCEL& a : *entries) {
    // The modifiers must match exactly: an entry for Ctrl+S does not answer to Ctrl+Shift+S.
    // Entries without FVIRTKEY are passed over.
    if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam || (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods) continue;
    bool found = false;
    // A disabled command swallows its key, so that it isn't typed into a control instead. A
    // command that no menu item carries is sent all the same, with 1 in the high word to mark an
    // accelerator.
    if (!IsMenuCommandEnabled(GetMenu(hwnd), a.cmd, &found) && found) return TRUE;
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}

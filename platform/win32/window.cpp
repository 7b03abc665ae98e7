// The window table: creation, destruction, state, data slots and text.
#include "platform/win32/internal.h"
#include "platform/win32/menus.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include <unordered_map>

namespace w32 {

namespace {

// Owns every Window. Handles are ids looked up here, so a stale one finds nothing instead of
// dangling. Each record sits behind a unique_ptr, which keeps its address fixed when the map
// rehashes; a Window pointer stays good until FreeTree erases the entry.
struct WindowTable {
  std::unordered_map<uint32_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> order;  // creation order, for AllWindows
  // Keyed by bare address. An entry must go before its widget is deleted, or a later widget at the
  // same address would resolve to the old handle.
  std::unordered_map<const QObject*, HWND> widgets;
  HWND desktop = nullptr;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
WindowTable& Table() {
  static WindowTable table;
  return table;
}

// Only a real top-level widget or an MDI subwindow has a title to set. For other children the text
// stays in the record and this does nothing.
void ApplyText(Window& w) {
  QString title = FromAnsi(w.text.c_str());
  if (w.outer && (w.outer->isWindow() || qobject_cast<QMdiSubWindow*>(w.outer.data()))) w.outer->setWindowTitle(title);
}

// Each call moves on by 26 pixels in both directions: 0, 26, up to 182 for the eighth window, then
// the ninth starts again at the corner of the work area.
QPoint DefaultTopLevelPosition() {
  static int cascade = 0;
  QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  int step = 26 * (cascade++ % 8);
  return area.topLeft() + QPoint(step, step);
}

}  // namespace

// Null for an unknown or destroyed handle. Sending a message can destroy any window, so callers
// look the handle up again afterwards rather than keep the pointer.
Window* FindWin(HWND hwnd) {
  auto& t = Table();
  auto it = t.windows.find(IdFromHandle(hwnd));
  return it == t.windows.end() ? nullptr : it->second.get();
}

// Climbs the QObject parents until one is mapped, so a widget nested inside a control resolves to
// the nearest window around it.
Window* WindowOfWidget(const QObject* widget) {
  auto& t = Table();
  for (const QObject* o = widget; o; o = o->parent()) {
    auto it = t.widgets.find(o);
    if (it != t.widgets.end()) return FindWin(it->second);
  }
  return nullptr;
}

void MapWidget(const QObject* widget, HWND hwnd) {
  if (widget) Table().widgets[widget] = hwnd;
}

// The desktop is a handle without a Window record: FindWin gives null for it, so code that accepts
// it as a parent has to compare with this value.
HWND DesktopHwnd() {
  auto& t = Table();
  if (!t.desktop) t.desktop = HandleFromId<HWND>(NewHandleId());
  return t.desktop;
}

// WS_CHILD alone decides, so owned dialogs and popups count as top-level too.
bool IsTopLevel(const Window& w) { return !(w.style & WS_CHILD); }

// Stops early at a child whose parent no longer exists and returns that child; null comes back
// only for an unknown handle.
HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWin(hwnd);
  while (w && !IsTopLevel(*w) && FindWin(w->parent)) w = FindWin(w->parent);
  return w ? w->handle : nullptr;
}

// A snapshot in creation order. Callers may destroy windows while walking it, but must then check
// each handle again before using it.
std::vector<HWND> AllWindows() {
  std::vector<HWND> out;
  for (HWND h : Table().order)
    if (FindWin(h)) out.push_back(h);
  return out;
}

}  // namespace w32

using namespace w32;

namespace {

// First pass of destruction, parent before children: each procedure gets WM_DESTROY while its
// children still exist. The destroying flag is set before sending, so a DestroyWindow call from
// the handler returns FALSE instead of starting over.
void SendDestroyTree(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w) return;
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = FindWin(hwnd);
  if (!w) return;
  // Copied because a handler may create or destroy children during the loop.
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendDestroyTree(child);
}

// Second pass, children before parent. WM_NCDESTROY goes out while the record can still be found;
// then the window leaves its parent's list, the widget map and the table.
void FreeTree(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w) return;
  // A copy is essential here: each child erases itself from the parent's list as it is freed.
  std::vector<HWND> children = w->children;
  for (HWND child : children) FreeTree(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = FindWin(hwnd);
  if (!w) return;
  KillWindowTimers(hwnd);
  DropWindowMessages(hwnd);
  ForgetMdiChild(hwnd);
  w = FindWin(hwnd);
  if (!w) return;
  if (Window* parent = FindWin(w->parent)) std::erase(parent->children, hwnd);
  auto& t = Table();
  // Outer and client can be the same widget, as for most factory-made controls; the second erase
  // then finds nothing and does no harm.
  for (QObject* o : {static_cast<QObject*>(w->outer.data()), static_cast<QObject*>(w->client.data())})
    if (o) t.widgets.erase(o);
  if (w->outer) {
    w->outer->hide();
    // Deferred to the event loop, since this code may be running inside one of that widget's own
    // event handlers.
    w->outer->deleteLater();
  }
  std::erase(t.order, hwnd);
  // Frees the record, so w is invalid from here on.
  t.windows.erase(IdFromHandle(hwnd));
}

}  // namespace

// Works in stages: check the arguments, register the record, build the Qt widgets, place them,
// send WM_CREATE, then show. The record enters the table before any widget exists, so that code
// called along the way can already find the handle.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (!EnsureQt()) return nullptr;
  auto cls = FindClass(className);
  if (!cls) return nullptr;
  Window* parentWin = FindWin(parent);
  // A child needs a living parent. A top-level window may have none, a living one or the desktop,
  // but a stale handle is refused by the next check.
  if ((style & WS_CHILD) && !parentWin) return nullptr;
  if (parent && !parentWin && parent != DesktopHwnd()) return nullptr;
  if (x != CW_USEDEFAULT) x = BoundedPosition(x);
  if (y != CW_USEDEFAULT) y = BoundedPosition(y);
  if (width != CW_USEDEFAULT) {
    width = BoundedSize(width);
    height = BoundedSize(height);
  }

  auto rec = std::make_unique<Window>();
  Window& w = *rec;
  w.handle = HandleFromId<HWND>(NewHandleId());
  w.cls = cls;
  // Copied per window, so replacing the procedure through GWLP_WNDPROC affects this window and not
  // others of its class.
  w.proc = cls->proc;
  w.style = style;
  w.exStyle = exStyle;
  w.instance = instance;
  w.text = windowName ? windowName : "";
  if (style & WS_CHILD) {
    w.parent = parent;
    // The menu argument carries two meanings: the control id for a child, a menu handle otherwise.
    w.id = static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu));
  } else {
    // Ownership is lifted to the top-level window: given a button inside a frame as parent, the
    // owner becomes the frame.
    w.owner = parentWin ? TopLevelOf(parent) : nullptr;
    w.menu = menu;
  }
  HWND hwnd = w.handle;
  auto& t = Table();
  // Moving the unique_ptr leaves the Window where it is, so the reference w stays valid.
  t.windows[IdFromHandle(hwnd)] = std::move(rec);
  t.order.push_back(hwnd);
  if (parentWin) {
    if (style & WS_CHILD) parentWin->children.push_back(hwnd);
  }

  QWidget* qtParent = nullptr;
  Qt::WindowFlags flags;
  bool mdiChild = (exStyle & WS_EX_MDICHILD) && (style & WS_CHILD);
  if (mdiChild) {
    qtParent = nullptr;
  } else if (style & WS_CHILD) {
    qtParent = parentWin->client;
  } else {
    // An owned window is a window of its own to Qt, so that disabling its
    // owner leaves it enabled; it only stays above the owner.
    flags = FindWin(w.owner) ? Qt::Dialog : Qt::Window;
    // A frame without a sizing border offers only the boxes its style names.
    if (!(style & WS_THICKFRAME) && (style & WS_CAPTION) == WS_CAPTION) {
      // CustomizeWindowHint switches off Qt's default title bar buttons, so each one wanted must
      // be named. WS_CAPTION with WS_SYSMENU alone yields a title and a close button.
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    }
  }
  if (cls->factory) {
    QWidget* widget = cls->factory(w, qtParent);
    // The factory is outside code and may have destroyed the window, so the record is looked up
    // again before use.
    Window* again = FindWin(hwnd);
    if (!again) return nullptr;
    again->outer = widget;
    // A factory may set its own client widget; otherwise one widget serves as both outer and
    // client.
    if (!again->client) again->client = widget;
    MapWidget(widget, hwnd);
  } else {
    CreateHostWidgets(w, qtParent, flags);
    if (mdiChild) WrapMdiChild(w, x, y, width, height);
    if (!(style & WS_CHILD)) {
      // The class menu is a fallback, used only if the caller passed none.
      if (!w.menu && cls->menuId) w.menu = LoadMenu(cls->instance, MAKEINTRESOURCE(cls->menuId));
      if (cls->icon) w.outer->setWindowIcon(IconOf(cls->icon));
      if (w.menu) AttachMenu(hwnd);
    }
  }

  if (Window* ownerWin = FindWin(w.owner); ownerWin && ownerWin->outer && w.outer) {
    // The winId calls force native windows to exist; without them windowHandle could be null and
    // the transient parent, which keeps this window above its owner, would not be set.
    w.outer->winId();
    ownerWin->outer->winId();
    if (w.outer->windowHandle() && ownerWin->outer->windowHandle())
      w.outer->windowHandle()->setTransientParent(ownerWin->outer->windowHandle());
  }

  {
    GeometryScope programmatic(hwnd);
    Window* cw = FindWin(hwnd);
    // An MDI subwindow is skipped, as WrapMdiChild has already received its position and size.
    if (cw->outer && !qobject_cast<QMdiSubWindow*>(cw->outer.data())) {
      if (IsTopLevel(*cw)) {
        QPoint pos = x == CW_USEDEFAULT ? DefaultTopLevelPosition() : QPoint(x, y);
        QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // A default width sets both sizes to three quarters of the work area: 1920 by 1040 gives
        // 1440 by 780. The height argument is then ignored.
        int ow = width == CW_USEDEFAULT ? area.width() * 3 / 4 : width;
        int oh = width == CW_USEDEFAULT ? area.height() * 3 / 4 : height;
        QMargins nc = NonClientInsets(style, exStyle, false);
        cw->systemFrame = nc;
        // The caller's size includes the frame, while Qt's setGeometry takes the area inside it.
        // With insets of 8 left, right and bottom and 30 on top, 400 by 300 at (100, 100) becomes
        // 384 by 262 at (108, 130).
        QRect inner = QRect(pos, QSize(ow, oh)).marginsRemoved(nc);
        // Raises a negative width or height to 0 when the request is smaller than its own frame.
        cw->outer->setGeometry(QRect(inner.topLeft(), inner.size().expandedTo(QSize(0, 0))));
      } else {
        cw->outer->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                               std::max(0, width == CW_USEDEFAULT ? 0 : width),
                               std::max(0, height == CW_USEDEFAULT ? 0 : height));
      }
      LayoutFrame(*cw);
    }
    ApplyText(*cw);
    if (style & WS_DISABLED) cw->outer->setEnabled(false);
  }

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // A result of -1 cancels the creation. CallWindowProc also returns it when a WM_CREATE handler
  // throws, so both cases end in DestroyWindow and a null handle.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The handler may have destroyed its own window and still returned success.
  if (!FindWin(hwnd)) return nullptr;
  NotifyClientSize(hwnd);
  if (Window* cw = FindWin(hwnd); cw && (cw->style & WS_VISIBLE)) {
    // Cleared first so that ShowWindow makes a true change from hidden to visible. The style had
    // the bit during WM_CREATE although nothing was on screen yet.
    cw->style &= ~WS_VISIBLE;
    ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
  }
  return FindWin(hwnd) ? hwnd : nullptr;
}

// Owned windows go first, then focus and capture are released while the window can still receive
// messages, and only then do the two passes run. FALSE means an unknown handle or one already
// being destroyed.
BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || w->destroying) return FALSE;
  for (HWND other : AllWindows()) {
    Window* o = FindWin(other);
    if (o && o->owner == hwnd) DestroyWindow(other);
  }
  HWND focus = GetFocus();
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
  HWND capture = GetCapture();
  if (capture && (capture == hwnd || IsChild(hwnd, capture))) ReleaseCapture();
  // Looked up again because losing focus or capture, or the end of an owned window, may have run
  // handlers that destroyed this one.
  if ((w = FindWin(hwnd)) && w->outer) w->outer->hide();
  SendDestroyTree(hwnd);
  FreeTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWin(hwnd) != nullptr; }

// Climbs from hwnd and compares parents, so a window is not its own child. The climb ends at the
// first top-level window: ownership does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = FindWin(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = FindWin(w->parent);
  }
  return FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = FindWin(hwnd);
  if (!w || !w->outer) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  {
    GeometryScope programmatic(hwnd);
    QWidget* q = w->outer;
    switch (command) {
      case SW_HIDE: q->hide(); break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE: q->showMinimized(); break;
      case SW_SHOWMAXIMIZED: q->showMaximized(); break;
      case SW_SHOWNORMAL:
      case SW_RESTORE: q->showNormal(); break;
      default: q->show(); break;
    }
    // The style bit is kept in step by hand, because IsWindowVisible reads it and not Qt's state.
    if (command == SW_HIDE) w->style &= ~WS_VISIBLE;
    else w->style |= WS_VISIBLE;
    LayoutFrame(*w);
  }
  NotifyClientSize(hwnd);
  return wasVisible;
}

// Every window from hwnd up to its top-level window must have WS_VISIBLE. A minimised window still
// counts as visible, and the owner is not asked.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FindWin(hwnd);
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!(w->style & WS_CHILD)) return TRUE;
    w = FindWin(w->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWin(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // Already in the wanted state, so no WM_ENABLE is sent. The negation reduces any nonzero enable
  // to one value: with enable 5 on an enabled window both sides are 0.
  if (wasDisabled == !enable) return wasDisabled;
  // A disabled window has no focus: the one in it loses it now, before Qt
  // would hand its own focus on to a sibling.
  if (HWND focus = GetFocus(); !enable && focus && (focus == hwnd || IsChild(hwnd, focus))) {
    SetFocus(nullptr);
    if (!(w = FindWin(hwnd))) return FALSE;
  }
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  if (w->outer) w->outer->setEnabled(enable != FALSE);
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = FindWin(hwnd);
  // Asks Qt rather than WS_MINIMIZE, which ShowWindow does not update.
  return w && w->outer && (w->outer->windowState() & Qt::WindowMinimized) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w && w->outer && (w->outer->windowState() & Qt::WindowMaximized) ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Window* w = FindWin(TopLevelOf(hwnd));
  if (!w || !w->outer) return FALSE;
  w->outer->raise();
  w->outer->activateWindow();
  return TRUE;
}

// Knows only this program's windows: null while another program is active.
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND GetActiveWindow() {
  Window* w = WindowOfWidget(QApplication::activeWindow());
  return w ? TopLevelOf(w->handle) : nullptr;
}

HWND GetParent(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w) return nullptr;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Siblings are in the order of the parent's list, to which creation appends, so the first is
// normally the oldest. Either end gives null for the next step outward.
HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindWin(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  Window* p = FindWin(w->parent);
  if (!p || !(w->style & WS_CHILD)) return nullptr;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 < sib.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != sib.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
  }
}

HWND GetDesktopWindow() { return DesktopHwnd(); }

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// Returns the previous value. A 0 is ambiguous: it may be the old value, an unknown window or an
// index that cannot be set.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindWin(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = value; break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    // Changes the record only; the widget does not follow. Use ShowWindow and EnableWindow to
    // change visibility or the enabled state.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case DWLP_MSGRESULT:
    case DWLP_DLGPROC:
    // Maps -8, -9 and -10 to positions 0, 1 and 2.
    case DWLP_USER: w->dialogLongs[static_cast<size_t>(DWLP_MSGRESULT - index)] = value; break;
    default: return 0;
  }
  return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = FindWin(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case DWLP_MSGRESULT:
    case DWLP_DLGPROC:
    case DWLP_USER: return w->dialogLongs[static_cast<size_t>(DWLP_MSGRESULT - index)];
    default: return 0;
  }
}

// Every message reaches its procedure here, so here nothing may escape it.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A message for a window that is already gone is answered with 0, and its procedure is not
  // called.
  if (!proc || !FindWin(hwnd)) return 0;
  DispatchScope scope;
  try {
    return proc(hwnd, msg, wParam, lParam);
  } catch (...) {
    ReportEscapedException(hwnd);
    // A creation that failed part way fails whole: the window goes.
    return msg == WM_CREATE ? -1 : 0;
  }
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  // Sent as a message so that the window's procedure can act on the new text. Null is replaced by
  // an empty string, so handlers get a valid pointer.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated beforehand, so the caller gets an empty string even if nothing handles WM_GETTEXT.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

namespace w32 {

// Writes the record and the title without sending WM_SETTEXT, so code handling that message can
// store the text here without calling itself again.
void SetStoredText(HWND hwnd, const char* text) {
  Window* w = FindWin(hwnd);
  if (!w) return;
  w->text = text ? text : "";
  ApplyText(*w);
}

}  // namespace w32

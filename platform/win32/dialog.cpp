// Dialogs built from templates in dialog units, their keys and helpers.
#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"

#include "platform/application/modal_window.h"

#include <QGuiApplication>
#include <QScreen>

#include <cctype>
#include <cstdlib>
#include <optional>

namespace w32 {

namespace {

// RegisterDialogClass registers this name, and CreateDialogFromResource creates its windows with
// it, so both must use the same constant.
constexpr const char* DIALOG_CLASS = "#32770";

// Hangs on the window as its control state and dies with it. EndDialog sets ended and result, and
// the modal loop polls them; result means something only once ended is true. NoteDialogFocus keeps
// lastFocus up to date for the next WM_SETFOCUS.
struct DialogState : ControlState {
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND owner = nullptr;
  HWND lastFocus = nullptr;
  HFONT font = nullptr;
};

// For these messages the dialog procedure's return value is itself the answer, such as a brush.
// For the others it only says "handled", and the answer lies in DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG: return true;
    default: return false;
  }
}

HWND DefaultButton(HWND dialog) {
  Window* w = FindWin(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children) {
    Window* c = FindWin(child);
    // The button kind is a number in the low four bits, not a set of flags, so it is masked and
    // compared whole.
    if (c && c->cls->name == WC_BUTTON && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return child;
  }
  return nullptr;
}

// The dialog's own moves of the focus select the whole text of an edit, so
// that typing replaces it; a click places the caret instead.
void FocusByNavigation(HWND control) {
  SetFocus(control);
  // Handlers that run during SetFocus may move the focus elsewhere, so the selection is made only
  // if the control really has it. The range 0 to -1 is the whole text.
  if (GetFocus() == control && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
    SendMessage(control, EM_SETSEL, 0, -1);
}

// The control whose caption underlines the character acts: a button is
// pressed, a label hands the focus to the next tab stop. The search starts
// after the focused control, so a letter shared by several reaches each in
// turn.
bool PressMnemonic(HWND dialog, char typed) {
  Window* w = FindWin(dialog);
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
  if (!w || static_cast<unsigned char>(typed) <= ' ' || w->children.empty()) return false;
  HWND focus = GetFocus();
  while (focus && GetParent(focus) != dialog && GetParent(focus)) focus = GetParent(focus);
  // A copy, because the messages sent in the loop may create or destroy children and so change the
  // window's own list.
  const std::vector<HWND> children = w->children;
  auto at = std::find(children.begin(), children.end(), focus);
  // With five children and the focus on index 3, the order is 4, 0, 1, 2, 3: the focused control
  // comes last. If the focus is outside the dialog, the search starts at 0.
  const size_t start = at == children.end() ? 0 : static_cast<size_t>(at - children.begin()) + 1;
  for (size_t n = 0; n < children.size(); ++n) {
    HWND control = children[(start + n) % children.size()];
    Window* c = FindWin(control);
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    // Captions count only for buttons and statics; an ampersand typed into an edit must not act as
    // a mnemonic.
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    // Such a label shows its ampersands as plain text, so none of them marks a letter.
    if (c->cls->name == WC_STATIC && (c->style & SS_NOPREFIX)) continue;
    char text[256];
    GetWindowText(control, text, sizeof text);
    if (MnemonicOf(text) != wanted) continue;
    if (code & DLGC_STATIC) {
      if (HWND next = GetNextDlgTabItem(dialog, control, FALSE)) FocusByNavigation(next);
    } else {
      SetFocus(control);
      SendMessage(control, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

// The keys that move around a dialog, Alt among them, make it show where
// the focus is; typing into a field does not.
bool MovesByKeyboard(const MSG& m) {
  if (m.message == WM_SYSKEYDOWN) return true;
  if (m.message != WM_KEYDOWN) return false;
  switch (m.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
  }
}

// A disabled button blocks the command, but a missing one does not: the dialog then gets it with a
// null lParam. Escape therefore works in a dialog without a Cancel button.
void PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Offers each message to the dialog procedure first and falls back to the defaults below when that
// returns 0. Before the state is attached, the defaults alone apply.
LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = StateOf<DialogState>(hwnd);
  if (s && s->proc) {
    DLGPROC proc = s->proc;
    // Cleared before each call, so that a procedure which returns TRUE without setting a result
    // does not pass on the one from an earlier message.
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR handled;
    {
      DispatchScope scope;
      handled = proc(hwnd, msg, wParam, lParam);
    }
    // A procedure that stores 7 in DWLP_MSGRESULT and returns TRUE makes the sender get 7, not
    // TRUE.
    if (handled) return ReturnsDirectly(msg) ? handled : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
  }
  switch (msg) {
    // Closing counts as Cancel and leaves the ending to the dialog procedure; DefWindowProc would
    // destroy the window at once.
    case WM_CLOSE: PressButton(hwnd, IDCANCEL); return 0;
    case WM_SETFOCUS:
      // The state is looked up again because the dialog procedure has run in between and may have
      // destroyed the window.
      if ((s = StateOf<DialogState>(hwnd)) && IsWindow(s->lastFocus)) SetFocus(s->lastFocus);
      else if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) SetFocus(first);
      return 0;
    case DM_GETDEFID: {
      HWND def = DefaultButton(hwnd);
      // The identifier is in the low word, which is what IsDialogMessage reads. Without a default
      // button it is IDOK.
      return def ? MAKELRESULT(static_cast<uint32_t>(GetDlgCtrlID(def)), 0x534B) : MAKELRESULT(IDOK, 0x534B);
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void RegisterDialogClass() {
  static bool done = false;
  if (done) return;
  done = true;
  ClassInfo info;
  info.name = DIALOG_CLASS;
  info.proc = DialogWndProc;
  // A system colour index plus one stands for that colour's brush, as usual in a window class.
  info.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  RegisterSystemClass(std::move(info));
}

QPoint CentredOver(HWND owner, QSize size) {
  RECT r{};
  QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect over = area;
  // Window rectangles exclude their right and bottom edges while QRect includes them, hence the
  // -1. An owner from 100 to 300 has its centre at 199, so a dialog 100 wide starts at 149.
  if (owner && GetWindowRect(owner, &r)) over = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  QPoint p = over.center() - QPoint(size.width() / 2, size.height() / 2);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A dialog larger than the screen thus starts at the top left corner.
  return QPoint(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - size.width())),
                std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
}

}  // namespace

// Builds the window, attaches its state, adds the controls and only then sends WM_INITDIALOG, so
// the procedure finds all of them there. Returns null if creation fails or the procedure destroys
// the dialog. Showing it is left to the caller.
HWND CreateDialogFromResource(HINSTANCE instance, const DialogResource& res, HWND owner, DLGPROC proc, LPARAM param) {
  if (!EnsureQt()) return nullptr;
  RegisterDialogClass();
  HFONT font = DefaultGuiFont();
  QSize base = DialogBaseUnits(font);
  // Four horizontal units make one average character width, eight vertical ones a line height.
  // With a base of 7 by 15, 50 units across are 87 pixels and 14 down are 26; fractions are
  // dropped.
  auto px = [&](int dlu) { return dlu * base.width() / 4; };
  auto py = [&](int dlu) { return dlu * base.height() / 8; };
  // WS_VISIBLE is taken out so that the dialog does not appear before its controls exist.
  DWORD style = (res.style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
  RECT r{0, 0, px(res.cx), py(res.cy)};
  // The template gives the size of the client area; the frame and caption are added around it
  // here.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  QSize size(r.right - r.left, r.bottom - r.top);
  QPoint at = CentredOver(owner, size);
  HWND dialog = CreateWindowEx(0, DIALOG_CLASS, res.caption, style, at.x(), at.y(), size.width(), size.height(), owner,
                               nullptr, instance, nullptr);
  Window* w = FindWin(dialog);
  if (!w) return nullptr;
  // Without a sizing border the dialog keeps its size: no resize handle
  // from the window manager.
  if (w->outer && !(style & WS_THICKFRAME)) w->outer->setFixedSize(w->outer->size());
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->owner = owner;
  state->font = font;
  // From here on the dialog procedure receives messages, including those that creating the
  // controls may cause. It must therefore cope with some arriving before WM_INITDIALOG.
  w->control = std::move(state);
  w->font = font;
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  for (const DialogItemTemplate& item : res.items) {
    // For a child window the menu argument carries the control identifier, by which GetDlgItem
    // finds it later.
    HWND control = CreateWindowEx(item.exStyle, item.className, item.text ? item.text : "", item.style | WS_CHILD,
                                  px(item.x), py(item.y), px(item.cx), py(item.cy), dialog,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, nullptr);
    // The controls take the font from which the dialog units were measured, so their texts fit the
    // computed sizes.
    if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // WM_INITDIALOG may have disabled the first stop, so it is looked up again.
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog))
    if (HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE)) FocusByNavigation(focus);
  return IsWindow(dialog) ? dialog : nullptr;
}

// Climbs from the focused window to the nearest dialog around it and records the window itself,
// even when it is nested deeper. A window that is not a child ends the climb, so focus in a
// separate popup is not noted for its owner.
void NoteDialogFocus(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    Window* w = FindWin(h);
    if (!w || !(w->style & WS_CHILD)) return;
    if (auto* s = StateOf<DialogState>(w->parent)) {
      s->lastFocus = hwnd;
      return;
    }
  }
}

}  // namespace w32

using namespace w32;

// The modeless form returns at once and shows the dialog only if the template has WS_VISIBLE. The
// program's own loop has to call IsDialogMessage for the dialog keys to work.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogResource* res = FindDialogResource(instance, templateName);
  if (!res) return nullptr;
  HWND dialog = CreateDialogFromResource(instance, *res, owner, proc, param);
  if (dialog && (res->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogResource* res = FindDialogResource(instance, templateName);
  // Returns -1 for an unknown template or an owner that no longer exists, before anything is
  // created or disabled.
  if (!res || (owner && !IsWindow(owner))) return -1;
  HWND ownerTop = TopLevelOf(owner);
  // Remembers whether this call is the one that disables the owner. If an outer dialog has already
  // done so, the owner must stay disabled when this one ends.
  bool disableOwner = ownerTop && IsWindowEnabled(ownerTop);
  HWND dialog = CreateDialogFromResource(instance, *res, owner, proc, param);
  if (!dialog) return -1;
  // Set only after WM_INITDIALOG, so an EndDialog called from there moves no focus. The check on
  // ended below then keeps the dialog from being shown at all.
  StateOf<DialogState>(dialog)->modal = true;
  if (disableOwner) EnableWindow(ownerTop, FALSE);
  if (!StateOf<DialogState>(dialog)->ended) ShowWindow(dialog, SW_SHOW);
  std::optional<ModalWindowKeeper> keeper;
  if (Window* w = FindWin(dialog); w && w->outer) keeper.emplace(w->outer.data());

  ModalRecord record{ModalKind::DIALOG, dialog, res->caption ? res->caption : "", "", 0, 0, ""};
  size_t index = 0;
  OpenModal(record, &index);
  // A dialog destroyed without EndDialog has no state left and also counts as ended, or the loop
  // would wait for good.
  const auto ended = [dialog] {
    auto* s = StateOf<DialogState>(dialog);
    return !s || s->ended;
  };
  MSG m;
  for (int got; (got = GetModalMessage(&m, ended)) != MODAL_ENDED;) {
    if (got <= 0) {
      // The quit message was meant for the whole program, so it is posted again with its exit code
      // for the outer loop to find.
      if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Messages for the dialog and its controls are dispatched inside IsDialogMessage; only those
    // for other windows are dispatched here.
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  keeper.reset();
  auto* s = StateOf<DialogState>(dialog);
  // Copied out before DestroyWindow, which frees the state. A loop left by a quit message or by
  // destruction gives -1.
  INT_PTR result = s && s->ended ? s->result : -1;
  // The owner takes input again only now that nothing more reaches this
  // loop: a command it got earlier would run inside the ended dialog.
  if (disableOwner && IsWindow(ownerTop) && !IsWindowEnabled(ownerTop)) EnableWindow(ownerTop, TRUE);
  // Qt gives no focus to a disabled window, so EndDialog's move of the
  // focus to the owner reaches Qt only now; Qt may meanwhile have handed
  // it back to a control of the dialog, as its window became active.
  HWND focus = GetFocus();
  // Focus that has already gone to a window outside the dialog is set once more there; otherwise
  // it goes to the owner, or nowhere if that is gone.
  if (focus && focus != dialog && !IsChild(dialog, focus)) SetFocus(focus);
  else SetFocus(IsWindow(owner) ? owner : nullptr);
  DestroyWindow(dialog);
  CloseModal(index, static_cast<int>(result));
  return result;
}

// Only marks the dialog as ended; it does not destroy it. DialogBoxParam does that after its loop,
// while the creator of a modeless dialog has to do it itself.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto* s = StateOf<DialogState>(dialog);
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  // The field with the focus commits as it loses it, before the dialog's
  // caller reads what was typed; the dialog's loop then ends at once.
  if (s->modal) SetFocus(IsWindow(s->owner) ? s->owner : nullptr);
  return TRUE;
}

// Tab order is the order of the children, limited to visible, enabled ones with WS_TABSTOP. A
// nested control stands for the direct child that contains it. Returns null if there are no stops,
// and the same control if it is the only one.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* w = FindWin(dialog);
  if (!w) return nullptr;
  std::vector<HWND> stops;
  for (HWND child : w->children) {
    Window* c = FindWin(child);
    if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  while (control && GetParent(control) != dialog && GetParent(control)) control = GetParent(control);
  auto it = std::find(stops.begin(), stops.end(), control);
  if (it == stops.end()) {
    // Not a stop itself: start from its place among the dialog's children.
    auto& all = w->children;
    auto at = std::find(all.begin(), all.end(), control);
    if (at == all.end()) return previous ? stops.back() : stops.front();
    // Going forward from a label reaches the field created after it, which is how a label's
    // mnemonic finds its field.
    for (auto next = at; next != all.end(); ++next)
      if (std::find(stops.begin(), stops.end(), *next) != stops.end()) return *next;
    return stops.front();
  }
  size_t i = static_cast<size_t>(it - stops.begin());
  // Wraps at both ends: of three stops, the one before index 0 is (0 + 3 - 1) % 3 = 2, and the one
  // after index 2 is 0. Adding the size first keeps the unsigned index from dropping below zero.
  return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

// Converts in place with the same ratios and rounding as the creation of the controls, so mapped
// positions line up with them.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  Window* w = FindWin(dialog);
  if (!w || !rect) return FALSE;
  QSize base = DialogBaseUnits(w->font);
  rect->left = rect->left * base.width() / 4;
  rect->right = rect->right * base.width() / 4;
  rect->top = rect->top * base.height() / 8;
  rect->bottom = rect->bottom * base.height() / 8;
  return TRUE;
}

// Returns FALSE only for messages outside this dialog. On TRUE the message has been used up or
// dispatched here, and the caller must not dispatch it again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (MovesByKeyboard(*msg)) ShowFocusCues(dialog);
  if (msg->message == WM_KEYDOWN) {
    // The key and the message go along, so that a control can answer for this very key.
    LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    switch (msg->wParam) {
      case VK_TAB:
        // Leaving the switch lets the key travel on to the control as ordinary input, as when an
        // edit wants the tab itself.
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), (msg->lParam & KF_SHIFT_DOWN) ? TRUE : FALSE))
          FocusByNavigation(next);
        return TRUE;
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND focus = GetFocus();
        LRESULT focusCode = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
        // A focused push button takes Enter for itself; from any other control it goes to the
        // dialog's default button.
        int id = (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                     ? GetDlgCtrlID(focus)
                     : LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
        PressButton(dialog, id);
        return TRUE;
      }
      // Escape cancels whatever the control says it wants.
      case VK_ESCAPE: PressButton(dialog, IDCANCEL); return TRUE;
      default: break;
    }
  }
  // Alt and a letter, or the letter alone where the focused control takes
  // no characters.
  if (msg->message == WM_SYSCHAR ||
      (msg->message == WM_CHAR &&
       !(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) & DLGC_WANTCHARS)))
    if (PressMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
  // A letter that matches no caption arrives here too, so Alt with a letter can still reach the
  // menu bar through DefWindowProc.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// Looks at direct children only and returns the first match, so of two controls with one
// identifier the later is never found.
HWND GetDlgItem(HWND dialog, int id) {
  Window* w = FindWin(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children)
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set to FALSE up front, so each early return reports failure; this is how a caller tells a real
  // 0 from an error.
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  char text[64];
  GetWindowText(item, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = isSigned && *p == '-';
  if (negative) ++p;
  if (*p < '0' || *p > '9') return 0;
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Checked after every digit, so the 64-bit value cannot overflow however long the number is.
    // "4294967296" fails here.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ') ++p;
  // Only spaces may follow the number: "12 " is accepted, "12a" is not.
  if (*p) return 0;
  // The negative range reaches one further: -2147483648 passes, 2147483648 does not.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  // Negating as unsigned avoids signed overflow at the lowest value; "-5" returns 0xFFFFFFFB.
  return negative ? static_cast<UINT>(0u - static_cast<uint32_t>(value)) : static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
  // otherwise.
  std::string text = isSigned ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), msg, wParam, lParam);
}

// TRUE means that the control was found; the reply to BM_SETCHECK is not looked at.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// Focus, capture, key state and the translation between Qt keys and
// virtual keys.
#include "platform/win32/internal.h"

#include <QApplication>
#include <QKeyEvent>

#include <array>

namespace w32 {

namespace {

struct InputState {
  HWND focus = nullptr;
  HWND capture = nullptr;
  std::array<bool, 256> keyDown{};
  int passingKeys = 0;
  // The focus is where the user clicked, not where the program put it.
  bool focusByClick = false;
  // Alt or F10 while it is down with no other key or button since.
  WPARAM menuKeyAlone = 0;
};

InputState& In() {
  static InputState state;
  return state;
}

// A window minimised to an icon hides what is inside it: Qt's focus goes
// to the icon, which Qt can give it back to when the program's window is
// active again, instead of to the first field it finds in another window.
// The keys still reach the window that has the focus.
QWidget* QtFocusTarget(Window& w) {
  for (Window* a = &w; a; a = FindWin(a->parent))
    if (a->outer && (a->outer->windowState() & Qt::WindowMinimized) && !a->outer->isWindow()) return a->outer;
  return w.client;
}

void GiveQtFocus(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return;
  QWidget* target = QtFocusTarget(*w);
  if (QApplication::focusWidget() == target) return;
  target->setFocus(Qt::OtherFocusReason);
}

void DropQtFocus() {
  QWidget* current = QApplication::focusWidget();
  if (current && WindowOfWidget(current)) current->clearFocus();
}

// A disabled child window, or one inside it, takes no focus, so no key
// reaches it. A top-level window is disabled only while it owns a modal
// one, which gives it the focus back as it ends, before enabling it.
bool TakesFocus(HWND hwnd) {
  for (Window* w = FindWin(hwnd); w && (w->style & WS_CHILD); w = FindWin(w->parent))
    if (w->style & WS_DISABLED) return false;
  return true;
}

HWND ChangeFocus(HWND hwnd, bool moveQtFocus) {
  auto& in = In();
  if (hwnd && (!FindWin(hwnd) || !TakesFocus(hwnd))) return nullptr;
  in.focusByClick = false;
  HWND old = FindWin(in.focus) ? in.focus : nullptr;
  if (hwnd == old) {
    if (hwnd && moveQtFocus) GiveQtFocus(hwnd);
    return old;
  }
  in.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (in.focus != hwnd) return old;
  if (hwnd) {
    NoteDialogFocus(hwnd);
    if (moveQtFocus) GiveQtFocus(hwnd);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  } else if (moveQtFocus) {
    DropQtFocus();
  }
  return old;
}

// Alt or F10 counts as pressed alone until another key or a button goes
// down.
void NoteMenuKeyAlone(const MSG& m) {
  auto& in = In();
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (m.wParam == in.menuKeyAlone && (m.lParam & KF_REPEAT)) return;
      const bool menuKey = m.wParam == VK_MENU || (m.wParam == VK_F10 && !(m.lParam & KF_ALT_DOWN));
      const bool plain = !(m.lParam & (KF_REPEAT | KF_SHIFT_DOWN | KF_CONTROL_DOWN));
      in.menuKeyAlone = menuKey && plain ? m.wParam : 0;
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: in.menuKeyAlone = 0; return;
    default: return;
  }
}

}  // namespace

void FocusFromQt(HWND hwnd, bool byClick) {
  if (hwnd != In().focus) ChangeFocus(hwnd, false);
  if (hwnd == In().focus) In().focusByClick = byClick;
}

bool FocusTakenByClick() { return In().focusByClick && FocusOwner(); }

// Qt's style draws the mark only in a window that has seen keyboard
// navigation, and notes that only for its own Tab handling; our windows
// move the focus themselves.
void ShowFocusCues(HWND hwnd) {
  Window* w = FindWin(TopLevelOf(hwnd));
  if (!w || !w->outer || w->outer->testAttribute(Qt::WA_KeyboardFocusChange)) return;
  w->outer->setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == w->outer) focus->update();
}

bool TakeMenuKeyAlone(WPARAM vk) {
  const bool alone = vk && In().menuKeyAlone == vk;
  In().menuKeyAlone = 0;
  return alone;
}

HWND FocusOwner() { return FindWin(In().focus) ? In().focus : nullptr; }

void DeliverToWidget(QWidget* widget, QEvent* event) {
  if (!widget) return;
  ++In().passingKeys;
  QCoreApplication::sendEvent(widget, event);
  --In().passingKeys;
}

bool PassingKeys() { return In().passingKeys > 0; }

void NoteKeyState(const MSG& m) {
  NoteMenuKeyAlone(m);
  auto& keys = In().keyDown;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keys[m.wParam & 0xFF] = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
      keys[VK_SHIFT] = (m.lParam & KF_SHIFT_DOWN) != 0;
      keys[VK_CONTROL] = (m.lParam & KF_CONTROL_DOWN) != 0;
      keys[VK_MENU] = (m.lParam & KF_ALT_DOWN) != 0;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      keys[VK_LBUTTON] = (m.wParam & MK_LBUTTON) != 0;
      keys[VK_RBUTTON] = (m.wParam & MK_RBUTTON) != 0;
      keys[VK_SHIFT] = (m.wParam & MK_SHIFT) != 0;
      keys[VK_CONTROL] = (m.wParam & MK_CONTROL) != 0;
      break;
    default: break;
  }
}

WPARAM VirtualKeyOf(int key, Qt::KeyboardModifiers mods) {
  bool keypad = (mods & Qt::KeypadModifier) != 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WPARAM>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return keypad ? VK_NUMPAD0 + static_cast<WPARAM>(key - Qt::Key_0) : static_cast<WPARAM>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Asterisk:
      if (keypad) return VK_MULTIPLY;
      break;
    case Qt::Key_Plus:
      if (keypad) return VK_ADD;
      break;
    case Qt::Key_Minus:
      if (keypad) return VK_SUBTRACT;
      break;
    case Qt::Key_Slash:
      if (keypad) return VK_DIVIDE;
      break;
    default: break;
  }
  if (key > 0x20 && key <= 0xFF) return VK_OEM_OTHER;
  return 0;
}

int QtKeyOf(WPARAM vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  switch (vk) {
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    default: return Qt::Key_unknown;
  }
}

LPARAM KeyLParam(Qt::KeyboardModifiers mods, QChar ch, bool repeat, bool up) {
  LPARAM l = 1;
  if (mods & Qt::ShiftModifier) l |= KF_SHIFT_DOWN;
  if (mods & Qt::ControlModifier) l |= KF_CONTROL_DOWN;
  if (mods & Qt::AltModifier) l |= KF_ALT_DOWN;
  if (mods & Qt::KeypadModifier) l |= KF_KEYPAD;
  char16_t c = ch.unicode();
  // Qt gives Ctrl and a letter as its control character; the key carries the
  // letter, which TranslateMessage turns back into that character.
  if ((mods & Qt::ControlModifier) && c >= 1 && c <= 26) c = static_cast<char16_t>(c + 'a' - 1);
  if (!up && c >= 0x20 && c <= 0xFF && c != 0x7F) l |= static_cast<LPARAM>(c) << KF_CHAR_SHIFT;
  if (repeat || up) l |= KF_REPEAT;
  if (up) l |= KF_UP;
  return l;
}

char CharOfKeyLParam(LPARAM lParam) { return static_cast<char>((lParam >> KF_CHAR_SHIFT) & 0xFF); }

}  // namespace w32

using namespace w32;

HWND SetFocus(HWND hwnd) { return ChangeFocus(hwnd, true); }

HWND GetFocus() { return FocusOwner(); }

HWND SetCapture(HWND hwnd) {
  auto& in = In();
  HWND old = GetCapture();
  if (FindWin(hwnd)) in.capture = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  auto& in = In();
  HWND old = GetCapture();
  in.capture = nullptr;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return FindWin(In().capture) ? In().capture : nullptr; }

SHORT GetKeyState(int virtualKey) { return In().keyDown[static_cast<size_t>(virtualKey) & 0xFF] ? KEY_STATE_DOWN : 0; }

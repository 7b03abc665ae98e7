// What a window does with the messages its procedure passes on.
#include "platform/win32/internal.h"

using namespace w32;

// Gives the fallback behaviour, and 0 for an unknown window. System commands are sent as messages
// of their own, so a window procedure can step in at each stage: Alt+F4 becomes SC_CLOSE, then
// WM_CLOSE, then DestroyWindow.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWin(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
      // Without a class brush nothing is filled, and 0 tells the sender that the background was
      // not erased.
      if (!w->cls->background) return 0;
      RECT r{};
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, w->cls->background);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: SetStoredText(hwnd, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return CopyOut(w->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      // Only a class with a widget factory passes the font on to Qt; other windows just keep it
      // for WM_GETFONT.
      if (w->cls->factory && w->outer) w->outer->setFont(FontOf(w->font));
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALT_DOWN)) SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      // The key test comes first, so TakeMenuKeyAlone is asked only about Alt and F10. The zero
      // lParam means that no menu letter was typed.
      if ((wParam == VK_MENU || wParam == VK_F10) && TakeMenuKeyAlone(wParam))
        SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    // The menu bar belongs to the top-level window, whatever child has the focus.
    case WM_SYSCHAR:
      // Space and control characters are left out, since they name no menu.
      if (wParam > ' ') SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_KEYMENU: KeyMenu(hwnd, static_cast<char>(lParam)); break;
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      // This answers ColourAsker when the parent has no colours of its own: the text colour is
      // read back from the context, and the returned brush gives the background.
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      // Statics, buttons and dialogs take the button face colours, as do read-only and disabled
      // edits, which ask as statics.
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default: return 0;
  }
}

#pragma once
// Window messages, notification codes and virtual keys. Every value the
// layer uses lies below WM_USER, so the program's private messages
// (WM_USER and up) never meet one of ours.

#include "platform/win32/types.h"

enum : UINT {
  WM_NULL = 0x000,
  WM_CREATE = 0x001,
  WM_DESTROY = 0x002,
  WM_MOVE = 0x003,
  WM_SIZE = 0x004,
  WM_ACTIVATE = 0x005,
  WM_SETFOCUS = 0x006,
  WM_KILLFOCUS = 0x007,
  WM_ENABLE = 0x008,
  WM_SETTEXT = 0x009,
  WM_GETTEXT = 0x00A,
  WM_GETTEXTLENGTH = 0x00B,
  WM_PAINT = 0x00C,
  WM_CLOSE = 0x00D,
  WM_QUIT = 0x00E,
  WM_ERASEBKGND = 0x00F,
  WM_SHOWWINDOW = 0x010,
  WM_SETFONT = 0x011,
  WM_GETFONT = 0x012,
  WM_NCDESTROY = 0x013,
  WM_NOTIFY = 0x014,
  WM_GETDLGCODE = 0x015,
  WM_CAPTURECHANGED = 0x016,

  WM_KEYFIRST = 0x040,
  WM_KEYDOWN = 0x040,
  WM_KEYUP = 0x041,
  WM_CHAR = 0x042,
  WM_SYSKEYDOWN = 0x043,
  WM_SYSKEYUP = 0x044,
  WM_SYSCHAR = 0x045,
  WM_KEYLAST = 0x045,

  WM_INITDIALOG = 0x050,
  WM_COMMAND = 0x051,
  WM_SYSCOMMAND = 0x052,
  WM_TIMER = 0x053,
  WM_HSCROLL = 0x054,
  WM_VSCROLL = 0x055,
  WM_CTLCOLOREDIT = 0x056,
  WM_CTLCOLORSTATIC = 0x057,
  WM_CTLCOLORBTN = 0x058,
  WM_CTLCOLORLISTBOX = 0x059,
  WM_CTLCOLORDLG = 0x05A,

  WM_MOUSEFIRST = 0x060,
  WM_MOUSEMOVE = 0x060,
  WM_LBUTTONDOWN = 0x061,
  WM_LBUTTONUP = 0x062,
  WM_LBUTTONDBLCLK = 0x063,
  WM_RBUTTONDOWN = 0x064,
  WM_RBUTTONUP = 0x065,
  WM_RBUTTONDBLCLK = 0x066,
  WM_MOUSELAST = 0x066,

  WM_MDICREATE = 0x070,
  WM_MDIDESTROY = 0x071,
  WM_MDIACTIVATE = 0x072,
  WM_MDIRESTORE = 0x073,
  WM_MDINEXT = 0x074,
  WM_MDIMAXIMIZE = 0x075,
  WM_MDITILE = 0x076,
  WM_MDICASCADE = 0x077,
  WM_MDIICONARRANGE = 0x078,
  WM_MDIGETACTIVE = 0x079,
  WM_MDISETMENU = 0x07A,
  WM_EXITSIZEMOVE = 0x07B,

  WM_CUT = 0x080,
  WM_COPY = 0x081,
  WM_PASTE = 0x082,
  WM_CLEAR = 0x083,
  WM_UNDO = 0x084,

  WM_USER = 0x400,
  WM_APP = 0x8000,
};

// Registered messages are handed out from here on.
constexpr UINT WM_REGISTERED_FIRST = 0xC000;

// WM_SIZE kinds.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Mouse key state in wParam of mouse messages.
enum : WPARAM { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08 };

// WM_SYSCOMMAND codes.
enum : WPARAM { SC_CLOSE = 0x10, SC_MINIMIZE = 0x11, SC_MAXIMIZE = 0x12, SC_RESTORE = 0x13, SC_NEXTWINDOW = 0x14 };

// WM_VSCROLL / WM_HSCROLL request codes (LOWORD of wParam).
enum : WORD {
  SB_LINEUP = 0,
  SB_LINELEFT = 0,
  SB_LINEDOWN = 1,
  SB_LINERIGHT = 1,
  SB_PAGEUP = 2,
  SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3,
  SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// Virtual keys. Digits and letters are their upper-case character codes,
// and the keys that type a control character carry that character's code.
enum : WPARAM {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD1,
  VK_NUMPAD2,
  VK_NUMPAD3,
  VK_NUMPAD4,
  VK_NUMPAD5,
  VK_NUMPAD6,
  VK_NUMPAD7,
  VK_NUMPAD8,
  VK_NUMPAD9,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
  VK_OEM_PERIOD = 0xBE,
  // Any other key that types a character; the character is in lParam.
  VK_OEM_OTHER = 0xDF,
};

// Bits of a key message's lParam: the repeat count in bits 0-15, the
// modifier state of the key's moment in bits 16-19, the Latin-1 character
// the key types (0: none) in bits 20-27, then the previous state and the
// transition bits.
enum : LPARAM {
  KF_SHIFT_DOWN = LPARAM(1) << 16,
  KF_CONTROL_DOWN = LPARAM(1) << 17,
  KF_ALT_DOWN = LPARAM(1) << 18,
  KF_KEYPAD = LPARAM(1) << 19,
  KF_CHAR_SHIFT = 20,
  KF_REPEAT = LPARAM(1) << 30,
  KF_UP = LPARAM(1) << 31,
};

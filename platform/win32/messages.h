#pragma once
// Window messages, notification codes and virtual keys. Every value the
// layer uses lies below WM_USER, so the program's private messages
// (WM_USER and up) never meet one of ours.

#include "platform/win32/types.h"

inline constexpr UINT WM_NULL = 0x000;
inline constexpr UINT WM_CREATE = 0x001;
inline constexpr UINT WM_DESTROY = 0x002;
inline constexpr UINT WM_MOVE = 0x003;
inline constexpr UINT WM_SIZE = 0x004;
inline constexpr UINT WM_ACTIVATE = 0x005;
inline constexpr UINT WM_SETFOCUS = 0x006;
inline constexpr UINT WM_KILLFOCUS = 0x007;
inline constexpr UINT WM_ENABLE = 0x008;
inline constexpr UINT WM_SETTEXT = 0x009;
inline constexpr UINT WM_GETTEXT = 0x00A;
inline constexpr UINT WM_GETTEXTLENGTH = 0x00B;
inline constexpr UINT WM_PAINT = 0x00C;
inline constexpr UINT WM_CLOSE = 0x00D;
inline constexpr UINT WM_QUIT = 0x00E;
inline constexpr UINT WM_ERASEBKGND = 0x00F;
inline constexpr UINT WM_SHOWWINDOW = 0x010;
inline constexpr UINT WM_SETFONT = 0x011;
inline constexpr UINT WM_GETFONT = 0x012;
inline constexpr UINT WM_NCDESTROY = 0x013;
inline constexpr UINT WM_NOTIFY = 0x014;
inline constexpr UINT WM_GETDLGCODE = 0x015;
inline constexpr UINT WM_CAPTURECHANGED = 0x016;
inline constexpr UINT WM_KEYFIRST = 0x040;
inline constexpr UINT WM_KEYDOWN = 0x040;
inline constexpr UINT WM_KEYUP = 0x041;
inline constexpr UINT WM_CHAR = 0x042;
inline constexpr UINT WM_SYSKEYDOWN = 0x043;
inline constexpr UINT WM_SYSKEYUP = 0x044;
inline constexpr UINT WM_SYSCHAR = 0x045;
inline constexpr UINT WM_KEYLAST = 0x045;
inline constexpr UINT WM_INITDIALOG = 0x050;
inline constexpr UINT WM_COMMAND = 0x051;
inline constexpr UINT WM_SYSCOMMAND = 0x052;
inline constexpr UINT WM_TIMER = 0x053;
inline constexpr UINT WM_HSCROLL = 0x054;
inline constexpr UINT WM_VSCROLL = 0x055;
inline constexpr UINT WM_CTLCOLOREDIT = 0x056;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x057;
inline constexpr UINT WM_CTLCOLORBTN = 0x058;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x059;
inline constexpr UINT WM_CTLCOLORDLG = 0x05A;
inline constexpr UINT WM_MOUSEFIRST = 0x060;
inline constexpr UINT WM_MOUSEMOVE = 0x060;
inline constexpr UINT WM_LBUTTONDOWN = 0x061;
inline constexpr UINT WM_LBUTTONUP = 0x062;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x063;
inline constexpr UINT WM_RBUTTONDOWN = 0x064;
inline constexpr UINT WM_RBUTTONUP = 0x065;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x066;
inline constexpr UINT WM_MOUSELAST = 0x066;
inline constexpr UINT WM_MDICREATE = 0x070;
inline constexpr UINT WM_MDIDESTROY = 0x071;
inline constexpr UINT WM_MDIACTIVATE = 0x072;
inline constexpr UINT WM_MDIRESTORE = 0x073;
inline constexpr UINT WM_MDINEXT = 0x074;
inline constexpr UINT WM_MDIMAXIMIZE = 0x075;
inline constexpr UINT WM_MDITILE = 0x076;
inline constexpr UINT WM_MDICASCADE = 0x077;
inline constexpr UINT WM_MDIICONARRANGE = 0x078;
inline constexpr UINT WM_MDIGETACTIVE = 0x079;
inline constexpr UINT WM_MDISETMENU = 0x07A;
inline constexpr UINT WM_EXITSIZEMOVE = 0x07B;
inline constexpr UINT WM_CUT = 0x080;
inline constexpr UINT WM_COPY = 0x081;
inline constexpr UINT WM_PASTE = 0x082;
inline constexpr UINT WM_CLEAR = 0x083;
inline constexpr UINT WM_UNDO = 0x084;
inline constexpr UINT WM_USER = 0x400;
inline constexpr UINT WM_APP = 0x8000;

// Registered messages are handed out from here on.
constexpr UINT WM_REGISTERED_FIRST = 0xC000;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse key state in wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x01;
inline constexpr WPARAM MK_RBUTTON = 0x02;
inline constexpr WPARAM MK_SHIFT = 0x04;
inline constexpr WPARAM MK_CONTROL = 0x08;

// WM_SYSCOMMAND codes.
inline constexpr WPARAM SC_CLOSE = 0x10;
inline constexpr WPARAM SC_MINIMIZE = 0x11;
inline constexpr WPARAM SC_MAXIMIZE = 0x12;
inline constexpr WPARAM SC_RESTORE = 0x13;
inline constexpr WPARAM SC_NEXTWINDOW = 0x14;
// Keyboard access to the menu bar; lParam is the mnemonic typed with Alt,
// or 0 for Alt or F10 pressed and released alone.
inline constexpr WPARAM SC_KEYMENU = 0x15;

// WM_VSCROLL / WM_HSCROLL request codes (LOWORD of wParam).
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// Virtual keys. Digits and letters are their upper-case character codes,
// and the keys that type a control character carry that character's code.
inline constexpr WPARAM VK_LBUTTON = 0x01;
inline constexpr WPARAM VK_RBUTTON = 0x02;
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
inline constexpr WPARAM VK_MENU = 0x12;
inline constexpr WPARAM VK_PAUSE = 0x13;
inline constexpr WPARAM VK_CAPITAL = 0x14;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_NUMPAD0 = 0x60;
inline constexpr WPARAM VK_NUMPAD1 = VK_NUMPAD0 + 1;
inline constexpr WPARAM VK_NUMPAD2 = VK_NUMPAD1 + 1;
inline constexpr WPARAM VK_NUMPAD3 = VK_NUMPAD2 + 1;
inline constexpr WPARAM VK_NUMPAD4 = VK_NUMPAD3 + 1;
inline constexpr WPARAM VK_NUMPAD5 = VK_NUMPAD4 + 1;
inline constexpr WPARAM VK_NUMPAD6 = VK_NUMPAD5 + 1;
inline constexpr WPARAM VK_NUMPAD7 = VK_NUMPAD6 + 1;
inline constexpr WPARAM VK_NUMPAD8 = VK_NUMPAD7 + 1;
inline constexpr WPARAM VK_NUMPAD9 = VK_NUMPAD8 + 1;
inline constexpr WPARAM VK_MULTIPLY = 0x6A;
inline constexpr WPARAM VK_ADD = 0x6B;
inline constexpr WPARAM VK_SUBTRACT = 0x6D;
inline constexpr WPARAM VK_DECIMAL = 0x6E;
inline constexpr WPARAM VK_DIVIDE = 0x6F;
inline constexpr WPARAM VK_F1 = 0x70;
inline constexpr WPARAM VK_F2 = VK_F1 + 1;
inline constexpr WPARAM VK_F3 = VK_F2 + 1;
inline constexpr WPARAM VK_F4 = VK_F3 + 1;
inline constexpr WPARAM VK_F5 = VK_F4 + 1;
inline constexpr WPARAM VK_F6 = VK_F5 + 1;
inline constexpr WPARAM VK_F7 = VK_F6 + 1;
inline constexpr WPARAM VK_F8 = VK_F7 + 1;
inline constexpr WPARAM VK_F9 = VK_F8 + 1;
inline constexpr WPARAM VK_F10 = VK_F9 + 1;
inline constexpr WPARAM VK_F11 = VK_F10 + 1;
inline constexpr WPARAM VK_F12 = VK_F11 + 1;
inline constexpr WPARAM VK_OEM_PERIOD = 0xBE;
// Any other key that types a character; the character is in lParam.
inline constexpr WPARAM VK_OEM_OTHER = 0xDF;

// Bits of a key message's lParam: the repeat count in bits 0-15, the
// modifier state of the key's moment in bits 16-19, the Latin-1 character
// the key types (0: none) in bits 20-27, then the previous state and the
// transition bits.
inline constexpr LPARAM KF_SHIFT_DOWN = LPARAM(1) << 16;
inline constexpr LPARAM KF_CONTROL_DOWN = LPARAM(1) << 17;
inline constexpr LPARAM KF_ALT_DOWN = LPARAM(1) << 18;
inline constexpr LPARAM KF_KEYPAD = LPARAM(1) << 19;
inline constexpr LPARAM KF_CHAR_SHIFT = 20;
inline constexpr LPARAM KF_REPEAT = LPARAM(1) << 30;
inline constexpr LPARAM KF_UP = LPARAM(1) << 31;

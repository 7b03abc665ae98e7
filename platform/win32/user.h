/*
 * Declares the calls, constants and records through which a program owns windows and receives
 * messages. A program registers a class, creates windows of it, then takes messages from the queue
 * and dispatches them to each window's procedure. Windows are named by opaque HWND handles, and
 * CREATESTRUCT carries the creation arguments into WM_CREATE. CreateWindow and PeekMessage have
 * bodies here: the first forwards to CreateWindowEx, the second spends the shared counter
 * w32::QuietPolls before it calls PeekMessageLooking. Several constants differ in value from those
 * of the Windows SDK, so use the names and never literal numbers.
 */
#pragma once
// Windows, classes, the message queue, input state, timers and geometry.

#include "platform/win32/messages.h"
#include "platform/win32/types.h"

// Window styles. The low 16 bits belong to the window's class.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Shares its bit with WS_MAXIMIZEBOX, as WS_GROUP does with WS_MINIMIZEBOX. The bit alone does not
// tell which is meant; a reader must also know whether the window is a control or a framed window.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_BORDER = 0x00800000;
// Two bits, 0x00C00000. Test it with (style & WS_CAPTION) == WS_CAPTION, because a window with
// only WS_BORDER also gives a nonzero result for the plain mask.
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
// Works out to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, so it cannot be tested for as a
// bit.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x0001;
inline constexpr DWORD WS_EX_TOPMOST = 0x0002;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x0004;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x0008;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x0010;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x0020;
// CreateWindowEx makes an MDI child only when this comes together with WS_CHILD; alone it does not
// change the kind of window.
inline constexpr DWORD WS_EX_MDICHILD = 0x0040;
inline constexpr DWORD WS_EX_STATICEDGE = 0x0080;

// A marker, not a coordinate. For a top-level window CreateWindowEx looks at x to default the
// whole position and at width to default both sizes; for an ordinary child a defaulted value
// becomes 0.
constexpr int CW_USEDEFAULT = INT32_MIN;

// Class styles (accepted; the layer draws nothing differently for them).
inline constexpr UINT CS_VREDRAW = 0x1;
inline constexpr UINT CS_HREDRAW = 0x2;
inline constexpr UINT CS_DBLCLKS = 0x4;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
// ShowWindow has no case of its own for this, SW_SHOW or SW_SHOWNA: all three take its default
// branch and simply show the widget.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 7;
inline constexpr int SW_RESTORE = 8;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// The same value as a null HWND, so an insertAfter of nullptr cannot be told apart from HWND_TOP.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<uintptr_t>(0)))

// Window data slots for Get/SetWindowLongPtr.
inline constexpr int GWLP_WNDPROC = -1;
inline constexpr int GWLP_HINSTANCE = -2;
// Can be read but not written: GetWindowLongPtr answers with the parent of a child or the owner of
// a top-level window, while SetWindowLongPtr returns 0 and changes nothing.
inline constexpr int GWLP_HWNDPARENT = -3;
inline constexpr int GWLP_ID = -4;
inline constexpr int GWL_STYLE = -5;
inline constexpr int GWL_EXSTYLE = -6;
inline constexpr int GWLP_USERDATA = -7;
// Dialog windows only.
inline constexpr int DWLP_MSGRESULT = -8;
// The three DWLP values must stay consecutive and descending from DWLP_MSGRESULT, since the
// accessors turn them into array positions by subtraction.
inline constexpr int DWLP_DLGPROC = -9;
inline constexpr int DWLP_USER = -10;

// This and the next three relations walk the siblings of a child window; GetWindow answers null to
// them for a top-level window.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXFRAME = 9;
inline constexpr int SM_CYFRAME = 10;
inline constexpr int SM_CYMENU = 11;
inline constexpr int SM_CXEDGE = 12;
inline constexpr int SM_CYEDGE = 13;
// Second names for the same metrics, defined from the first so that the pairs cannot drift apart.
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

inline constexpr UINT SPI_GETWORKAREA = 1;

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// Key state bits returned by GetKeyState.
constexpr SHORT KEY_STATE_DOWN = static_cast<SHORT>(0x8000);

// WNDCLASS with cbSize in front and hIconSm at the end. The extra first field shifts the others,
// so a pointer to one record must not be cast to the other.
struct WNDCLASSEX {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// Reaches the window procedure as the lParam of WM_CREATE. CreateWindowEx keeps it on its own
// stack and fills in the caller's string pointers, so a handler must copy whatever it needs after
// the message returns.
struct CREATESTRUCT {
  // The last argument of CreateWindowEx, passed on untouched; the usual way to hand an object to
  // the procedure, which can then store it under GWLP_USERDATA.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  // For a child window this is the control's id cast to a handle, not a menu.
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  // Like x, it may still hold CW_USEDEFAULT while WM_CREATE runs; ask the window for its real size
  // instead.
  int cx;
  int y;
  int x;
  // Signed, so a style with WS_POPUP, the top bit, reads as negative. Cast it to DWORD before
  // comparing.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The clipboard's one format here: text.
inline constexpr UINT CF_TEXT = 1;

// Every call has C linkage, so that plug-ins loaded at run time can find them.
extern "C" {

// Classes.
ATOM RegisterClassEx(const WNDCLASSEX* wc);
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// The IDC names are small integers dressed as string pointers by MAKEINTRESOURCE. They may be
// passed to LoadCursor but never read as text.
#define IDC_ARROW MAKEINTRESOURCE(1)
#define IDC_IBEAM MAKEINTRESOURCE(2)
#define IDC_WAIT MAKEINTRESOURCE(3)

// Windows.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Passes an extended style of 0, so a window that needs WS_EX_MDICHILD or another extended style
// at creation has to go through CreateWindowEx.
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Returns whether the window was disabled before the call, so FALSE is the normal answer when an
// enabled window gets disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND GetActiveWindow();
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
int GetDlgCtrlID(HWND hwnd);

// Geometry. Child windows are placed in their parent's client coordinates,
// top-level windows in screen coordinates.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// Data, text and procedures.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// Focus, capture and keys.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int virtualKey);

// The clipboard, read while it is open: CF_TEXT is its text in the code
// page, valid until it is closed; none gives 0.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
HANDLE GetClipboardData(UINT format);

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// The queue.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
UINT RegisterWindowMessage(LPCSTR name);

}  // extern "C"

namespace w32 {
// PeekMessage calls that may still answer "nothing" without looking at the
// queue; zero whenever something waits.
extern uint32_t QuietPolls;
// The full poll behind PeekMessage, reached when the quiet count is used up or msg is null.
BOOL PeekMessageLooking(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
}  // namespace w32

// A program's loop may poll once per unit of its own work, so the quiet
// answer is given here, without a call into the layer.
inline BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // With QuietPolls at 3, three calls return FALSE and lower it to 0; the fourth looks at the
  // queue. Whoever makes something wait must therefore zero the count, or the message stays unseen
  // for that many polls. A null msg skips the shortcut and leaves the count alone.
  if (msg && w32::QuietPolls) {
    // A plain, unguarded decrement: polling and every other write to the counter belong on one
    // thread.
    --w32::QuietPolls;
    return FALSE;
  }
  return w32::PeekMessageLooking(msg, hwnd, filterMin, filterMax, removeFlags);
}

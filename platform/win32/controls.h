#pragma once
// Built-in control classes, their styles, messages and notifications, and
// window scroll bars. Notification codes travel in HIWORD of WM_COMMAND's
// wParam (0 is BN_CLICKED, like a menu command; 1 is kept for accelerators).

#include "platform/win32/types.h"

#include <cstddef>
#include <string_view>

#define WC_EDIT "EDIT"
#define WC_BUTTON "BUTTON"
#define WC_STATIC "STATIC"
#define WC_LISTBOX "LISTBOX"
#define WC_COMBOBOX "COMBOBOX"
#define STATUSCLASSNAME "msctls_statusbar32"
#define UPDOWN_CLASS "msctls_updown32"

// Edit controls.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x100;
inline constexpr UINT EM_SETSEL = EM_GETSEL + 1;
inline constexpr UINT EM_SCROLLCARET = EM_SETSEL + 1;
inline constexpr UINT EM_LIMITTEXT = EM_SCROLLCARET + 1;
inline constexpr UINT EM_GETLIMITTEXT = EM_LIMITTEXT + 1;
inline constexpr UINT EM_CANUNDO = EM_GETLIMITTEXT + 1;
inline constexpr UINT EM_UNDO = EM_CANUNDO + 1;
inline constexpr UINT EM_SETTABSTOPS = EM_UNDO + 1;
inline constexpr UINT EM_REPLACESEL = EM_SETTABSTOPS + 1;
inline constexpr UINT EM_SETREADONLY = EM_REPLACESEL + 1;
inline constexpr UINT EM_EMPTYUNDOBUFFER = EM_SETREADONLY + 1;
inline constexpr UINT EM_GETMODIFY = EM_EMPTYUNDOBUFFER + 1;
inline constexpr UINT EM_SETMODIFY = EM_GETMODIFY + 1;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;

// How many characters of a text, from its start, a multi-line edit takes
// within room: it holds every line end (CR LF, LF or a lone CR) as the two
// characters of CR LF, and that is what its limit counts.
size_t MultiLineEditFit(std::string_view text, size_t room);

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr UINT BM_GETCHECK = 0x120;
inline constexpr UINT BM_SETCHECK = BM_GETCHECK + 1;
inline constexpr UINT BM_CLICK = BM_SETCHECK + 1;
inline constexpr UINT BM_SETSTYLE = BM_CLICK + 1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WORD BN_CLICKED = 0;

// Static controls.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr UINT STM_SETICON = 0x130;
inline constexpr UINT STM_GETICON = STM_SETICON + 1;

// List boxes.
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_USETABSTOPS = 0x80;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr UINT LB_ADDSTRING = 0x140;
inline constexpr UINT LB_INSERTSTRING = LB_ADDSTRING + 1;
inline constexpr UINT LB_DELETESTRING = LB_INSERTSTRING + 1;
inline constexpr UINT LB_RESETCONTENT = LB_DELETESTRING + 1;
inline constexpr UINT LB_SETCURSEL = LB_RESETCONTENT + 1;
inline constexpr UINT LB_GETCURSEL = LB_SETCURSEL + 1;
inline constexpr UINT LB_GETCOUNT = LB_GETCURSEL + 1;
inline constexpr UINT LB_GETTEXT = LB_GETCOUNT + 1;
inline constexpr UINT LB_GETTEXTLEN = LB_GETTEXT + 1;
inline constexpr UINT LB_SETTABSTOPS = LB_GETTEXTLEN + 1;
inline constexpr WORD LBN_SELCHANGE = 0x10;
inline constexpr WORD LBN_DBLCLK = 0x11;
constexpr LRESULT LB_ERR = -1;

// Combo boxes.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr UINT CB_ADDSTRING = 0x160;
inline constexpr UINT CB_RESETCONTENT = CB_ADDSTRING + 1;
inline constexpr UINT CB_SETCURSEL = CB_RESETCONTENT + 1;
inline constexpr UINT CB_GETCURSEL = CB_SETCURSEL + 1;
inline constexpr UINT CB_GETCOUNT = CB_GETCURSEL + 1;
inline constexpr UINT CB_GETLBTEXT = CB_GETCOUNT + 1;
inline constexpr UINT CB_GETLBTEXTLEN = CB_GETLBTEXT + 1;
inline constexpr WORD CBN_SELCHANGE = 0x20;
constexpr LRESULT CB_ERR = -1;

// The status bar. It places itself along its parent's bottom edge when
// the parent passes WM_SIZE on to it.
inline constexpr DWORD SBARS_SIZEGRIP = 0x100;
inline constexpr UINT SB_SETTEXT = 0x180;
inline constexpr UINT SB_GETTEXT = SB_SETTEXT + 1;
inline constexpr UINT SB_GETTEXTLENGTH = SB_GETTEXT + 1;
inline constexpr UINT SB_SETPARTS = SB_GETTEXTLENGTH + 1;
inline constexpr UINT SB_GETPARTS = SB_SETPARTS + 1;

// The up-down control. UDM_SETRANGE takes the upper end in LOWORD(lParam)
// and the lower end in HIWORD; UDM_SETPOS the position in lParam. Before
// each step it asks its parent with UDN_DELTAPOS; a non-zero reply refuses
// the step. It asks also at the ends of its range, where it cannot move.
inline constexpr DWORD UDS_SETBUDDYINT = 0x2;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x4;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;
inline constexpr UINT UDM_SETRANGE = 0x1A0;
inline constexpr UINT UDM_GETRANGE = UDM_SETRANGE + 1;
inline constexpr UINT UDM_SETPOS = UDM_GETRANGE + 1;
inline constexpr UINT UDM_GETPOS = UDM_SETPOS + 1;
inline constexpr UINT UDM_SETBUDDY = UDM_GETPOS + 1;
inline constexpr UINT UDM_GETBUDDY = UDM_SETBUDDY + 1;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};

constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-100);

// Window scroll bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x8;
inline constexpr UINT SIF_TRACKPOS = 0x10;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr UINT ESB_ENABLE_BOTH = 0;
inline constexpr UINT ESB_DISABLE_BOTH = 3;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// What a control wants of the keys while it sits in a dialog.
inline constexpr LRESULT DLGC_WANTARROWS = 0x01;
inline constexpr LRESULT DLGC_WANTTAB = 0x02;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x04;
inline constexpr LRESULT DLGC_WANTCHARS = 0x08;
inline constexpr LRESULT DLGC_HASSETSEL = 0x10;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x20;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x40;
inline constexpr LRESULT DLGC_BUTTON = 0x80;
inline constexpr LRESULT DLGC_STATIC = 0x100;

extern "C" {

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);

}  // extern "C"

#pragma once
// The multiple-document interface: an MDI client over QMdiArea, its
// children, the frame's and the children's default processing, and the
// Window menu's list of children.

#include "platform/win32/types.h"

#define MDICLIENT_CLASS "MDICLIENT"

inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
inline constexpr WPARAM MDITILE_VERTICAL = 0x0;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x1;

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};

struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};

extern "C" {

HWND CreateMDIWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND client,
                     HINSTANCE instance, LPARAM param);
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 (with Shift: backwards)
// activates the next one.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);

}  // extern "C"

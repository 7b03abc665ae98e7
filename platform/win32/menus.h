#pragma once
// Menus, menu bars and accelerators.

#include "platform/win32/resources.h"
#include "platform/win32/types.h"

extern "C" {

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR newIdOrPopup, LPCSTR text);
// Both return the item's previous state, or -1 when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// Sends WM_COMMAND with HIWORD 1 for a key of the table. A key whose
// command is a grayed or disabled item of the window's menu is taken but
// sends nothing. Only the item's own state counts: a grayed popup above it
// does not block it.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

}  // extern "C"

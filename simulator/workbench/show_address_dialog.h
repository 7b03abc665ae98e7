#pragma once
// Memory > Show Address: asks for an address and brings it into view in the
// memory window, opening the window if needed.

#include "platform/win32/win32.h"

// Returns the dialog's result (IDOK, or 0 for Cancel).
INT_PTR ShowAddressCommand(HWND owner);

INT_PTR CALLBACK ShowAddressDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// Interrupts > User Interrupt: requests an interrupt with any vector from
// 64 to 255 at a level from 1 to 7.

#include "platform/win32/win32.h"

// Returns the dialog's result (IDOK, or 0 for Cancel).
INT_PTR ShowUserInterruptDialog(HWND owner);

INT_PTR CALLBACK UserInterruptDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// CPU > Set Reset Parameters: whether a reset takes PC and the supervisor
// stack from the vectors or from values the user sets. The choice is kept
// in the configuration and handed to the processor for its next reset.

#include "platform/win32/win32.h"

// Returns the dialog's result (IDOK, or 0 for Cancel).
INT_PTR ShowResetParamsDialog(HWND owner);

INT_PTR CALLBACK ResetParamsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

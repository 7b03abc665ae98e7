#pragma once
// The command dispatcher: every menu command and accelerator ends here.

#include "platform/win32/win32.h"

// Runs the command in the low 16 bits of command, then recomputes the
// menu state.
void DispatchCommand(HWND frame, WPARAM command, LPARAM lParam);

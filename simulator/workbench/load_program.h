#pragma once
// The Load Program command: a program file chosen by the user is read into
// simulated RAM after every breakpoint has been removed.

#include "platform/win32/win32.h"

// 1 when a file was chosen (whatever the load's result), 0 when cancelled.
int LoadProgramCommand(HWND owner);
// A message box with the loader's text for a result code 1 to 5.
void ShowLoadError(HWND owner, int code);

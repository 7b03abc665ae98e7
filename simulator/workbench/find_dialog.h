#pragma once
// The source editors' modeless Find dialog, which sees its own keys before
// the frame's accelerators do. Null while none is open.

#include "platform/win32/win32.h"

HWND GetFindDialog();
void SetFindDialog(HWND dialog);

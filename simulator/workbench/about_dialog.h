#pragma once
// About > About TAVRIN: the program's icon and name.

#include "platform/win32/win32.h"

// Runs the box owned by the frame window.
void ShowAboutDialog();

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

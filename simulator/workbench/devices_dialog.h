#pragma once
// The Devices dialog: every loaded device plug-in with its description, the
// first address of its range and the number of bytes it takes.

#include "platform/win32/win32.h"

void ShowDevicesDialog(HWND owner);
// The n-th device's texts into the dialog's fields; nothing past the last.
void ShowDeviceInfo(int n, HWND dialog);

INT_PTR CALLBACK DevicesDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

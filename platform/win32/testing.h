#pragma once
// Seams for tests of programs written on the layer. Production code never
// calls these.

#include "platform/win32/types.h"

#include <QImage>

// Destroys every window that is left and lets Qt delete their widgets.
void Win32DestroyAllWindows();

// The client area of a window as it paints now.
QImage Win32GrabClient(HWND hwnd);

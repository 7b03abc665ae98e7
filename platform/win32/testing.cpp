// Test seams.
#include "platform/win32/testing.h"

#include "platform/win32/internal.h"

using namespace w32;

void Win32DestroyAllWindows() {
  // Windows without a parent go first. Each handle is looked up again because an earlier
  // DestroyWindow may have ended it; the second loop takes the rest.
  for (HWND h : AllWindows())
    if (FindWin(h) && !GetParent(h)) DestroyWindow(h);
  for (HWND h : AllWindows()) DestroyWindow(h);
  FlushDeletes();
}

QImage Win32GrabClient(HWND hwnd) {
  Window* w = FindWin(hwnd);
  if (!w || !w->client) return {};
  return w->client->grab().toImage();
}

QWidget* Win32WidgetOf(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w ? w->outer.data() : nullptr;
}

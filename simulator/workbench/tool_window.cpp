/*
 * Registers, opens and places the MDI child windows that hold tools; a window's corner is stored
 * in the configuration in MDI-client coordinates and read back when a window is created from the
 * same indices.
 */
#include "simulator/workbench/tool_window.h"

#include "simulator/config/config.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/frame.h"

namespace {

HINSTANCE Instance() { return GetModuleHandle(nullptr); }

}  // namespace

bool RegisterToolWindowClass(const char* className, WNDPROC proc) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = Instance();
  wc.hIcon = LoadIcon(Instance(), MAKEINTRESOURCE(IDI_TAVRIN));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = className;
  return RegisterClassEx(&wc) != 0;
}

void UnregisterToolWindowClass(const char* className) { UnregisterClass(className, Instance()); }

HWND CreateToolWindow(const char* className, const char* title, int xIndex, int yIndex, int clientWidth,
                      int clientHeight) {
  RECT r;
  CalcWindowRect(&r, TOOL_WINDOW_STYLE, 0, ConfigGet(xIndex), ConfigGet(yIndex), clientWidth, clientHeight);
  // r.right and r.bottom are passed as the width and height arguments, so the rectangle is read as
  // position plus size, not as two corners.
  return CreateMDIWindow(className, title, TOOL_WINDOW_STYLE, r.left, r.top, r.right, r.bottom, GetMdiClient(),
                         Instance(), 0);
}

void StoreToolWindowPosition(HWND hwnd, int xIndex, int yIndex) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT corner{r.left, r.top};
  // GetWindowRect answers in screen coordinates; without this conversion the stored corner would
  // depend on where the main window stands.
  ScreenToClient(GetMdiClient(), &corner);
  ConfigSet(xIndex, corner.x);
  ConfigSet(yIndex, corner.y);
}

void ActivateNextToolWindow(HWND hwnd) { SendMessage(GetMdiClient(), WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0); }

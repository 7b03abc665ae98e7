/*
 * Keeps the one memory window and its viewer control. The state follows the window's own messages:
 * WM_CREATE fills in the handles and sets open, WM_DESTROY clears them, and open tells the other
 * functions whether the viewer exists. The class has to be registered before the window can open.
 * Changes made in the viewer refresh the registers window, and the memory search moves the viewer
 * through ShowMemoryAddress.
 */
#include "simulator/workbench/memory_window.h"

#include "simulator/config/config.h"
#include "simulator/core/cpu.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/memory_dialogs.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tool_window.h"
#include "simulator/workbench/viewer_control.h"

namespace {

constexpr MemViewerSetup VIEWER_SETUP{0, 0, 526, 288, 4, 16, 0x80000, 1, 1, 1, 1};

struct MemoryState {
  bool registered = false;
  bool open = false;
  HWND window = nullptr;
  HWND viewer = nullptr;
};

MemoryState g;

void EnableViewer(BOOL enable) {
  if (g.open) EnableWindow(g.viewer, enable);
}

}  // namespace

void RegisterMemoryClass() {
  g.registered = RegisterToolWindowClass(MEMORY_CLASS_NAME, MemoryWndProc);
  ResetMemoryDialogs();
}

void UnregisterMemoryClass() {
  UnregisterToolWindowClass(MEMORY_CLASS_NAME);
  g.registered = false;
}

void OpenMemoryWindow() {
  if (!g.registered || g.open) return;
  CreateToolWindow(MEMORY_CLASS_NAME, MEMORY_TITLE, CFG_MEMORY_X, CFG_MEMORY_Y, MEMORY_CLIENT_WIDTH,
                   MEMORY_CLIENT_HEIGHT);
  // WM_CREATE arrives before CreateToolWindow returns, so open already tells whether the window
  // came into being. One opened during a run starts with its viewer disabled.
  if (g.open && CpuIsRunning()) DisableMemoryWindow();
}

void CloseMemoryWindow() {
  if (g.open) SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(g.window), 0);
}

bool IsMemoryWindowOpen() { return g.open; }
HWND GetMemoryWindow() { return g.window; }
HWND GetMemoryViewer() { return g.viewer; }
void EnableMemoryWindow() { EnableViewer(TRUE); }
void DisableMemoryWindow() { EnableViewer(FALSE); }

void RefreshMemory() {
  if (g.open && !CpuIsRunning()) InvalidateRect(g.viewer, nullptr, FALSE);
}

// Needs the window open, as the viewer handle is null otherwise; FindValueCommand checks this
// first.
uint32_t GetMemoryCursor() { return ViewerGetCurrent(g.viewer); }

void ShowMemoryAddress(uint32_t address) {
  if (!g.open) {
    OpenMemoryWindow();
    UpdateMenuState(GetFrameWindow());
  }
  // Still closed when the class isn't registered or the creation failed.
  if (!g.open) return;
  // A row holds 16 bytes, so 0x1237 puts 0x1230 at the top and the cursor on 0x1237.
  ViewerSetTop(g.viewer, address & ~0xFu);
  ViewerSetCurrent(g.viewer, address);
}

LRESULT CALLBACK MemoryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g.window = hwnd;
      g.open = true;
      g.viewer = CreateMemViewer(hwnd, MEMORY_VIEWER_ID, &VIEWER_SETUP);
      SetFocus(g.viewer);
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_SETFOCUS:
      SetFocus(g.viewer);
      UpdateMenuState(GetFrameWindow());
      return 0;
    case WM_COMMAND:
      // The stack view of the registers window shows the same RAM.
      if (LOWORD(wParam) == MEMORY_VIEWER_ID && HIWORD(wParam) == VN_CHANGED) RefreshRegisters();
      return 0;
    case WM_CLOSE:
      ActivateNextToolWindow(hwnd);
      CloseMemoryWindow();
      return 0;
    case WM_DESTROY:
      g.window = g.viewer = nullptr;
      g.open = false;
      UpdateMenuState(GetFrameWindow());
      return 0;
    // Comes once, when a drag ends, so the position isn't stored for the steps in between.
    case WM_EXITSIZEMOVE: StoreToolWindowPosition(hwnd, CFG_MEMORY_X, CFG_MEMORY_Y); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}

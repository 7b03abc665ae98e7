#pragma once
// The two memory-showing controls of the tool windows: the memory viewer (a
// hexadecimal and character dump edited from the keyboard) and the
// disassembly viewer (instructions with a gutter for the current line and
// the breakpoints). Each draws off-screen and copies once per paint, and
// talks to its parent only through the messages below.

#include <cstdint>

#include "platform/win32/win32.h"

constexpr UINT VM_GET_TOP = 2024;
constexpr UINT VM_SET_TOP = 2025;
constexpr UINT VM_GET_CURRENT = 2026;
constexpr UINT VM_SET_CURRENT = 2027;
// Sent to the parent as WM_COMMAND, MAKEWPARAM(control id, VN_CHANGED), after
// the control changed memory or a breakpoint.
constexpr WORD VN_CHANGED = 2028;

constexpr const char* MEMVIEWER_CLASS_NAME = "TAVRIN_MEMVIEWER";
constexpr const char* DISASMVIEWER_CLASS_NAME = "TAVRIN_DISASSEMBLYVIEWER";

// Rows are 16 pixels apart; the fixed font sits on an 8-pixel cell.
constexpr int VIEWER_ROW_HEIGHT = 16;

struct MemViewerSetup {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t longsPerRow;
  int32_t rows;
  int32_t memorySize;
  int32_t unusedA;
  int32_t unusedB;
  int32_t scrollBar;
  int32_t cursor;
};

struct DisasmViewerSetup {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t lineCount;
  int32_t reserved[4];
};

void RegisterMemViewerClass();
void UnregisterMemViewerClass();
void RegisterDisasmViewerClass();
void UnregisterDisasmViewerClass();

// The window is placed at the setup's position; nullptr for a setup that
// cannot be shown (no rows, or memory smaller than one screen).
HWND CreateMemViewer(HWND parent, int id, const MemViewerSetup* setup);
HWND CreateDisasmViewer(HWND parent, int id, const DisasmViewerSetup* setup);

uint32_t ViewerGetTop(HWND viewer);
void ViewerSetTop(HWND viewer, uint32_t address);
uint32_t ViewerGetCurrent(HWND viewer);
void ViewerSetCurrent(HWND viewer, uint32_t address);

LRESULT CALLBACK MemViewerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DisasmViewerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// The memory window ("Memory"): one memory viewer over the simulated RAM,
// 16 rows of four longs with a scroll bar and an edit cursor. At most one
// exists, as an MDI child of the frame.

#include <cstdint>

#include "platform/win32/win32.h"

constexpr const char* MEMORY_CLASS_NAME = "TAVRIN_MEMORY";
constexpr const char* MEMORY_TITLE = "Memory";
constexpr int MEMORY_CLIENT_WIDTH = 520;
constexpr int MEMORY_CLIENT_HEIGHT = 242;
constexpr int MEMORY_VIEWER_ID = 1000;

// Also forgets the last Find: it lives for one run of the program.
void RegisterMemoryClass();
void UnregisterMemoryClass();

void OpenMemoryWindow();
void CloseMemoryWindow();
bool IsMemoryWindowOpen();
HWND GetMemoryWindow();
HWND GetMemoryViewer();
void EnableMemoryWindow();
void DisableMemoryWindow();
// Repaints the viewer; nothing while closed or during a run.
void RefreshMemory();

uint32_t GetMemoryCursor();
// Opens the window when needed, puts the address's row at the top and the
// cursor on the address.
void ShowMemoryAddress(uint32_t address);

LRESULT CALLBACK MemoryWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

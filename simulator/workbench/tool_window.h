#pragma once
// What the tool windows (registers, memory, disassembly, breakpoint list)
// share: their class, their style, opening at the remembered position with
// a fixed client size, and remembering where a move ended.

#include "platform/win32/win32.h"

constexpr DWORD TOOL_WINDOW_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

// Button-face background, the program's icon; true when registered.
bool RegisterToolWindowClass(const char* className, WNDPROC proc);
void UnregisterToolWindowClass(const char* className);
// An MDI child at the configuration's x and y.
HWND CreateToolWindow(const char* className, const char* title, int xIndex, int yIndex, int clientWidth,
                      int clientHeight);
// The top-left corner in MDI-client coordinates, into the configuration.
void StoreToolWindowPosition(HWND hwnd, int xIndex, int yIndex);
// Hands the activation on to the next MDI child before the window goes.
void ActivateNextToolWindow(HWND hwnd);

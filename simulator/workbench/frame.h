#pragma once
// The workbench's main window: an MDI frame with the menu bar, the status
// bar that shows the processor's state, and the MDI client that holds every
// tool window, editor and device window.

#include "platform/win32/win32.h"

constexpr const char* FRAME_CLASS_NAME = "TAVRIN";
constexpr const char* FRAME_TITLE = "TAVRIN - The Windows MC68000 Simulator";
constexpr DWORD FRAME_STYLE = WS_OVERLAPPEDWINDOW;
constexpr int STATUS_BAR_ID = 1000;

// Creates the frame at the remembered position and client size and shows it
// in the remembered show state (anything but minimised or maximised shows
// it normally).
HWND CreateFrameWindow(HINSTANCE instance);
// Destroys the frame directly: no close message, so nothing is asked.
void DestroyFrameWindow();
HWND GetFrameWindow();
HWND GetMdiClient();
HWND GetStatusBar();

// Turns a remembered position and a client size into an outer rectangle,
// always counting one menu bar line. A left or top of -1 centres on the
// screen. right and bottom receive the outer width and height.
void CalcWindowRect(RECT* out, DWORD style, DWORD exStyle, int left, int top, int clientWidth, int clientHeight);

void UpdateStatusBar();
// Check marks, graying and the Run/Stop text, from the processor's state.
void UpdateMenuState(HWND frame);

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

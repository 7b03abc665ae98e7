#pragma once
// The breakpoint list window ("Breakpoints"): every breakpoint with its
// condition, and "Clear" and "Edit" for the selected one. Step Over's
// hidden breakpoint is never listed.

#include <string>

#include "platform/win32/win32.h"
#include "simulator/core/breakpoint_list.h"

constexpr const char* BREAKPOINTS_CLASS_NAME = "TAVRIN_BREAKPOINTS";
constexpr const char* BREAKPOINTS_TITLE = "Breakpoints";
constexpr int BREAKPOINTS_CLIENT_WIDTH = 362;
constexpr int BREAKPOINTS_CLIENT_HEIGHT = 139;
constexpr int BREAKPOINTS_LIST_ID = 1000;
constexpr int BREAKPOINTS_CLEAR_ID = 1001;
constexpr int BREAKPOINTS_EDIT_ID = 1002;

void RegisterBreakpointsClass();
void UnregisterBreakpointsClass();

void OpenBreakpointsWindow();
void CloseBreakpointsWindow();
bool IsBreakpointsWindowOpen();
HWND GetBreakpointsWindow();
HWND GetBreakpointsList();
HWND GetBreakpointsClearButton();
HWND GetBreakpointsEditButton();
// The list and both buttons, enabled only with breakpoints to act on and
// no run in progress.
void EnableBreakpointsWindow();
void DisableBreakpointsWindow();
// Lists the breakpoints again and keeps the selection on a row that exists.
void RefreshBreakpointList();

// A row: the address, a tab, then the condition ("Always" without one).
std::string BreakpointRowText(const Breakpoint& bp);

LRESULT CALLBACK BreakpointsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

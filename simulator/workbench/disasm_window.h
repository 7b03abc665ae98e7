#pragma once
// The disassembly window ("Disassembly"): 20 disassembled lines from a
// chosen first address, the instruction at PC marked and the breakpoints
// shown in the gutter, where a click toggles one. The first address comes
// from the "Disassemble from:" field, its one-byte up-down, or "Use PC".

#include "platform/win32/win32.h"

constexpr const char* DISASSEMBLY_CLASS_NAME = "TAVRIN_DISASSEMBLY";
constexpr const char* DISASSEMBLY_TITLE = "Disassembly";
constexpr int DISASSEMBLY_CLIENT_WIDTH = 496;
constexpr int DISASSEMBLY_CLIENT_HEIGHT = 336;
constexpr int DISASSEMBLY_VIEWER_ID = 1000;
constexpr int DISASSEMBLY_USE_PC_ID = 1001;
constexpr int DISASSEMBLY_UPDOWN_ID = 1002;

void RegisterDisassemblyClass();
void UnregisterDisassemblyClass();

void OpenDisassemblyWindow();
void CloseDisassemblyWindow();
bool IsDisassemblyWindowOpen();
HWND GetDisassemblyWindow();
HWND GetDisassemblyViewer();
HWND GetDisassemblyFromEdit();
void EnableDisassemblyWindow();
void DisableDisassemblyWindow();
// Moves the marker to PC, and the view only when PC left the lines shown;
// nothing while closed or during a run.
void RefreshDisassembly();

// The "from" field's commit: valid text becomes the first address shown.
void CommitDisasmFromEdit(HWND edit);

LRESULT CALLBACK DisassemblyWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

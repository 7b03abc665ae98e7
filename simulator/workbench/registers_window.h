#pragma once
// The registers window ("CPU Registers"): shows and edits D0 to A7, PC, SSP
// and USP, the status bits, the interrupt mask and level, the instruction at
// PC and the top of the active stack. Values that changed since the last
// commit are drawn red. At most one exists, as an MDI child of the frame.

#include "platform/win32/win32.h"

constexpr const char* REGISTERS_CLASS_NAME = "TAVRIN_REGISTERS";
constexpr const char* REGISTERS_TITLE = "CPU Registers";
constexpr int REGISTERS_CLIENT_WIDTH = 589;
constexpr int REGISTERS_CLIENT_HEIGHT = 303;
constexpr int REGISTERS_FIRST_FLAG_ID = 19;
constexpr int REGISTERS_STACK_VIEW_ID = 1000;

void RegisterRegistersClass();
void UnregisterRegistersClass();

void OpenRegistersWindow();
void CloseRegistersWindow();
bool IsRegistersWindowOpen();
HWND GetRegistersWindow();
void EnableRegistersWindow();
void DisableRegistersWindow();
void RefreshRegisters();

// Writes every field into the processor (nothing during a run or with the
// window closed); the field that has the focus commits on its own first.
void CommitRegisterEdits();
// One field's own commit: its text is taken only when empty or all hex. A
// field commits on Enter and Tab, and on losing the focus only a text the
// user changed since it was shown: the run behind it may have moved on.
void CommitRegisterEdit(HWND edit);

// The field of a register index, the check box of a flag index.
HWND GetRegisterEdit(int index);
HWND GetFlagCheckBox(int index);
// The mask display, the level display, the PC line and the stack view.
HWND GetRegistersMaskDisplay();
HWND GetRegistersLevelDisplay();
HWND GetRegistersPcLine();
HWND GetRegistersStackView();
bool IsRegisterMarkedChanged(int index);
bool IsFlagMarkedChanged(int index);

LRESULT CALLBACK RegistersWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RegisterEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// The Set Breakpoint dialog, which sets a new breakpoint or edits an
// existing one (the only place a breakpoint gets a condition), and the box
// that shows a breakpoint operation's result.

#include "platform/win32/win32.h"
#include "simulator/core/breakpoint_list.h"

// The names the dialog and the breakpoint list give conditions: operands
// 0 to 20, relations 0 to 7, sizes 0 to 2.
constexpr int BP_OPERAND_COUNT = 21;
constexpr int BP_RELATION_COUNT = 8;
constexpr int BP_FIRST_FLAG_RELATION = BP_FLAG_SET;
extern const char* const BreakpointOperandNames[BP_OPERAND_COUNT];
extern const char* const BreakpointRelationNames[BP_RELATION_COUNT];
extern const char* const BreakpointSizeNames[3];

inline bool IsFlagOperand(int operand) { return operand >= BP_OPERAND_C; }

// The text of a result code; a code outside the table reads as an
// unknown error.
const char* BreakpointErrorText(int code);
void ShowBreakpointError(HWND owner, int code);

// Runs the dialog for a new breakpoint (existing null: at PC, no
// condition) or for an existing one, whose address stays fixed. On OK the
// breakpoint is added or rewritten, a failure is shown, and the breakpoint
// list and the disassembly are refreshed. Returns the dialog's result.
INT_PTR EditBreakpoint(HWND owner, const Breakpoint* existing);

INT_PTR CALLBACK SetBreakpointDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

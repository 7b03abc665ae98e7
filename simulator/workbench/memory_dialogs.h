#pragma once
// The Memory menu's Fill, Clear, Copy Block, Find and Find Next: each runs
// its modal dialog and then acts on RAM through the debugger's accessors.

#include <cstdint>
#include <optional>

#include "platform/win32/win32.h"

// No Find confirmed yet and every value 0, as a run of the program begins.
void ResetMemoryDialogs();

// Each returns the dialog's result (IDOK, or 0 for Cancel).
INT_PTR FillMemoryCommand(HWND owner);
INT_PTR ClearMemoryCommand(HWND owner);
INT_PTR CopyMemoryBlockCommand(HWND owner);
// Starts from the memory window's cursor when it is open, else from 0.
INT_PTR FindValueCommand(HWND owner);
// Searches on from one byte after the match shown last (after the start
// of the search when it found nothing); the first time, Find.
void FindNextValueCommand();

// Looks at every address after start (byte, word or long by size, any
// alignment) and shows the first match in the memory window, returning it;
// a miss says so in a message box.
std::optional<uint32_t> FindValueInMemory(uint32_t value, uint64_t start, int size);

INT_PTR CALLBACK MemoryDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// The Assembler dialog: assembles a source file, named or an open editor's,
// lists the assembler's messages and counts, and after a clean run loads the
// program and resets the processor when asked to.

#include <string>

#include "platform/win32/win32.h"

void ShowAssemblerDialog(HWND owner);
// True when a file was chosen; its path is then the field's text.
bool BrowseSourceFile(HWND dialog);
// Assembles the file on disk (an editor's unsaved changes are not in it).
// Any message, a warning too, means nothing is loaded.
void RunAssembler(const std::string& path, HWND dialog);

INT_PTR CALLBACK AssemblerDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

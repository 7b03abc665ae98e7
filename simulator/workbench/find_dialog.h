#pragma once
// Searching the source editors: the one modeless Find dialog, which sees
// its own keys before the frame's accelerators do, and the search itself.

#include "platform/win32/commdlg.h"
#include "platform/win32/win32.h"

constexpr int SEARCH_TEXT_SIZE = 256;

// Empty search text, no dialog, direction down, case ignored.
void ResetFindState();
// The registered message through which the dialog reports to its editor.
UINT GetFindMessage();

// Null while none is open.
HWND GetFindDialog();
void SetFindDialog(HWND dialog);

// Opens the dialog for an editor, or brings the open one forward and makes
// it search that editor.
void ShowFindDialog(HWND editor);
// The last search again; with nothing searched yet, the dialog.
void FindNextInEditor(HWND editor);
// Selects the first match after the selection (down) or before it (up);
// says so in a message box when there is none.
void FindInEditor(HWND editor, const char* text, bool down, bool matchCase);

// A report of the dialog to the editor it searches.
void OnFindMessage(HWND editor, const FINDREPLACE* request);
// The editor is going: a dialog searching it goes too.
void ForgetFindDialogOf(HWND editor);

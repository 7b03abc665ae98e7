// The one modeless Find dialog of the source editors.
#include "simulator/workbench/find_dialog.h"

namespace {

HWND FindDialog = nullptr;

}  // namespace

HWND GetFindDialog() { return FindDialog; }

void SetFindDialog(HWND dialog) { FindDialog = dialog; }

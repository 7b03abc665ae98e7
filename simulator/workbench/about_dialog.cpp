/*
 * Runs the About box modally: ShowAboutDialog returns only after AboutDlgProc has ended the
 * dialog, on OK or on the cancel command that Esc and the close box send.
 */
#include "simulator/workbench/about_dialog.h"

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/frame.h"

void ShowAboutDialog() {
  DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_ABOUT), GetFrameWindow(), AboutDlgProc, 0);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

/*
 * Asks for one address in a modal dialog and passes it to the memory window only on IDOK. The
 * field's commit callback writes the file-level Address, which starts at 0 on each opening, so no
 * earlier entry carries over.
 */
#include "simulator/workbench/show_address_dialog.h"

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/entry_field.h"
#include "simulator/workbench/memory_window.h"

namespace {

uint32_t Address = 0;

void CommitShowAddressEdit(HWND edit) { CommitRamAddressField(edit, &Address); }

}  // namespace

INT_PTR ShowAddressCommand(HWND owner) {
  Address = 0;
  const INT_PTR result =
      DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_SHOW_ADDRESS), owner, ShowAddressDlgProc, 0);
  if (result == IDOK) ShowMemoryAddress(Address);
  return result;
}

INT_PTR CALLBACK ShowAddressDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND edit = GetDlgItem(dialog, IDC_SHOW_ADDRESS);
      SetupHexField(edit, CommitShowAddressEdit);
      // Runs the commit once by hand, before the user has touched the field.
      CommitShowAddressEdit(edit);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? IDOK : 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

/*
 * Runs a modal dialog over three file-level values. They are loaded from the configuration before
 * the dialog opens, changed in place by the dialog procedure while it is up, and passed to the
 * configuration and the processor only when it ends with IDOK. Edits that were cancelled may
 * linger in them, but the next opening loads all three afresh.
 */
#include "simulator/workbench/reset_params_dialog.h"

#include "simulator/config/config.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/entry_field.h"

namespace {

int32_t UseParams = 0;
uint32_t ResetPc = 0;
uint32_t ResetSsp = 0;

void CommitResetPcEdit(HWND edit) { CommitRamAddressField(edit, &ResetPc); }
void CommitResetStackEdit(HWND edit) { CommitRamAddressField(edit, &ResetSsp); }

// Follows UseParams, so it must run again after each change of that value as well as when the
// dialog opens.
void EnableFields(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDC_RESET_PC), UseParams != 0);
  EnableWindow(GetDlgItem(dialog, IDC_RESET_STACK), UseParams != 0);
}

}  // namespace

INT_PTR ShowResetParamsDialog(HWND owner) {
  UseParams = ConfigGet(CFG_RESET_OVERRIDE);
  ResetPc = static_cast<uint32_t>(ConfigGet(CFG_RESET_PC));
  ResetSsp = static_cast<uint32_t>(ConfigGet(CFG_RESET_SSP));
  const INT_PTR result =
      DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_RESET_PARAMETERS), owner, ResetParamsDlgProc, 0);
  // Cancel gives 0 and a dialog that could not be created gives -1; both leave the configuration
  // and the processor as they were.
  if (result != IDOK) return result;
  ConfigSet(CFG_RESET_OVERRIDE, UseParams);
  ConfigSet(CFG_RESET_PC, static_cast<int>(ResetPc));
  ConfigSet(CFG_RESET_SSP, static_cast<int>(ResetSsp));
  CpuSetResetMode(UseParams);
  CpuSetResetPc(ResetPc);
  CpuSetResetSsp(ResetSsp);
  return result;
}

INT_PTR CALLBACK ResetParamsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND pc = GetDlgItem(dialog, IDC_RESET_PC);
      HWND stack = GetDlgItem(dialog, IDC_RESET_STACK);
      // The commit callbacks receive only the field's handle, which is why their targets are
      // file-level variables.
      SetupHexField(pc, CommitResetPcEdit);
      SetupHexField(stack, CommitResetStackEdit);
      ShowFieldValue(pc, FIELD_ADDRESS, ResetPc);
      ShowFieldValue(stack, FIELD_ADDRESS, ResetSsp);
      CheckDlgButton(dialog, IDC_RESET_OVERRIDE, UseParams ? BST_CHECKED : BST_UNCHECKED);
      EnableFields(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_RESET_OVERRIDE:
          UseParams = IsDlgButtonChecked(dialog, IDC_RESET_OVERRIDE) == BST_CHECKED ? 1 : 0;
          EnableFields(dialog);
          return TRUE;
        case IDOK:
          // Enter reaches OK without the field losing the focus.
          CommitResetPcEdit(GetDlgItem(dialog, IDC_RESET_PC));
          CommitResetStackEdit(GetDlgItem(dialog, IDC_RESET_STACK));
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

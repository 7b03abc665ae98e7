/*
 * Asks for an interrupt vector and level in a modal dialog and passes them to the CPU. The dialog
 * procedure prepares the fields and, on OK, has both values checked; only a pair in range closes
 * the dialog with IDOK. The pair is kept in file-level variables because the request is made after
 * the dialog and its fields are gone.
 */
#include "simulator/workbench/user_interrupt_dialog.h"

#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"

namespace {

constexpr UINT FIRST_USER_VECTOR = 64;
constexpr UINT LAST_USER_VECTOR = 255;
constexpr UINT LOWEST_LEVEL = 1;
constexpr UINT HIGHEST_LEVEL = 7;
constexpr const char* ERROR_CAPTION = "User Interrupt Error";

int32_t Vector = FIRST_USER_VECTOR;
UINT Level = LOWEST_LEVEL;

void SetupUpDown(HWND dialog, int updown, int buddy, UINT lowest, UINT highest) {
  SendDlgItemMessage(dialog, updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, buddy)), 0);
  // UDM_SETRANGE takes the upper limit in the low word and the lower limit in the high word, hence
  // highest first.
  SendDlgItemMessage(dialog, updown, UDM_SETRANGE, 0, MAKELPARAM(highest, lowest));
  SendDlgItemMessage(dialog, updown, UDM_SETPOS, 0, static_cast<LPARAM>(lowest));
}

bool InRange(UINT value, UINT lowest, UINT highest) { return value >= lowest && value <= highest; }

// The vector, then the level; a value out of range is said and the dialog
// stays open with the texts as typed.
bool AcceptRequest(HWND dialog) {
  // With no success flag requested, empty or unreadable text comes back as 0, which lies below
  // both ranges and is refused.
  const UINT vector = GetDlgItemInt(dialog, IDC_INTERRUPT_VECTOR, nullptr, FALSE);
  if (!InRange(vector, FIRST_USER_VECTOR, LAST_USER_VECTOR)) {
    MessageBox(dialog, "The interrupt vector must be between 64 amd 255", ERROR_CAPTION, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const UINT level = GetDlgItemInt(dialog, IDC_INTERRUPT_LEVEL, nullptr, FALSE);
  if (!InRange(level, LOWEST_LEVEL, HIGHEST_LEVEL)) {
    MessageBox(dialog, "The priority level must be between 1 amd 7", ERROR_CAPTION, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Stored only after both checks, so a refused entry leaves the previous pair untouched.
  Vector = static_cast<int32_t>(vector);
  Level = level;
  return true;
}

}  // namespace

INT_PTR ShowUserInterruptDialog(HWND owner) {
  const INT_PTR result =
      DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_USER_INTERRUPT), owner, UserInterruptDlgProc, 0);
  // Cancel gives 0 and a dialog that could not be opened gives -1, so neither requests an
  // interrupt.
  if (result == IDOK) CpuRequestInterrupt(Vector, static_cast<uint8_t>(Level));
  return result;
}

INT_PTR CALLBACK UserInterruptDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, IDC_INTERRUPT_VECTOR, WM_SETFONT,
                         reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
      // These limits count typed characters only: 999 still fits, so the range check on OK remains
      // necessary.
      SendDlgItemMessage(dialog, IDC_INTERRUPT_VECTOR, EM_LIMITTEXT, 3, 0);
      SendDlgItemMessage(dialog, IDC_INTERRUPT_LEVEL, EM_LIMITTEXT, 1, 0);
      SetupUpDown(dialog, IDC_INTERRUPT_VECTOR_UPDOWN, IDC_INTERRUPT_VECTOR, FIRST_USER_VECTOR, LAST_USER_VECTOR);
      SetupUpDown(dialog, IDC_INTERRUPT_LEVEL_UPDOWN, IDC_INTERRUPT_LEVEL, LOWEST_LEVEL, HIGHEST_LEVEL);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (AcceptRequest(dialog)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

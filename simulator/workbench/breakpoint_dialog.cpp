/*
 * Edits one breakpoint in a modal dialog and then adds it or rewrites the existing one.
 * EditBreakpoint fills the shared copy Edited, the dialog's handlers change that copy alone, and
 * only OK carries it to the breakpoint list, so Cancel needs no undo. The lists work by position:
 * an entry's index is the operand, size or relation number, with relations shifted for flag
 * operands. Since the copy is shared, only one such dialog can be open at a time.
 */
#include "simulator/workbench/breakpoint_dialog.h"

#include <iterator>

#include "simulator/core/breakpoints.h"
#include "simulator/core/debug_access.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/entry_field.h"

// The position is the operand number stored in a breakpoint, so the order must not change and the
// list that shows the names must not be sorted.
const char* const BreakpointOperandNames[BP_OPERAND_COUNT] = {
    "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1", "A2",
    "A3", "A4", "A5", "A6", "A7", "C",  "V",  "N",  "Z",  "X",
};
// Two groups in one table: comparisons for registers come first, and the two flag tests start at
// BP_FIRST_FLAG_RELATION.
const char* const BreakpointRelationNames[BP_RELATION_COUNT] = {
    "is equal to",
    "is not equal to",
    "is greater than",
    "is less than",
    "is greater than or equal to",
    "is less than or equal to",
    "is set",
    "is not set",
};
const char* const BreakpointSizeNames[3] = {"Byte", "Word", "Long"};

namespace {

// Indexed by result code. The last text serves for codes outside the table.
constexpr const char* BREAKPOINT_MESSAGES[] = {
    "No error",
    "The maximum number of breakpoints has been set.",
    "A breakpoint is already set for that address.",
    "The specified breakpoint is invalid.",
    "A breakpoint cannot be set at an odd address.",
    "An invalid exception breakpoint has been set.",
    "Unknown breakpoint error.",
};

// The copy the dialog edits, from opening to the add or rewrite.
Breakpoint Edited{};
// Set by EditBreakpoint before the dialog opens, because InitDialog reads it to lock the address.
bool EditingExisting = false;

void FillList(HWND dialog, int id, const char* const* names, int count, int chosen) {
  HWND list = GetDlgItem(dialog, id);
  SendMessage(list, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
  SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// Shows only the relations that fit the operand. The flag list starts at 0 again, so "is not set",
// stored as BP_FIRST_FLAG_RELATION + 1, is entry 1. Operand and relation must already agree, or
// the chosen index falls outside the list.
void FillRelations(HWND dialog) {
  if (IsFlagOperand(Edited.operand))
    FillList(dialog, IDC_BREAK_RELATION, BreakpointRelationNames + BP_FIRST_FLAG_RELATION, 2,
             Edited.relation - BP_FIRST_FLAG_RELATION);
  else FillList(dialog, IDC_BREAK_RELATION, BreakpointRelationNames, BP_FIRST_FLAG_RELATION, Edited.relation);
}

// The operand and relation follow the check box; size and value also need
// a register operand.
void EnableCondition(HWND dialog) {
  const BOOL on = Edited.conditional ? TRUE : FALSE;
  const BOOL onRegister = on && !IsFlagOperand(Edited.operand) ? TRUE : FALSE;
  EnableWindow(GetDlgItem(dialog, IDC_BREAK_OPERAND), on);
  EnableWindow(GetDlgItem(dialog, IDC_BREAK_RELATION), on);
  EnableWindow(GetDlgItem(dialog, IDC_BREAK_SIZE), onRegister);
  EnableWindow(GetDlgItem(dialog, IDC_BREAK_VALUE), onRegister);
}

void CommitBreakAddressEdit(HWND edit) { CommitField(edit, FIELD_ADDRESS, &Edited.address); }

void CommitBreakValueEdit(HWND edit) {
  // The field works on unsigned values and the breakpoint keeps a signed one, so the edit goes
  // through a local, and Edited changes only when the commit succeeds.
  uint32_t value = static_cast<uint32_t>(Edited.value);
  if (CommitField(edit, FieldFormOfSize(Edited.size), &value)) Edited.value = static_cast<int32_t>(value);
}

void ShowValue(HWND dialog) {
  HWND value = GetDlgItem(dialog, IDC_BREAK_VALUE);
  SendMessage(value, EM_LIMITTEXT, static_cast<WPARAM>(FieldLimitOfSize(Edited.size)), 0);
  ShowFieldValue(value, FieldFormOfSize(Edited.size), static_cast<uint32_t>(Edited.value));
}

void InitDialog(HWND dialog) {
  HWND address = GetDlgItem(dialog, IDC_BREAK_ADDRESS);
  SetupHexField(address, CommitBreakAddressEdit);
  SetupHexField(GetDlgItem(dialog, IDC_BREAK_VALUE), CommitBreakValueEdit);
  // BpSet finds an existing breakpoint by its address, so that must stay as it was.
  EnableWindow(address, EditingExisting ? FALSE : TRUE);
  CheckDlgButton(dialog, IDC_BREAK_CONDITIONAL, Edited.conditional ? BST_CHECKED : BST_UNCHECKED);
  EnableCondition(dialog);
  ShowFieldValue(address, FIELD_ADDRESS, Edited.address);
  FillList(dialog, IDC_BREAK_OPERAND, BreakpointOperandNames, BP_OPERAND_COUNT, Edited.operand);
  FillRelations(dialog);
  FillList(dialog, IDC_BREAK_SIZE, BreakpointSizeNames, 3, Edited.size);
  ShowValue(dialog);
}

int Chosen(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)); }

void ListChosen(HWND dialog, int id) {
  const int entry = Chosen(dialog, id);
  // A list without a selection gives a negative index, which must not reach Edited.
  if (entry < 0) return;
  switch (id) {
    case IDC_BREAK_OPERAND:
      Edited.operand = entry;
      // The old relation may mean nothing for the new operand: "is greater than" does not apply to
      // a flag. It goes back to the first entry of the right group, even between two registers,
      // and before FillRelations reads it.
      Edited.relation = IsFlagOperand(entry) ? BP_FLAG_SET : BP_EQUAL;
      FillRelations(dialog);
      EnableCondition(dialog);
      break;
    case IDC_BREAK_RELATION:
      // The reverse of the shift in FillRelations: entry 0 for a flag becomes
      // BP_FIRST_FLAG_RELATION.
      Edited.relation = entry + (IsFlagOperand(Edited.operand) ? BP_FIRST_FLAG_RELATION : 0);
      break;
    case IDC_BREAK_SIZE: {
      // The size has to be stored first, since CommitBreakValueEdit reads it. The new limit holds
      // only for later typing and does not shorten text already there, so the field is committed
      // again in the form of the new size.
      Edited.size = entry;
      HWND value = GetDlgItem(dialog, IDC_BREAK_VALUE);
      SendMessage(value, EM_LIMITTEXT, static_cast<WPARAM>(FieldLimitOfSize(entry)), 0);
      CommitBreakValueEdit(value);
      break;
    }
    default: break;
  }
}

}  // namespace

const char* BreakpointErrorText(int code) {
  // Negative codes are caught as well, so the index stays inside the table.
  if (code < 0 || code >= static_cast<int>(std::size(BREAKPOINT_MESSAGES))) code = BP_UNKNOWN_ERROR;
  return BREAKPOINT_MESSAGES[code];
}

void ShowBreakpointError(HWND owner, int code) {
  MessageBox(owner, BreakpointErrorText(code), "Breakpoint Error", MB_OK | MB_ICONEXCLAMATION);
}

INT_PTR EditBreakpoint(HWND owner, const Breakpoint* existing) {
  EditingExisting = existing != nullptr;
  // A new breakpoint starts at the program counter, without a condition; its preset condition is
  // that the byte in D0 is equal to 0.
  if (existing) Edited = *existing;
  else Edited = Breakpoint{CpuGetRegister(REG_PC), 0, 0, BP_EQUAL, 0, BP_SIZE_BYTE, BP_OPERAND_D0, 0};
  const INT_PTR result =
      DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_SET_BREAKPOINT), owner, SetBreakpointDlgProc, 0);
  // Cancel gives 0 and a dialog that could not be created gives no IDOK either, so in both cases
  // the breakpoints stay untouched.
  if (result != IDOK) return result;
  // A rewrite hands over the whole copy, including the flags it came with, while a new breakpoint
  // starts with flags 0.
  const BpResult code = existing ? BpSet(Edited.address, &Edited)
                                 : BpAdd(Edited.address, Edited.conditional, Edited.relation, 0, Edited.size,
                                         Edited.operand, Edited.value);
  if (code != BP_OK) ShowBreakpointError(owner, code);
  // Refreshed after a refusal too, once its message box has been closed.
  RefreshBreakpointList();
  RefreshDisassembly();
  return result;
}

INT_PTR CALLBACK SetBreakpointDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: InitDialog(dialog); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? IDOK : 0);
      } else if (id == IDC_BREAK_CONDITIONAL && HIWORD(wParam) == BN_CLICKED) {
        // The box is the only source for this value, and it is stored before the loop below uses
        // it to enable the fields.
        Edited.conditional = IsDlgButtonChecked(dialog, IDC_BREAK_CONDITIONAL) == BST_CHECKED ? 1 : 0;
        // Unlike at opening, every field of the condition follows the box.
        for (int field : {IDC_BREAK_OPERAND, IDC_BREAK_RELATION, IDC_BREAK_SIZE, IDC_BREAK_VALUE})
          EnableWindow(GetDlgItem(dialog, field), Edited.conditional ? TRUE : FALSE);
      } else if (HIWORD(wParam) == CBN_SELCHANGE) {
        ListChosen(dialog, id);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

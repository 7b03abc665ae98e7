/*
 * Runs the Assembler dialog and the chain behind its Assemble button. The dialog procedure keeps
 * the controls in step with the check boxes and picks the source path, from the name field or from
 * the chosen editor. RunAssembler then assembles that file, fills the output list and, after a run
 * without messages and if asked, loads the program, resets the processor and refreshes the windows
 * that show its state. The breakpoints are taken out around the load. Between clicks the state
 * lives in the controls themselves, apart from the last browsed path.
 */
#include "simulator/workbench/assembler_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/tools/asm/assembler.h"
#include "simulator/tools/loader/srecord_loader.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/file_failure.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/load_program.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/source_editor.h"

namespace {

// Not only for a source that cannot be opened: the same result covers one that cannot be read and
// output that cannot be written. GetAsmFileFailure tells them apart.
constexpr int ASSEMBLE_CANNOT_OPEN = 1;
// Typed or pasted; a path set by Browse is kept whole whatever its length.
constexpr WPARAM FILE_NAME_MAX_CHARS = 511;
constexpr char LISTING_EXTENSION[] = ".lst";
constexpr char PROGRAM_EXTENSION[] = ".h68";

// Hands the chosen path from BrowseSourceFile to the dialog procedure. A cancelled choice leaves
// it as it was, so read it only after a true result.
std::string g_browsedPath;

void Enable(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE); }

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  // One character more than the text, for the null that GetWindowText writes; the resize then cuts
  // back to the characters copied. A name of 8 characters uses a buffer of 9 and ends as 8.
  std::string text(static_cast<size_t>(GetWindowTextLength(item)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

void AddLine(HWND dialog, const std::string& text) {
  SendDlgItemMessage(dialog, IDC_ASM_OUTPUT, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void AddCount(HWND dialog, uint32_t count, const char* what) {
  char line[32];
  std::snprintf(line, sizeof line, "%u %s", count, what);
  AddLine(dialog, line);
}

// A source that could not be opened or read is said in the output, with
// the reason when there is one; a file of the assembler's that could not be
// written is told in a box, as a failed save is, where a long name and its
// reason are read whole.
void TellCannotAssemble(HWND dialog, const std::string& path) {
  // ChosenSource gives an empty path for an editor without a file, and also when no editor is
  // chosen. It is handled first because there is no file name to report.
  if (path.empty()) {
    AddLine(dialog, "The editor's text has not been saved to a file yet.");
    return;
  }
  int error = 0;
  const AsmFileFailure failure = GetAsmFileFailure(&error);
  if (failure == ASM_LISTING_NOT_WRITTEN || failure == ASM_PROGRAM_NOT_WRITTEN) {
    const char* extension = failure == ASM_LISTING_NOT_WRITTEN ? LISTING_EXTENSION : PROGRAM_EXTENSION;
    const std::string text = FileFailureText(AsmOutputPath(path, extension), "could not be written", error);
    MessageBox(dialog, text.c_str(), "TAVRIN", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const char* what = failure == ASM_SOURCE_NOT_READ ? "could not be read" : "could not be opened";
  // An error of 0 means no reason is known, and the sentence is then put together here with the
  // quoted path alone.
  AddLine(dialog,
          "The source file " + (error != 0 ? FileFailureText(path, what, error) : "\"" + path + "\" " + what + "."));
}

// Breakpoints are lifted before the load and set again after it, so each
// covers the new program's word instead of being overwritten by it.
int LoadKeepingBreakpoints(const std::string& path) {
  // Copies, not pointers, and all taken before the first removal: the loop counts by BpCount(),
  // which must not change under it.
  std::vector<Breakpoint> kept;
  for (int i = 0; i < BpCount(); ++i) kept.push_back(*BpGetNth(i));
  for (const Breakpoint& bp : kept) BpRemove(bp.address);
  const int code = LoadSrecordFile(path.c_str());
  // Runs whatever the load returned, so a failed load does not cost the user the breakpoints.
  for (const Breakpoint& bp : kept)
    BpAdd(bp.address, bp.conditional, bp.relation, bp.flags, bp.size, bp.operand, bp.value);
  return code;
}

void InitDialog(HWND dialog) {
  SendDlgItemMessage(dialog, IDC_ASM_FILE_NAME, EM_LIMITTEXT, FILE_NAME_MAX_CHARS, 0);
  // The name field starts empty and Load unticked, so the buttons that depend on them start
  // disabled, until a change or a click enables them.
  Enable(dialog, IDC_ASM_EDITORS, false);
  Enable(dialog, IDC_ASM_RESET, false);
  Enable(dialog, IDC_ASM_ASSEMBLE, false);
  Enable(dialog, IDC_ASM_USE_EDITOR, GetEditorCount() > 0);
  for (int i = 0; i < GetEditorCount(); ++i)
    SendDlgItemMessage(dialog, IDC_ASM_EDITORS, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(GetEditorRecord(i)->title.c_str()));
  SendDlgItemMessage(dialog, IDC_ASM_EDITORS, CB_SETCURSEL, 0, 0);
}

void UseEditorClicked(HWND dialog) {
  const bool useEditor = Checked(dialog, IDC_ASM_USE_EDITOR);
  Enable(dialog, IDC_ASM_BROWSE, !useEditor);
  Enable(dialog, IDC_ASM_FILE_NAME, !useEditor);
  Enable(dialog, IDC_ASM_EDITORS, useEditor);
  // An editor counts as a source even if it has no file yet; that case is reported when Assemble
  // is pressed.
  Enable(dialog, IDC_ASM_ASSEMBLE, useEditor || !ItemText(dialog, IDC_ASM_FILE_NAME).empty());
}

std::string ChosenSource(HWND dialog) {
  if (!Checked(dialog, IDC_ASM_USE_EDITOR)) return ItemText(dialog, IDC_ASM_FILE_NAME);
  // The list position serves as the editor's number, because InitDialog adds the titles in that
  // order. A sorted list would pick the wrong editor.
  const auto n = static_cast<int>(SendDlgItemMessage(dialog, IDC_ASM_EDITORS, CB_GETCURSEL, 0, 0));
  const EditorRecord* editor = GetEditorRecord(n);
  return editor ? editor->path : "";
}

}  // namespace

void ShowAssemblerDialog(HWND owner) {
  DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(DLG_ASSEMBLER), owner, AssemblerDlgProc, 0);
}

bool BrowseSourceFile(HWND dialog) {
  const std::string path = ChooseSourceFile(dialog);
  if (path.empty()) return false;
  g_browsedPath = path;
  return true;
}

void RunAssembler(const std::string& path, HWND dialog) {
  SendDlgItemMessage(dialog, IDC_ASM_OUTPUT, LB_RESETCONTENT, 0, 0);
  uint32_t warnings = 0;
  uint32_t errors = 0;
  const uint8_t listing = Checked(dialog, IDC_ASM_LISTING) ? 1 : 0;
  if (Assemble(path.c_str(), listing, &warnings, &errors) == ASSEMBLE_CANNOT_OPEN) {
    TellCannotAssemble(dialog, path);
    return;
  }
  if (warnings + errors != 0) {
    // The counts can exceed the messages that are stored, so the listing stops at ASM_MAX_MESSAGES
    // while the two totals below stay complete.
    const int kept = static_cast<int>(std::min<uint32_t>(warnings + errors, ASM_MAX_MESSAGES));
    for (int i = 0; i < kept; ++i)
      if (AsmMessage message; GetAsmMessage(i, &message)) AddLine(dialog, message.text);
    AddCount(dialog, warnings, "warnings");
    AddCount(dialog, errors, "errors");
    return;
  }
  AddLine(dialog, "No warnings detected");
  AddLine(dialog, "No errors detected");
  // Leaving here also makes a tick left in Reset harmless once Load has been unticked: the
  // disabled box still reads as checked.
  if (!Checked(dialog, IDC_ASM_LOAD)) return;
  const int code = LoadKeepingBreakpoints(AsmOutputPath(path, PROGRAM_EXTENSION));
  // A load error does not end the function, since records before the bad one may already be in
  // memory and the windows must show them.
  if (code != LOAD_OK) ShowLoadError(dialog, code);
  // Comes after the load so that the reset finds the new program in memory, and before the
  // refreshes so that they show the state after it.
  if (Checked(dialog, IDC_ASM_RESET)) CpuReset();
  RefreshRegisters();
  RefreshMemory();
  RefreshBreakpointList();
  RefreshDisassembly();
  UpdateStatusBar();
}

INT_PTR CALLBACK AssemblerDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    InitDialog(dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDC_ASM_FILE_NAME:
      if (HIWORD(wParam) == EN_CHANGE) Enable(dialog, IDC_ASM_ASSEMBLE, !ItemText(dialog, IDC_ASM_FILE_NAME).empty());
      return TRUE;
    case IDC_ASM_BROWSE:
      // Setting the text of a single-line field sends EN_CHANGE as typing does, so the case above
      // enables Assemble for a browsed path too.
      if (BrowseSourceFile(dialog)) SetDlgItemText(dialog, IDC_ASM_FILE_NAME, g_browsedPath.c_str());
      return TRUE;
    case IDC_ASM_LOAD: Enable(dialog, IDC_ASM_RESET, Checked(dialog, IDC_ASM_LOAD)); return TRUE;
    case IDC_ASM_USE_EDITOR: UseEditorClicked(dialog); return TRUE;
    case IDC_ASM_ASSEMBLE: RunAssembler(ChosenSource(dialog), dialog); return TRUE;
    // The close box and Esc end it like Close.
    case IDC_ASM_CLOSE:
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

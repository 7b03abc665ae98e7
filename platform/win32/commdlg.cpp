// File dialogs over Qt's own (non-native) QFileDialog, and the Find dialog
// built from the layer's own template.
#include "platform/win32/commdlg.h"

#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/internal.h"
#include "platform/win32/kernel.h"

#include <QDir>
#include <QFileDialog>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace w32 {

namespace {

// Runs the open and save dialogs and a modeless find dialog behind the Win32 calls. For files,
// AskPath offers the request to OpenModal and shows a QFileDialog only if that gives no answer;
// RunFileDialog then makes the path absolute, converts it to the program's code page, applies the
// flag checks and writes the caller's fields only when all have passed. The find dialog keeps the
// caller's FINDREPLACE pointer and reports Find Next and Cancel to the owner by a registered
// message.
struct FilterEntry {
  std::string description;
  std::string patterns;
};

// Walks the strings up to the empty one that ends the list: "Sources\0*.asm;*.inc\0\0" gives one
// entry with the patterns "*.asm;*.inc". A last description without patterns is dropped, and a
// null filter gives an empty list.
std::vector<FilterEntry> ParseFilter(LPCSTR filter) {
  std::vector<FilterEntry> out;
  for (const char* p = filter; p && *p;) {
    FilterEntry e{p, ""};
    p += std::strlen(p) + 1;
    if (!*p) break;
    e.patterns = p;
    p += std::strlen(p) + 1;
    out.push_back(e);
  }
  return out;
}

// A description usually names its patterns already, "Programs (*.h68)";
// Qt reads the patterns from the text, so they are added only when missing.
QString QtFilter(const FilterEntry& e) {
  // Qt separates patterns by spaces, so "Sources" with "*.asm;*.inc" ends up as "Sources (*.asm
  // *.inc)".
  QString patterns = FromAnsi(e.patterns.c_str()).replace(QLatin1Char(';'), QLatin1Char(' '));
  QString description = FromAnsi(e.description.c_str());
  if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) return description;
  return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// Asks the user (or a test's responder) for a path, as the file system
// spells it; empty when cancelled.
std::string AskPath(LPOPENFILENAME ofn, bool save) {
  std::vector<FilterEntry> filters = ParseFilter(ofn->lpstrFilter);
  std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
  std::string filterText;
  for (const FilterEntry& e : filters) filterText += e.description + "|" + e.patterns + "|";
  ModalRecord record{save ? ModalKind::SAVE_FILE : ModalKind::OPEN_FILE, nullptr, title, filterText, ofn->Flags, 0, ""};
  size_t index = 0;
  // True means the answer is already in the record, and no Qt dialog is shown; an empty file name
  // there counts as cancelled.
  if (OpenModal(record, &index)) {
    CloseModal(index, record.fileName.empty() ? 0 : 1, record.fileName);
    return record.fileName;
  }
  if (!EnsureQt()) return {};
  Window* owner = FindWin(TopLevelOf(ofn->hwndOwner));
  QFileDialog dialog(owner ? owner->outer.data() : nullptr, FromAnsi(title.c_str()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // RunFileDialog asks about overwriting itself, and only under OFN_OVERWRITEPROMPT; Qt's own
  // question would come on top of that.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList names;
  for (const FilterEntry& e : filters) names << QtFilter(e);
  if (!names.isEmpty()) dialog.setNameFilters(names);
  // The index counts from 1. Zero or a value past the list leaves Qt's initial choice.
  if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= static_cast<DWORD>(names.size()))
    dialog.selectNameFilter(names[static_cast<qsizetype>(ofn->nFilterIndex - 1)]);
  // Patterns match whatever the case of the names, as on the original.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setDirectory(ofn->lpstrInitialDir ? FromAnsi(ofn->lpstrInitialDir) : QDir::currentPath());
  if (ofn->lpstrFile && *ofn->lpstrFile) dialog.selectFile(FromAnsi(ofn->lpstrFile));
  std::string chosen;
  if (ExecOver(dialog, owner ? owner->outer.data() : nullptr) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    chosen = QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
  CloseModal(index, chosen.empty() ? 0 : 1, chosen);
  return chosen;
}

// True only for a Yes, so the result matters just for the MB_YESNO question; the plain notices
// ignore it.
bool Complain(LPOPENFILENAME ofn, const std::string& text, const char* caption,
              UINT type = MB_OK | MB_ICONEXCLAMATION) {
  return MessageBox(ofn->hwndOwner, text.c_str(), caption, type) == IDYES;
}

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  std::string chosen = AskPath(ofn, save);
  if (chosen.empty()) return FALSE;
  std::error_code ec;
  fs::path path = fs::absolute(fs::path(chosen), ec);
  if (ec) return FALSE;
  const char* caption = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
  // "prog" with the default extension "asm" becomes "prog.asm". This has to precede the checks
  // below, so that they test the file that will really be written.
  if (save && !path.has_extension() && ofn->lpstrDefExt && *ofn->lpstrDefExt)
    path += "." + FileSystemName(ofn->lpstrDefExt);
  std::string full;
  // From here path keeps the file system's spelling for the disk checks, while full is the same
  // name in the code page, for messages and for the caller.
  if (!ProgramFileName(path.string(), &full)) {
    Complain(ofn,
             ProgramText(path.string()) +
                 "\nThe name holds characters that this program's character set (ISO 8859-1) does not have.\n"
                 "Use a name without them.",
             caption);
    return FALSE;
  }
  if ((ofn->Flags & OFN_PATHMUSTEXIST) && !fs::is_directory(path.parent_path(), ec)) {
    Complain(ofn, full + "\nPath does not exist.\nCheck the path and try again.", caption);
    return FALSE;
  }
  if ((ofn->Flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(path, ec)) {
    Complain(ofn, full + "\nFile not found.\nCheck the file name and try again.", caption);
    return FALSE;
  }
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
  const std::string name = full.substr(full.rfind('/') + 1);
  if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && fs::exists(path, ec) &&
      !Complain(ofn, name + " already exists.\nDo you want to replace it?", caption, MB_YESNO | MB_ICONEXCLAMATION))
    return FALSE;
  // The extra 1 is for the NUL: 259 characters fit in 260. A longer path is refused here because
  // CopyOut would silently shorten it to a different name.
  if (full.size() + 1 > ofn->nMaxFile) return FALSE;
  CopyOut(full, ofn->lpstrFile, static_cast<int>(ofn->nMaxFile));
  // For "/src/prog.asm" the name starts at 5 and the extension, after its dot, at 10. Without a
  // dot the extension offset points at the closing NUL.
  ofn->nFileOffset = static_cast<WORD>(full.size() - name.size());
  size_t dot = name.rfind('.');
  ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos ? full.size() : ofn->nFileOffset + dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    CopyOut(name, ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
  // Happens only after a successful choice; a failure to change the folder is ignored and the call
  // still returns TRUE.
  if (!(ofn->Flags & OFN_NOCHANGEDIR)) fs::current_path(path.parent_path(), ec);
  return TRUE;
}

// The Find dialog.

const DialogItemTemplate FIND_ITEMS[] = {
    {WC_STATIC, "Fi&nd what:", 0xFFFF, SS_LEFT | WS_VISIBLE, 0, 6, 9, 40, 8},
    {WC_EDIT, "", FINDDLG_FIND_WHAT, ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE, WS_EX_CLIENTEDGE, 48, 7, 128, 12},
    {WC_BUTTON, "Match &case", FINDDLG_MATCH_CASE, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0, 6, 40, 64, 12},
    {WC_BUTTON, "Direction", 0xFFFF, BS_GROUPBOX | WS_VISIBLE, 0, 80, 26, 96, 28},
    {WC_BUTTON, "&Up", FINDDLG_UP, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 86, 38, 38, 12},
    {WC_BUTTON, "&Down", FINDDLG_DOWN, BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 126, 38, 44, 12},
    {WC_BUTTON, "&Find Next", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 182, 5, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 182, 23, 50, 14},
};
const DialogResource FIND_DIALOG{0, "Find",    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 238, 62, nullptr,
                                 0, FIND_ITEMS};

void Report(HWND dlg, LPFINDREPLACE fr, DWORD flags) {
  // Set before sending, since the owner reads the flags from the struct that lParam points to.
  // They stay in the struct and are the starting point for the next report.
  fr->Flags = flags;
  static const UINT message = RegisterWindowMessage(FINDMSGSTRING);
  SendMessage(fr->hwndOwner, message, 0, reinterpret_cast<LPARAM>(fr));
  (void)dlg;
}

INT_PTR CALLBACK FindDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* fr = reinterpret_cast<LPFINDREPLACE>(GetWindowLongPtr(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      fr = reinterpret_cast<LPFINDREPLACE>(lParam);
      // WM_COMMAND returns early until this pointer is stored; later messages get the caller's
      // struct back from here.
      SetWindowLongPtr(dlg, DWLP_USER, lParam);
      SetDlgItemText(dlg, FINDDLG_FIND_WHAT, fr->lpstrFindWhat);
      // Leaves room for the NUL: a buffer of 80 accepts 79 characters.
      SendDlgItemMessage(dlg, FINDDLG_FIND_WHAT, EM_LIMITTEXT, fr->wFindWhatLen > 0 ? fr->wFindWhatLen - 1u : 0u, 0);
      CheckDlgButton(dlg, FINDDLG_MATCH_CASE, (fr->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dlg, (fr->Flags & FR_DOWN) ? FINDDLG_DOWN : FINDDLG_UP, BST_CHECKED);
      // Find Next is enabled only while there is text to find; EN_CHANGE applies the same rule
      // after each edit.
      EnableWindow(GetDlgItem(dlg, IDOK), fr->lpstrFindWhat[0] != '\0');
      if (fr->Flags & FR_HIDEMATCHCASE) ShowWindow(GetDlgItem(dlg, FINDDLG_MATCH_CASE), SW_HIDE);
      if (fr->Flags & FR_HIDEUPDOWN)
        for (int id : {FINDDLG_UP, FINDDLG_DOWN}) ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
      return TRUE;
    case WM_COMMAND:
      if (!fr) return FALSE;
      if (LOWORD(wParam) == FINDDLG_FIND_WHAT && HIWORD(wParam) == EN_CHANGE) {
        EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLength(GetDlgItem(dlg, FINDDLG_FIND_WHAT)) > 0);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemText(dlg, FINDDLG_FIND_WHAT, fr->lpstrFindWhat, fr->wFindWhatLen);
        // Direction and case are cleared and read anew from the controls, while other bits, such
        // as the hide flags, survive. With 0x4009 before and Up chosen without case matching, the
        // result is 0x4008.
        DWORD flags = (fr->Flags & ~(FR_DOWN | FR_MATCHCASE | FR_DIALOGTERM | FR_FINDNEXT)) | FR_FINDNEXT;
        if (IsDlgButtonChecked(dlg, FINDDLG_DOWN)) flags |= FR_DOWN;
        if (IsDlgButtonChecked(dlg, FINDDLG_MATCH_CASE)) flags |= FR_MATCHCASE;
        Report(dlg, fr, flags);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        // FR_FINDNEXT is cleared so the owner doesn't take the closing as another search. The
        // report goes out while the dialog still exists.
        Report(dlg, fr, (fr->Flags & ~FR_FINDNEXT) | FR_DIALOGTERM);
        DestroyWindow(dlg);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

}  // namespace w32

using namespace w32;

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, true); }

// Returns as soon as the dialog is shown, with fr still in use by it: the struct and its text
// buffer must stay valid until FR_DIALOGTERM arrives. A dead owner or a missing or zero-length
// buffer gives null.
HWND FindText(LPFINDREPLACE fr) {
  if (!fr || !IsWindow(fr->hwndOwner) || !fr->lpstrFindWhat || fr->wFindWhatLen == 0) return nullptr;
  HWND dlg =
      CreateDialogFromResource(fr->hInstance, FIND_DIALOG, fr->hwndOwner, FindDlgProc, reinterpret_cast<LPARAM>(fr));
  if (dlg) ShowWindow(dlg, SW_SHOW);
  return dlg;
}

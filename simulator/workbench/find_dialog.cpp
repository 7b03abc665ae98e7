/*
 * Searches a source editor's text and selects the match, with one modeless Find dialog shared by
 * the editors. ShowFindDialog lends the dialog the request and the text buffer held in g; its
 * reports reach OnFindMessage, which keeps the direction and case and runs FindInEditor.
 * FindNextInEditor repeats a search from the same state, with or without the dialog.
 * ResetFindState has to run first, as it registers the message the reports come by.
 */
#include "simulator/workbench/find_dialog.h"

#include <cstring>
#include <string>

#include "simulator/workbench/source_editor.h"

namespace {

struct FindState {
  HWND dialog = nullptr;
  char searchText[SEARCH_TEXT_SIZE] = "";
  bool down = true;
  bool matchCase = false;
  // The dialog keeps a pointer to this while it is open.
  FINDREPLACE request{};
};

FindState g;
UINT g_message = 0;

// Windows-1252 letters fold like ASCII ones: the accented capitals sit 0x20
// below their small letters, all but the multiplication sign.
unsigned char Folded(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// The caller has checked that length characters remain from at; nothing here tests the end of the
// text.
bool MatchesAt(const std::string& text, size_t at, const char* what, size_t length, bool matchCase) {
  for (size_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(text[at + i]);
    const auto b = static_cast<unsigned char>(what[i]);
    if (matchCase ? a != b : Folded(a) != Folded(b)) return false;
  }
  return true;
}

size_t FindDown(const std::string& text, size_t from, const char* what, size_t length, bool matchCase) {
  // Written as a sum because text.size() - length would wrap to a huge number when the sought text
  // is the longer one.
  for (size_t at = from; at + length <= text.size(); ++at)
    if (MatchesAt(text, at, what, length, matchCase)) return at;
  return std::string::npos;
}

// Every position before the given one, nearest first.
size_t FindUp(const std::string& text, size_t before, const char* what, size_t length, bool matchCase) {
  // The test steps down before the body runs, so before = 0 makes no pass. A match may reach into
  // the selection: "aa" in "aaa" with before = 1 is found at 0.
  for (size_t at = before; at-- > 0;)
    if (at + length <= text.size() && MatchesAt(text, at, what, length, matchCase)) return at;
  return std::string::npos;
}

}  // namespace

void ResetFindState() {
  g = FindState{};
  g_message = RegisterWindowMessage(FINDMSGSTRING);
}

UINT GetFindMessage() { return g_message; }

HWND GetFindDialog() { return g.dialog; }

void SetFindDialog(HWND dialog) { g.dialog = dialog; }

void ShowFindDialog(HWND editor) {
  if (g.dialog && IsWindow(g.dialog)) {
    // Only the owner changes: the open dialog works on this same request, so its later reports go
    // to the new editor.
    g.request.hwndOwner = editor;
    ShowWindow(g.dialog, SW_SHOW);
    SetForegroundWindow(g.dialog);
    SetFocus(g.dialog);
    return;
  }
  g.request = FINDREPLACE{};
  g.request.lStructSize = sizeof g.request;
  g.request.hwndOwner = editor;
  g.request.hInstance = GetModuleHandle(nullptr);
  g.request.lpstrFindWhat = g.searchText;
  g.request.wFindWhatLen = SEARCH_TEXT_SIZE;
  g.request.Flags = FR_HIDEWHOLEWORD | (g.down ? FR_DOWN : 0) | (g.matchCase ? FR_MATCHCASE : 0);
  g.dialog = FindText(&g.request);
}

void FindNextInEditor(HWND editor) {
  if (!g.searchText[0]) ShowFindDialog(editor);
  else FindInEditor(editor, g.searchText, g.down, g.matchCase);
}

void FindInEditor(HWND editor, const char* what, bool down, bool matchCase) {
  HWND edit = GetEditorControl(editor);
  const std::string text = EditorText(editor);
  const size_t length = std::strlen(what);
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Down starts at the selection's end and up before its start, so the match selected last is not
  // found again. Empty text would match everywhere and counts as not found.
  const size_t at = length == 0 ? std::string::npos
                    : down      ? FindDown(text, end, what, length, matchCase)
                                : FindUp(text, start, what, length, matchCase);
  if (at == std::string::npos) {
    MessageBox(editor, "The specified text was not found.", "Find", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SendMessage(edit, EM_SETSEL, at, static_cast<LPARAM>(at + length));
  SendMessage(edit, EM_SCROLLCARET, 0, 0);
}

void OnFindMessage(HWND editor, const FINDREPLACE* request) {
  // The dialog is closing by itself, so its handle is only forgotten, not destroyed.
  if (request->Flags & FR_DIALOGTERM) {
    g.dialog = nullptr;
    return;
  }
  if (!(request->Flags & FR_FINDNEXT)) return;
  g.matchCase = (request->Flags & FR_MATCHCASE) != 0;
  g.down = (request->Flags & FR_DOWN) != 0;
  FindInEditor(editor, g.searchText, g.down, g.matchCase);
}

void ForgetFindDialogOf(HWND editor) {
  if (!g.dialog || g.request.hwndOwner != editor) return;
  HWND dialog = g.dialog;
  // Cleared before the window is destroyed, so code that runs during the destruction finds no
  // dialog.
  g.dialog = nullptr;
  g.request.hwndOwner = nullptr;
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

/*
 * Keeps one record per live editor window and runs menu commands, window messages and file
 * operations through it. WM_CREATE adds the record and WM_DESTROY erases it; in between it is
 * looked up by window handle, and a handle without a record counts as no editor. The text itself
 * lives in the edit control: EN_CHANGE marks the record modified, and a load or a successful save
 * clears the mark. RegisterEditorClass has to run before NewSourceWindow can make anything.
 */
#include "simulator/workbench/source_editor.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/win32/commdlg.h"
#include "platform/win32/files.h"
#include "simulator/core/cpu.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/file_failure.h"
#include "simulator/workbench/find_dialog.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/tool_window.h"

namespace {

constexpr DWORD EDITOR_STYLE = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
// ES_NOHIDESEL keeps the selection visible while another window, such as the Find dialog, has the
// focus.
constexpr DWORD EDIT_STYLE =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_NOHIDESEL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
constexpr int EDIT_WIDTH = 520;
constexpr int EDIT_HEIGHT = 263;
// A horizontal dialog unit is a quarter of the average character width, so 16 units put a tab stop
// every four characters.
constexpr int TAB_STOP_DIALOG_UNITS = 16;
// The filter list must end with two NULs; the second is the string literal's own terminator.
constexpr char SOURCE_FILTER[] = "Assembly Source Files (*.asm)\0*.asm\0";

struct EditorState {
  bool registered = false;
  // Held by pointer so that a record keeps its address when the vector grows or other editors are
  // erased.
  std::vector<std::unique_ptr<EditorRecord>> editors;
  int untitledCount = 0;  // never reset, so no two untitled editors share a name
};

EditorState g;

HINSTANCE Instance() { return GetModuleHandle(nullptr); }

// Gives null for a null handle too, since each record holds a real window; OpenSourceFile relies
// on this when no window could be made.
EditorRecord* RecordOf(HWND editor) {
  for (const auto& record : g.editors)
    if (record->window == editor) return record.get();
  return nullptr;
}

std::string FileTitle(const std::string& path) { return std::filesystem::path(path).filename().string(); }

enum class FileDialog { OPEN, SAVE, SAVE_COPY };

// An empty result means that no file was chosen, whether the user cancelled or the dialog itself
// failed.
std::string AskFileName(HWND owner, FileDialog kind) {
  std::vector<char> path(SOURCE_PATH_BUFFER_SIZE, '\0');
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = SOURCE_FILTER;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = SOURCE_PATH_BUFFER_SIZE;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (kind == FileDialog::OPEN) {
    ofn.Flags |= OFN_FILEMUSTEXIST;
    return GetOpenFileName(&ofn) ? path.data() : "";
  }
  ofn.Flags |= OFN_OVERWRITEPROMPT;
  // Only a plain save adds "asm" to a name typed without an extension; a copy keeps the name as
  // typed.
  if (kind == FileDialog::SAVE) ofn.lpstrDefExt = "asm";
  return GetSaveFileName(&ofn) ? path.data() : "";
}

void Complain(HWND owner, const std::string& text) {
  MessageBox(owner, text.c_str(), "TAVRIN", MB_OK | MB_ICONEXCLAMATION);
}

// A failed write leaves the file on disk as it was, and says why.
bool WriteEditorText(HWND editor, const std::string& path) {
  int error = 0;
  if (WriteWholeFile(path.c_str(), EditorText(editor), &error)) return true;
  Complain(editor, FileFailureText(path, "could not be saved", error));
  return false;
}

void OnCreate(HWND hwnd) {
  auto record = std::make_unique<EditorRecord>();
  record->window = hwnd;
  char title[32];
  std::snprintf(title, sizeof title, "Unitled%02d.asm", ++g.untitledCount);
  record->title = title;
  EditorRecord* r = record.get();
  // The record is listed before the caption is set, because UpdateEditorCaption finds it by
  // handle. The raw pointer stays good after the move: the vector now owns the same object.
  g.editors.push_back(std::move(record));
  UpdateEditorCaption(hwnd);
  r->edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", EDIT_STYLE, 0, 0, EDIT_WIDTH, EDIT_HEIGHT, hwnd, nullptr,
                           Instance(), nullptr);
  SendMessage(r->edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
  SendMessage(r->edit, EM_SETLIMITTEXT, EDITOR_TEXT_LIMIT, 0);
  int tabStop = TAB_STOP_DIALOG_UNITS;
  SendMessage(r->edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
  UpdateMenuState(GetFrameWindow());
}

void OnDestroy(HWND hwnd) {
  ForgetFindDialogOf(hwnd);
  // Erased before the menu update, so that a count of the editors or a search for the active one
  // no longer includes this window.
  std::erase_if(g.editors, [hwnd](const auto& record) { return record->window == hwnd; });
  UpdateMenuState(GetFrameWindow());
}

void OnTextChanged(EditorRecord* r) {
  r->modified = 1;
  UpdateEditorCaption(r->window);
  UpdateMenuState(GetFrameWindow());
}

}  // namespace

std::string ChooseSourceFile(HWND owner) { return AskFileName(owner, FileDialog::OPEN); }

// Drops all records, so it belongs at startup, before any editor exists.
void RegisterEditorClass() {
  RegisterToolWindowClass(EDITOR_CLASS_NAME, EditorWndProc);
  ResetFindState();
  g.editors.clear();
  g.registered = true;
}

void UnregisterEditorClass() {
  UnregisterClass(EDITOR_CLASS_NAME, Instance());
  // From here on NewSourceWindow returns null and MayClose refuses every editor.
  g.registered = false;
}

HWND NewSourceWindow() {
  if (!g.registered) return nullptr;
  HWND editor = CreateMDIWindow(EDITOR_CLASS_NAME, EDITOR_CAPTION_PREFIX, EDITOR_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                EDITOR_WIDTH, EDITOR_HEIGHT, GetMdiClient(), Instance(), 0);
  // Matches the editors already open during a run; EnableEditors makes them all writable again.
  if (editor && CpuIsRunning()) DisableEditor(editor);
  return editor;
}

HWND OpenSourceFile() {
  const std::string path = ChooseSourceFile(GetFrameWindow());
  if (path.empty()) return nullptr;
  // No more is read than an editor holds: a larger file would cost its whole
  // size in time and memory only to be refused. A file the editor takes in
  // must fit with its line ends as the editor keeps them, or it could be
  // neither typed into nor, once saved, opened again.
  std::string contents;
  BoundedRead read = ReadWholeFile(path.c_str(), EDITOR_TEXT_LIMIT, &contents);
  // Line ends can push a file over the limit of 1,048,576. One of 1,048,000 bytes with 1,000 bare
  // LFs needs 1,049,000 once each becomes CRLF, and is refused although the read succeeded.
  if (read == BoundedRead::READ && MultiLineEditFit(contents, EDITOR_TEXT_LIMIT) < contents.size())
    read = BoundedRead::TOO_LARGE;
  switch (read) {
    case BoundedRead::READ: break;
    case BoundedRead::FAILED: Complain(GetFrameWindow(), "\"" + path + "\" could not be read."); return nullptr;
    case BoundedRead::TOO_LARGE:
      Complain(GetFrameWindow(), "\"" + path + "\" was not opened: it is larger than the " +
                                     std::to_string(EDITOR_TEXT_LIMIT) + " characters an editor can hold.");
      return nullptr;
    case BoundedRead::NO_MEMORY:
      Complain(GetFrameWindow(), "\"" + path + "\" was not opened: there is not enough memory to hold it.");
      return nullptr;
  }
  // The edit control's text ends at a NUL, so a save would cut the file there.
  if (const size_t nul = contents.find('\0'); nul != std::string::npos) {
    Complain(GetFrameWindow(), "\"" + path + "\" was not opened: it holds a NUL byte (at offset " +
                                   std::to_string(nul) + "), which the editor cannot keep.");
    return nullptr;
  }
  HWND editor = NewSourceWindow();
  // WM_CREATE has already run inside NewSourceWindow, so the record and its edit control exist by
  // now.
  EditorRecord* r = RecordOf(editor);
  if (!r) return nullptr;
  r->title = FileTitle(path);
  r->path = path;
  // An editor that could not take the text (memory ran out, and the reason
  // was shown) must not stand for the file: saving it would empty the file.
  if (!SetWindowText(r->edit, contents.c_str())) {
    SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
    return nullptr;
  }
  // Cleared after the text is set, so that a change notice raised by the loading cannot leave a
  // fresh editor marked as modified.
  r->modified = 0;
  r->hasPath = 1;
  UpdateEditorCaption(editor);
  return editor;
}

bool SaveSourceFile(HWND editor) {
  EditorRecord* r = RecordOf(editor);
  if (!r) return false;
  const std::string path = r->hasPath ? r->path : AskFileName(GetFrameWindow(), FileDialog::SAVE);
  // The record changes only after the write has succeeded. A first save that fails therefore
  // leaves the editor without a path, and the next attempt asks for a name again.
  if (path.empty() || !WriteEditorText(editor, path)) return false;
  r->hasPath = 1;
  r->path = path;
  r->title = FileTitle(path);
  r->modified = 0;
  UpdateEditorCaption(editor);
  return true;
}

void SaveSourceFileAs(HWND editor) {
  if (!RecordOf(editor)) return;
  const std::string path = AskFileName(GetFrameWindow(), FileDialog::SAVE_COPY);
  if (!path.empty()) WriteEditorText(editor, path);
}

namespace {

// A changed editor asks first; false when the user keeps it (Cancel, or a
// save that did not happen).
bool MayClose(HWND editor) {
  EditorRecord* r = RecordOf(editor);
  if (!g.registered || !r) return false;
  if (!r->modified) return true;
  const std::string question = "\"" + r->title + "\" has changed. Do you wish to save changes?";
  const int answer = MessageBox(editor, question.c_str(), "TAVRIN", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) return false;
  // No closes without saving; Yes closes only if the save went through, so cancelling the file
  // dialog also keeps the editor open.
  return answer != IDYES || SaveSourceFile(editor);
}

}  // namespace

int CloseSourceWindow(HWND editor) {
  if (!MayClose(editor)) return 0;
  // SendMessage returns only after the window is destroyed, and OnDestroy has erased the record by
  // then.
  SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(editor), 0);
  return 1;
}

int CloseAllSourceWindows() {
  // Each successful close removes the front record, which is what ends the loop. The list is read
  // anew each time because closing changes it, so no iterator may be held across the call.
  while (!g.editors.empty())
    if (!CloseSourceWindow(g.editors.front()->window)) return 0;
  return 1;
}

void ActiveEditorCommand(WORD command) {
  HWND editor = GetActiveEditor();
  if (!editor) return;
  HWND edit = GetEditorControl(editor);
  switch (command) {
    case CMD_SAVE_SOURCE: SaveSourceFile(editor); break;
    case CMD_SAVE_SOURCE_AS: SaveSourceFileAs(editor); break;
    case CMD_CLOSE_SOURCE: CloseSourceWindow(editor); break;
    case CMD_EDIT_UNDO: SendMessage(edit, EM_UNDO, 0, 0); break;
    case CMD_EDIT_CUT: SendMessage(edit, WM_CUT, 0, 0); break;
    case CMD_EDIT_COPY: SendMessage(edit, WM_COPY, 0, 0); break;
    case CMD_EDIT_PASTE: SendMessage(edit, WM_PASTE, 0, 0); break;
    case CMD_EDIT_DELETE: SendMessage(edit, WM_CLEAR, 0, 0); break;
    // A range from 0 to -1 selects the whole text.
    case CMD_SELECT_ALL: SendMessage(edit, EM_SETSEL, 0, -1); break;
    case CMD_FIND: ShowFindDialog(editor); break;
    case CMD_FIND_NEXT: FindNextInEditor(editor); break;
    default: break;
  }
}

bool IsEditorWindow(HWND window) {
  char name[32] = "";
  // A class name too long for the buffer is cut to 31 characters and so cannot match the 13 of
  // EDITOR_CLASS_NAME.
  return GetClassName(window, name, sizeof name) > 0 && std::string(name) == EDITOR_CLASS_NAME;
}

HWND GetActiveEditor() {
  HWND client = GetMdiClient();
  if (!client) return nullptr;
  HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  // A dying editor is still active while it is destroyed.
  return active && IsEditorWindow(active) && RecordOf(active) ? active : nullptr;
}

bool IsEditorModified(HWND editor) {
  const EditorRecord* r = RecordOf(editor);
  return r && r->modified;
}

HWND GetEditorControl(HWND editor) {
  const EditorRecord* r = RecordOf(editor);
  return r ? r->edit : nullptr;
}

std::string EditorText(HWND editor) {
  HWND edit = GetEditorControl(editor);
  // The extra character is room for the NUL that GetWindowText writes. A text of 5 characters gets
  // a buffer of 6, and the returned count of 5 then trims it.
  std::string text(static_cast<size_t>(GetWindowTextLength(edit)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

void DisableEditor(HWND editor) { EnableWindow(GetEditorControl(editor), FALSE); }

void EnableEditors() {
  for (const auto& record : g.editors) EnableWindow(record->edit, TRUE);
}

void UpdateUndoMenuItem(HWND editor, HMENU menu) {
  // Asked of the edit control each time, since it keeps the undo state itself.
  const bool canUndo = SendMessage(GetEditorControl(editor), EM_CANUNDO, 0, 0) != 0;
  EnableMenuItem(menu, CMD_EDIT_UNDO, canUndo ? MF_ENABLED : MF_GRAYED);
}

void UpdateEditorCaption(HWND editor) {
  const EditorRecord* r = RecordOf(editor);
  if (!r) return;
  // A modified "prog.asm" reads "Assembly Editor - prog.asm *"; the mark goes when the flag is
  // cleared and the caption updated.
  const std::string caption = EDITOR_CAPTION_PREFIX + r->title + (r->modified ? " *" : "");
  SetWindowText(editor, caption.c_str());
}

int GetEditorCount() { return static_cast<int>(g.editors.size()); }

const EditorRecord* GetEditorRecord(int n) {
  return n >= 0 && n < GetEditorCount() ? g.editors[static_cast<size_t>(n)].get() : nullptr;
}

LRESULT CALLBACK EditorWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message number comes from a call at run time, so it cannot be a case label in the switch
  // below.
  if (msg == GetFindMessage()) {
    OnFindMessage(hwnd, reinterpret_cast<const FINDREPLACE*>(lParam));
    return 0;
  }
  // Null for messages that arrive before WM_CREATE has listed the record or after WM_DESTROY has
  // erased it, hence the checks below.
  EditorRecord* r = RecordOf(hwnd);
  switch (msg) {
    case WM_CREATE: OnCreate(hwnd); return 0;
    case WM_SIZE:
      if (r) MoveWindow(r->edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      // The default procedure must see WM_SIZE as well, because MDI does its own work for
      // maximised children there.
      return DefMDIChildProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      // The frame of the editor takes no typing itself, so the focus is passed on to the edit
      // control.
      if (r) SetFocus(r->edit);
      UpdateMenuState(GetFrameWindow());
      return 0;
    // The editor asks while it is still the one in front; only once it goes
    // does the next child take its place.
    case WM_CLOSE:
      if (MayClose(hwnd)) {
        SendMessage(GetMdiClient(), WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0);
        SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      }
      return 0;
    case WM_COMMAND:
      // The sender is compared as well, so a notice from any other control does not mark the text
      // as changed.
      if (r && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == r->edit) OnTextChanged(r);
      return 0;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}

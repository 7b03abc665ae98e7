#pragma once
// The assembly source editors: MDI children, each a multi-line edit control
// over the whole window, created empty or from an ".asm" file, saved,
// searched, and closed with a question when they hold unsaved changes.

#include <string>

#include "platform/win32/win32.h"

constexpr const char* EDITOR_CLASS_NAME = "TAVRIN_EDITOR";
constexpr const char* EDITOR_CAPTION_PREFIX = "Assembly Editor - ";
constexpr int EDITOR_WIDTH = 526;
constexpr int EDITOR_HEIGHT = 288;
constexpr int EDITOR_TEXT_LIMIT = 0x100000;
// Far beyond any path the system accepts, so a chosen file always fits.
constexpr DWORD SOURCE_PATH_BUFFER_SIZE = 32768;

// One per editor window, owned by it, listed in creation order.
struct EditorRecord {
  HWND window = nullptr;
  HWND edit = nullptr;
  int32_t hasPath = 0;
  int32_t modified = 0;
  std::string title;  // file name without folder, or the untitled name
  std::string path;   // full path; empty until loaded from or saved to a file
};

// Also resets the Find dialog's state.
void RegisterEditorClass();
void UnregisterEditorClass();

HWND NewSourceWindow();
// Open dialog, then a new editor holding the file; none when cancelled, or
// when the file cannot be read or holds a NUL byte (which is said in a
// message box).
HWND OpenSourceFile();
// True once the text is on disk. Without a path the save dialog asks for
// one first; its cancel, or a failed write, returns false and leaves the
// editor modified.
bool SaveSourceFile(HWND editor);
// Writes a copy; the editor keeps its own title, path and modified flag.
void SaveSourceFileAs(HWND editor);
// 1 closed, 0 cancelled (also when the save asked for does not happen).
int CloseSourceWindow(HWND editor);
// 1 when every editor closed, 0 at the first that did not.
int CloseAllSourceWindows();

// The open dialog for an ".asm" file; empty when cancelled.
std::string ChooseSourceFile(HWND owner);

// The editing commands of the menu, acting on the active editor only.
void ActiveEditorCommand(WORD command);

bool IsEditorWindow(HWND window);
// The active MDI child when it is a live editor, else null.
HWND GetActiveEditor();
bool IsEditorModified(HWND editor);
HWND GetEditorControl(HWND editor);
// The whole text, with CRLF line ends, as it is written to disk.
std::string EditorText(HWND editor);
void DisableEditor(HWND editor);
// After a run: editors created while it ran were disabled.
void EnableEditors();
void UpdateUndoMenuItem(HWND editor, HMENU menu);
void UpdateEditorCaption(HWND editor);

int GetEditorCount();
// The n-th editor in creation order, or null.
const EditorRecord* GetEditorRecord(int n);

LRESULT CALLBACK EditorWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

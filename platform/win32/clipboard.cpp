// The clipboard as a program reads it: its text in the code page, while
// the clipboard is open. A paste of the window system's selection (the
// middle button's) reads that selection in the clipboard's place, so that
// a window's own WM_PASTE takes it as it takes any paste.
#include "platform/win32/internal.h"
#include "platform/win32/kernel.h"

#include <QApplication>
#include <QClipboard>

#include <string>

namespace w32 {

namespace {

struct ClipboardState {
  bool open = false;
  // What GetClipboardData handed out, kept until the clipboard is closed.
  std::string text;
  QClipboard::Mode pasting = QClipboard::Clipboard;
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

}  // namespace

QString PasteText() { return QApplication::clipboard()->text(Clip().pasting); }

void PasteSelection(HWND hwnd) {
  struct SelectionScope {
    SelectionScope() { Clip().pasting = QClipboard::Selection; }
    ~SelectionScope() { Clip().pasting = QClipboard::Clipboard; }
  } scope;
  SendMessage(hwnd, WM_PASTE, 0, 0);
}

}  // namespace w32

using namespace w32;

BOOL OpenClipboard(HWND) {
  if (Clip().open || !EnsureQt()) return FALSE;
  Clip().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& c = Clip();
  if (!c.open) return FALSE;
  c.open = false;
  c.text.clear();
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  auto& c = Clip();
  if (!c.open || format != CF_TEXT) return nullptr;
  const QString text = PasteText();
  if (text.isEmpty()) return nullptr;
  c.text = ToAnsi(text);
  return c.text.data();
}

// The clipboard's text is the only memory the layer hands out this way.
LPVOID GlobalLock(HANDLE memory) { return memory; }
BOOL GlobalUnlock(HANDLE) { return FALSE; }

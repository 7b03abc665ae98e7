#pragma once
// Seams for tests of programs written on the layer. Production code never
// calls these.

#include "platform/win32/types.h"

#include <QImage>

class QWidget;

#include <functional>
#include <string>
#include <vector>

// Destroys every window that is left and lets Qt delete their widgets.
void Win32DestroyAllWindows();

// The client area of a window as it paints now.
QImage Win32GrabClient(HWND hwnd);

// The Qt widget that shows a window, its frame included.
QWidget* Win32WidgetOf(HWND hwnd);

// Modal windows: a test installs a responder that is called as each one
// opens, and reads the log of every one shown.
enum class ModalKind { DIALOG, MESSAGE_BOX, OPEN_FILE, SAVE_FILE };

struct ModalRecord {
  ModalKind kind;
  HWND window;  // a dialog's window; nullptr for the others
  std::string caption;
  std::string text;  // a message box's text; a file dialog's filter
  UINT flags;        // a message box's buttons and icon
  // Filled by the responder: a message box's answer (IDOK...), a file
  // dialog's chosen path (empty: cancelled). A dialog's responder acts on
  // the dialog through the layer's calls and ends it.
  int answer;
  std::string fileName;
};

using ModalResponder = std::function<void(ModalRecord&)>;

void Win32SetModalResponder(ModalResponder responder);
const std::vector<ModalRecord>& Win32ModalLog();
void Win32ClearModalLog();

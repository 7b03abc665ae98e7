// The log of modal windows and the responder a test installs; Qt's own
// modal dialogs run over our windows.
#include "platform/win32/internal.h"

#include "platform/application/modal_window.h"

#include <QDialog>

namespace w32 {

namespace {

struct Modal {
  ModalResponder responder;
  std::vector<ModalRecord> log;
};

Modal& Mo() {
  static Modal m;
  return m;
}

}  // namespace

// Logs the record before anyone answers, so nested modals get later indexes; false means the
// caller must show a real dialog.
bool OpenModal(ModalRecord& record, size_t* index) {
  auto& m = Mo();
  *index = m.log.size();
  m.log.push_back(record);
  if (!m.responder) return false;
  // The copy keeps the running function alive if the responder installs another one.
  ModalResponder responder = m.responder;
  responder(record);
  return true;
}

void CloseModal(size_t index, int answer, const std::string& fileName) {
  auto& log = Mo().log;
  // The log may have been cleared while the modal was open; an index past its end is ignored.
  if (index >= log.size()) return;
  log[index].answer = answer;
  log[index].fileName = fileName;
}

int ExecOver(QDialog& dialog, QWidget* owner) {
  // The owner may be destroyed while the dialog runs; the pointer then reads null and activation
  // is skipped.
  QPointer<QWidget> kept(owner);
  int result;
  {
    const ModalWindowKeeper keeper(&dialog);
    // Holds the dispatch depth above zero, so FlushDeletes frees no widgets until the dialog has
    // returned.
    DispatchScope scope;
    result = dialog.exec();
  }
  if (kept && kept->isVisible()) kept->activateWindow();
  return result;
}

}  // namespace w32

void Win32SetModalResponder(ModalResponder responder) { w32::Mo().responder = std::move(responder); }
const std::vector<ModalRecord>& Win32ModalLog() { return w32::Mo().log; }
void Win32ClearModalLog() { w32::Mo().log.clear(); }

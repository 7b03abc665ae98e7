/*
 * Keeps a log of modal windows and lets a responder act on each one from inside its event loop.
 * ModalOpened appends a record and queues the responder on a zero timer; the responder gets a
 * TModalWindow, whose methods drive the Qt dialog as a user would; ModalClosed then fills in the
 * outcome under the index ModalOpened returned. The log and the responder are process-wide state.
 */
#include "platform/vcl/modal_seam.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/layer_p.h"
#include "platform/vcl/modal_seam_p.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QVariant>

namespace {

TModalResponder& Responder() {
  static TModalResponder responder;
  return responder;
}

std::vector<TModalRecord>& Log() {
  static std::vector<TModalRecord> log;
  return log;
}

}  // namespace

void SetModalResponder(TModalResponder Responder_) { Responder() = std::move(Responder_); }
const std::vector<TModalRecord>& ModalLog() { return Log(); }
void ClearModalLog() { Log().clear(); }

// The zero timer fires only once events are processed, so the caller can enter the window's loop
// after this returns. Window is also the timer's context: if it is destroyed first, the call is
// dropped and the captured pointer is not used.
std::size_t ModalOpened(TModalRecord Record, QWidget* Window, TForm* Form) {
  Log().push_back(Record);
  if (Responder()) {
    QTimer::singleShot(0, Window, [Record = std::move(Record), Window, Form] {
      // A window closed before its loop turned needs no answer.
      if (!Window->isVisible()) return;
      RunGuarded(Form, [&] {
        TModalWindow w(Record, Window, Form);
        // The copy also keeps the function alive if the responder calls SetModalResponder while it
        // is running.
        TModalResponder responder = Responder();  // may be replaced meanwhile
        responder(w);
      });
    });
  }
  // The responder is only queued at this point, so the last entry is still the one pushed above.
  return Log().size() - 1;
}

void ModalClosed(std::size_t Index, int Result, std::string_view FileName) {
  if (Index >= Log().size()) return;  // the log was cleared meanwhile
  Log()[Index].Result = Result;
  Log()[Index].FileName = FileName;
}

// Buttons are matched by the number in their "vclId" property, not by their text. The click goes
// through the button's normal signals, and an Id that no button carries throws.
void TModalWindow::Answer(int Id) {
  auto* box = qobject_cast<QMessageBox*>(window_);
  if (!box) throw Exception("Answer: la ventana no es un cuadro de mensaje");
  for (QAbstractButton* b : box->buttons()) {
    if (b->property("vclId").toInt() == Id) {
      b->click();
      return;
    }
  }
  throw Exception("Answer: el cuadro de mensaje no tiene ese bot\xF3n");
}

// The path is read as UTF-8, unlike captions, which are Windows-1252. QFileDialog makes done
// protected, hence the cast to QDialog; the call is virtual and still reaches the file dialog's
// own version.
void TModalWindow::ChooseFile(std::string_view FileName) {
  auto* dialog = qobject_cast<QFileDialog*>(window_);
  if (!dialog) throw Exception("ChooseFile: la ventana no es un di\xE1logo de archivos");
  dialog->selectFile(QString::fromStdString(std::string(FileName)));
  static_cast<QDialog*>(dialog)->done(QDialog::Accepted);  // as typed, unchecked
}

void TModalWindow::DoubleClickFile(std::string_view FileName) {
  auto* dialog = qobject_cast<QFileDialog*>(window_);
  // "listView" is the object name inside Qt's own file dialog. Any missing link in this chain
  // leaves model null and ends in the one exception below.
  auto* list = dialog ? dialog->findChild<QListView*>("listView") : nullptr;
  auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
  if (!model) throw Exception("DoubleClickFile: la ventana no es un di\xE1logo de archivos");
  const QFileInfo file(QString::fromStdString(std::string(FileName)));
  dialog->setDirectory(file.absolutePath());
  // The folder is read and sorted in the background: wait until the file
  // shows where it is clicked.
  QRect place;
  // Events are processed between looks, for up to 20 ms at a time, because the model needs them to
  // deliver its results; after ten seconds without the file the wait throws.
  for (const QDeadlineTimer deadline(10000);; QCoreApplication::processEvents(QEventLoop::AllEvents, 20)) {
    if (deadline.hasExpired()) throw Exception("DoubleClickFile: el archivo no aparece en la lista");
    const QModelIndex index = model->index(file.absoluteFilePath());
    place = index.isValid() ? list->visualRect(index) : QRect();
    // Having a rectangle is not enough: the hit test must also return this same index, or the
    // click would land on another entry or on empty space.
    if (!place.isEmpty() && list->indexAt(place.center()) == index) break;
  }
  // A double click is two clicks, the second one doubled.
  const QPointF at = place.center();
  const QPointF global = list->viewport()->mapToGlobal(at);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    // On a release the left button is the one that changed, but it no longer counts among the
    // buttons held down.
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
  }
}

void TModalWindow::ChooseFont(const TFont& Font) {
  auto* dialog = qobject_cast<QFontDialog*>(window_);
  if (!dialog) throw Exception("ChooseFont: la ventana no es un di\xE1logo de fuentes");
  dialog->setCurrentFont(ToNamedQFont(Font));
  dialog->accept();
}

// A window that is not a QDialog is left as it is, without an exception.
void TModalWindow::Accept() {
  if (auto* dialog = qobject_cast<QDialog*>(window_)) dialog->accept();
}

// The order matters: a form closes through its own Close, and a message box with an escape button
// set reports that button as clicked. A box without one falls through to reject, like the other
// dialogs.
void TModalWindow::Cancel() {
  if (form_) {
    form_->Close();
  } else if (auto* box = qobject_cast<QMessageBox*>(window_); box && box->escapeButton()) {
    box->escapeButton()->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(window_)) {
    dialog->reject();
  }
}

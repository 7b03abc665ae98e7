/*
 * Runs forms, message boxes and the program's life on Qt event loops. Start runs the start-up code
 * through Dispatch, Run then holds the main loop, and a modal Show nests a loop of its own. End
 * throws EndProgram, which unwinds the handler as far as Dispatch; EndNow then hides the forms and
 * quits the loops. A modal Show whose loop was quit that way throws EndProgram again, so the code
 * that opened the form stops too. The form list, the ended flag and the front form are shared by
 * all of this and belong to the GUI thread.
 */
#include "platform/vbrt/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <new>

#include "platform/application/guarded_application.h"
#include "platform/application/modal_window.h"
#include "platform/spanish/spanish.h"
#include "platform/style/focus_mark_style.h"
#include "platform/vbrt/controls.h"
#include "platform/vbrt/errors.h"

namespace vbrt {

namespace {

// Not derived from std::exception, so a handler that catches std::exception for its own errors
// still lets End through.
struct EndProgram {};

std::vector<Form*> all_forms;
bool program_ended = false;
// Set only while Run turns its loop; null during start-up, when EndNow has no main loop to quit.
QEventLoop* main_loop = nullptr;
ModalResponder modal_responder;
std::vector<ModalRecord> modal_log;
// The form the program last asked to have in front (Show or SetFocus).
Form* front_form = nullptr;

// Liberation Sans has Arial's widths, the closest of the free fonts to the
// one the forms were laid out for.
QFont GuiFont() { return QFont("Liberation Sans", 8); }

QPalette ClassicPalette() {
  QPalette p;
  const QColor face(0xC0, 0xC0, 0xC0);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, face);
    p.setColor(group, QPalette::Button, face);
    p.setColor(group, QPalette::Base, Qt::white);
    p.setColor(group, QPalette::WindowText, Qt::black);
    p.setColor(group, QPalette::Text, Qt::black);
    p.setColor(group, QPalette::ButtonText, Qt::black);
  }
  // Must follow the loop above, which sets these roles to black for the disabled group too.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  return p;
}

// Hands a modal window that has just opened to the test responder, then closes
// it if the responder left it open.
void OfferToResponder(const ModalRecord& record, QWidget& window, Form* form, const std::function<bool()>& stillOpen,
                      const std::function<void()>& close) {
  modal_log.push_back(record);
  if (!modal_responder) return;
  // The timer fires once the caller's modal loop turns, when the window is up. The window is also
  // the timer's context, so nothing runs if it is destroyed first.
  QTimer::singleShot(0, &window, [record, &window, form, stillOpen, close] {
    // A copy, so that the responder may install another one while it runs.
    ModalResponder responder = modal_responder;
    Dispatch([&] { responder(record, window, form); });
    if (stillOpen()) close();
  });
}

void ReportError(int32_t number, const char* description) {
  MsgBox(QString::fromUtf8("Error '%1' en tiempo de ejecución:\n\n%2").arg(number).arg(QString::fromUtf8(description)),
         vbCritical, QCoreApplication::applicationName());
}

}  // namespace

// The window of a form: closing it unloads the form, Escape presses the
// cancel button, Enter the default one.
//
// A window manager maps windows in its own time and activates each as it maps
// it, so forms shown together could end in the order of their mapping. When a
// form's window first appears, the form the program asked for last is brought
// in front again.
class FormWindow : public QDialog {
 public:
  explicit FormWindow(Form& form) : form_(form) {}
  QPushButton* cancel = nullptr;

  // Called before show(), so that the first expose is not missed. create() makes the native
  // window; without it windowHandle() would be null. Installing the filter again at a later Show
  // does not double it.
  void AwaitMapping() {
    create();
    windowHandle()->installEventFilter(this);
    awaiting_map_ = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (awaiting_map_ && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
      // Cleared first, so one Show brings the front form forward at most once; later exposes
      // change nothing.
      awaiting_map_ = false;
      if (front_form && &front_form->Window() != this && front_form->Visible()) {
        front_form->Window().raise();
        front_form->Window().activateWindow();
      }
    }
    return QDialog::eventFilter(watched, event);
  }

  void closeEvent(QCloseEvent* event) override {
    // Refused to Qt, because Unload hides the window itself and also keeps loaded_, the modal loop
    // and the end of the program in step.
    event->ignore();
    Dispatch([this] { Unload(form_); });
  }
  // QDialog calls this for Escape. The base version is not called, so a form without a cancel
  // button stays open.
  void reject() override {
    if (cancel) cancel->click();
  }

 private:
  Form& form_;
  bool awaiting_map_ = false;
};

// Sets the flag before it quits any loop, as Show tests it on the way out. It clears loaded_
// directly, since Unload would come back here with the last form. Forms are hidden, not destroyed,
// so a later Start can load them again.
void EndNow() {
  program_ended = true;
  for (Form* f : all_forms) {
    f->loaded_ = false;
    f->window_->hide();
    if (f->modal_loop_) f->modal_loop_->quit();
  }
  if (main_loop) main_loop->quit();
}

Form::Form(const QString& caption, int widthTwips, int heightTwips, BorderStyle border)
    : window_(std::make_unique<FormWindow>(*this)) {
  // CustomizeWindowHint turns off Qt's default title bar hints, leaving just those named here.
  Qt::WindowFlags flags =
      Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
  if (border == BorderStyle::Sizable) {
    flags |= Qt::WindowMinMaxButtonsHint;
    window_->resize(widthTwips / TWIPS_PER_PIXEL, heightTwips / TWIPS_PER_PIXEL);
  } else {
    // 4500 twips make 4500 / 15 = 300 pixels; a remainder is dropped.
    window_->setFixedSize(widthTwips / TWIPS_PER_PIXEL, heightTwips / TWIPS_PER_PIXEL);
  }
  window_->setWindowFlags(flags);
  window_->setWindowTitle(caption);
  window_->setPalette(ClassicPalette());
  window_->setAutoFillBackground(true);
  window_->setFont(GuiFont());
  all_forms.push_back(this);
}

Form::~Form() {
  // The expose filter of another window follows this pointer, so it must not outlive the form.
  if (front_form == this) front_form = nullptr;
  all_forms.erase(std::find(all_forms.begin(), all_forms.end(), this));
}

QWidget& Form::Window() { return *window_; }

void Form::SetCancelButton(QPushButton* button) { window_->cancel = button; }

bool Form::Visible() const { return loaded_ && window_->isVisible(); }

// Qt hides a visible window when its flags change, so this belongs before Show.
void Form::SetShowInTaskbar(bool show) { window_->setWindowFlag(Qt::Tool, !show); }

void Form::Show(int modal) {
  if (!loaded_) Load(*this);
  // Form_Load may have unloaded the form again, which leaves nothing to show.
  if (!loaded_) return;
  if (centred_) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = window_->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window_->move(frame.topLeft());
    }
  }
  window_->setWindowModality(modal == vbModal ? Qt::ApplicationModal : Qt::NonModal);
  front_form = this;
  // A window already on screen has no first expose to wait for and is raised at once.
  if (window_->isVisible()) {
    window_->raise();
  } else {
    window_->AwaitMapping();
  }
  window_->show();
  window_->activateWindow();
  if (modal != vbModal) return;
  const ModalWindowKeeper keeper(window_.get());
  QEventLoop loop;
  // Through this pointer Hide, Unload and EndNow make the waiting Show return.
  modal_loop_ = &loop;
  OfferToResponder(
      {window_->windowTitle(), {}, 0, true}, *window_, this, [this] { return Visible(); }, [this] { Unload(*this); });
  // If the form has gone already, nothing would be left to quit the loop.
  if (Visible() && !program_ended) loop.exec();
  modal_loop_ = nullptr;
  // Hide and EndNow both quit the loop; only the flag tells them apart.
  if (program_ended) throw EndProgram{};
}

void Form::SetFocus() {
  if (!Visible()) return;
  front_form = this;
  window_->raise();
  window_->activateWindow();
}

// The form stays loaded: its contents survive, and the next Show does not run Form_Load again.
void Form::Hide() {
  if (front_form == this) front_form = nullptr;
  window_->hide();
  if (modal_loop_) modal_loop_->quit();
}

void Load(Form& form) {
  if (form.loaded_) return;
  // Set before Form_Load, so that a Show made from there does not load the form a second time. The
  // controls are reset first, or they would wipe out what Form_Load puts in them.
  form.loaded_ = true;
  for (Control* c : form.controls_) c->Reset();
  form.Form_Load();
}

void Unload(Form& form) {
  if (!form.loaded_) return;
  // Cleared before the test below, which must not count this form. A form that is hidden but
  // loaded does count and keeps the program going.
  form.loaded_ = false;
  form.Hide();
  if (std::none_of(all_forms.begin(), all_forms.end(), [](Form* f) { return f->loaded_; })) EndNow();
}

void End() { throw EndProgram{}; }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The mask keeps the icon bits: vbExclamation plus 1 is 49, and 49 & 0x70 is 48 again.
  switch (buttons & 0x70) {
    case vbCritical: icon = QMessageBox::Critical; break;
    case vbExclamation: icon = QMessageBox::Warning; break;
    case vbInformation: icon = QMessageBox::Information; break;
    default: break;
  }
  // Only the box gets plain line feeds; the log keeps the prompt as the caller gave it.
  QString shown = prompt;
  shown.replace("\r\n", "\n");
  QMessageBox box(icon, title, shown, QMessageBox::Ok);
  box.setPalette(ClassicPalette());
  OfferToResponder(
      {title, prompt, buttons, false}, box, nullptr, [&box] { return box.isVisible(); },
      [&box] { box.done(QMessageBox::Ok); });
  const ModalWindowKeeper keeper(&box);
  box.exec();
  return vbOK;
}

bool Start(const std::function<void()>& startUp) {
  // A style already in place is kept when one program is started after another.
  if (!dynamic_cast<FocusMarkStyle*>(qApp->style())) QApplication::setStyle(new FocusMarkStyle);
  QApplication::setFont(GuiFont());
  InstallSpanishTranslations();
  // Windows closing must not end the application's own loop; Unload and EndNow decide when a
  // program is over.
  QApplication::setQuitOnLastWindowClosed(false);
  program_ended = false;
  Dispatch(startUp);
  return !program_ended;
}

int Run() {
  // Start-up code may have ended the program already, and nothing would then quit the loop.
  if (program_ended) return 0;
  QEventLoop loop;
  main_loop = &loop;
  loop.exec();
  main_loop = nullptr;
  return 0;
}

bool Ended() { return program_ended; }

// Nothing a handler throws may pass through Qt's event loop, so it all stops here. EndProgram is
// caught first, or the last clause would take it for a failure.
void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EndProgram&) {
    EndNow();
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    ReportOneAtATime(failure, [&] { ReportUntrapped(failure); });
  }
}

void ReportUntrapped(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EndProgram&) {
    EndNow();
  } catch (const RuntimeError& e) {
    ReportError(e.Number, e.what());
  } catch (const std::bad_alloc&) {
    // The temporary lives until the whole expression is done, so its text outlasts the box.
    ReportError(ERR_OUT_OF_MEMORY, RuntimeError(ERR_OUT_OF_MEMORY).what());
  } catch (...) {
    // What the runtime itself did not raise: a failure inside it.
    ReportError(ERR_INTERNAL, RuntimeError(ERR_INTERNAL).what());
  }
}

void SetModalResponder(ModalResponder responder) { modal_responder = std::move(responder); }

// This is the live log: references to its records may not survive the next modal window or a
// clear.
const std::vector<ModalRecord>& ModalLog() { return modal_log; }

void ClearModalLog() { modal_log.clear(); }

}  // namespace vbrt

#include "platform/vcl/forms.h"

#include "platform/application/guarded_application.h"
#include "platform/application/modal_window.h"
#include "platform/spanish/spanish.h"
#include "platform/style/focus_mark_style.h"
#include "platform/vcl/layer_p.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/modal_seam_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <new>

namespace {

TApplication theApplication;

// The form's window: a menu bar over the client area. The close box asks
// the form; Enter presses the default button.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(TForm* form) : form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    RunGuarded(form_, [this] { form_->Close(); });
  }

  // Enter presses the button that has the focus, as a desktop form does;
  // from any other control it presses the default button.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      if (focused && focused->isEnabled()) {
        focused->click();
        return;
      }
      for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->isDefault() && b->isVisible() && b->isEnabled()) {
          b->click();
          return;
        }
      }
    }
    QWidget::keyPressEvent(e);
  }

 private:
  TForm* form_;
};

std::string Describe(std::exception_ptr E) {
  try {
    std::rethrow_exception(E);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return "No hay memoria suficiente";
  } catch (const std::exception& e) {
    return e.what();
  } catch (const char* text) {
    return text ? text : "";
  } catch (const std::string& text) {
    return text;
  } catch (...) {
    return "Excepci\xF3n de tipo desconocido";
  }
}

}  // namespace

TApplication* Application = &theApplication;

// Through the one guard of the process, as a failure inside Qt's own
// handling is: a handler that fails while another failure's box stands
// (a menu command a timer starts, say) must not stack a box over it.
void RunGuarded(TObject* Sender, const std::function<void()>& Body) noexcept {
  std::exception_ptr caught;
  try {
    Body();
  } catch (...) {
    caught = std::current_exception();
  }
  if (caught) ReportOneAtATime(caught, [&] { Application->HandleException(Sender, caught); });
}

TForm::TForm() : TWinControl(nullptr, new FormWindow(this)) {
  client_ = new AlignHost<QWidget>(this);
  Handle()->layout()->addWidget(client_);
  SetBounds(0, 0, 400, 300);
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->quit();
  Application->RemoveForm(this);
}

QWidget* TForm::ClientHost() const { return client_; }

std::string TForm::Caption() const { return A(Handle()->windowTitle()); }

void TForm::SetCaption(std::string_view Value) { Handle()->setWindowTitle(Q(Value)); }

int TForm::MenuHeight() const { return menu_ ? menu_->Bar()->sizeHint().height() : 0; }

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height() - MenuHeight(); }

void TForm::SetClientSize(int AWidth, int AHeight) { SetBounds(Left(), Top(), AWidth, AHeight + MenuHeight()); }

void TForm::ApplyGeometry() {
  QWidget* w = Handle();
  w->move(Left(), Top());
  w->resize(Width(), Height());
  // A hidden window gets its resize event only when shown; lay it out now.
  w->layout()->invalidate();
  w->layout()->activate();
  AlignControls();
}

namespace {

// A window that cannot change size has a title, a system menu and a close
// box, nothing more.
constexpr Qt::WindowFlags FIXED_FRAME =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  borderStyle_ = Value;
  Handle()->setWindowFlags(Value == bsDialog ? Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | FIXED_FRAME
                                             : Qt::Window);
}

void TForm::SetConstraints(const TSizeConstraints& Value) {
  constraints_ = Value;
  const bool fixedSize = Value.MinWidth > 0 && Value.MinWidth == Value.MaxWidth && Value.MinHeight > 0 &&
                         Value.MinHeight == Value.MaxHeight;
  if (borderStyle_ != bsDialog) Handle()->setWindowFlags(fixedSize ? Qt::Window | FIXED_FRAME : Qt::Window);
}

void TForm::SetMenu(TMainMenu* Value) {
  menu_ = Value;
  Handle()->layout()->setMenuBar(menu_ ? menu_->Bar() : nullptr);
  ApplyGeometry();
}

void TForm::Place() {
  QWidget* w = Handle();
  const int maxW = constraints_.MaxWidth > 0 ? constraints_.MaxWidth : QWIDGETSIZE_MAX;
  const int maxH = constraints_.MaxHeight > 0 ? constraints_.MaxHeight : QWIDGETSIZE_MAX;
  if (borderStyle_ == bsDialog) {
    w->setFixedSize(Width(), Height());
  } else {
    w->setMinimumSize(constraints_.MinWidth, constraints_.MinHeight);
    w->setMaximumSize(maxW, maxH);
  }
  QRect around;
  if (position_ == poMainFormCenter && Application->MainForm() && Application->MainForm() != this &&
      Application->MainForm()->Visible()) {
    around = Application->MainForm()->Handle()->geometry();
  } else if (position_ != poDesigned && QGuiApplication::primaryScreen()) {
    around = QGuiApplication::primaryScreen()->availableGeometry();
  }
  if (around.isValid()) {
    TControl::SetBounds(around.center().x() - Width() / 2, around.center().y() - Height() / 2, Width(), Height());
  }
}

void TForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  if (!Value) {
    TControl::SetVisible(false);
    return;
  }
  Place();
  TControl::SetVisible(true);
  if (OnShow) OnShow(this);
}

TModalResult TForm::ShowModal() {
  if (modal_ || Visible()) throw Exception("No se puede mostrar como modal una ventana visible");
  QWidget* w = Handle();
  struct Restore {
    TForm* form;
    ~Restore() {
      form->modal_ = false;
      form->modalLoop_ = nullptr;
      form->TControl::SetVisible(false);
      form->Handle()->setWindowModality(Qt::NonModal);
    }
  } restore{this};
  modal_ = true;
  modalResult_ = mrNone;
  w->setWindowModality(Qt::ApplicationModal);
  Place();
  const ModalWindowKeeper keeper(w);
  TControl::SetVisible(true);
  w->activateWindow();
  if (OnShow) OnShow(this);

  QEventLoop loop;
  modalLoop_ = &loop;
  TModalRecord record;
  record.Kind = mkForm;
  record.Caption = Caption();
  const std::size_t entry = ModalOpened(std::move(record), w, this);
  for (;;) {
    if (modalResult_ == mrNone && !Application->Terminated()) loop.exec(QEventLoop::DialogExec);
    if (Application->Terminated()) {
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ != mrNone) {
      bool canClose = false;
      RunGuarded(this, [&] { canClose = CloseQuery(); });
      if (canClose) break;
      modalResult_ = mrNone;
    }
  }
  ModalClosed(entry, modalResult_);
  return modalResult_;
}

void TForm::SetModalResult(TModalResult Value) {
  modalResult_ = Value;
  if (modalLoop_ && Value != mrNone) modalLoop_->quit();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TControl::SetVisible(false);
  if (Application->MainForm() == this) Application->Terminate();
}

void TApplication::Initialize() {
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "vcl";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: Qt cannot be torn down once main
    // has returned, so neither it nor the forms are ever deleted. What
    // escapes Qt's own handling of an event goes where a failed event
    // handler's exception goes.
    new GuardedApplication(argc, argv, [](const std::exception_ptr& E) { Application->HandleException(nullptr, E); });
  }
  QApplication::setQuitOnLastWindowClosed(false);
  InstallSpanishTranslations();
  // Liberation Sans has Arial's widths, the closest of the free fonts to
  // the one the forms were laid out for.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QApplication::setStyle(new FocusMarkStyle);
  QPalette p;
  const QColor face(0xC0, 0xC0, 0xC0), gray(0x80, 0x80, 0x80);
  p.setColor(QPalette::Window, face);
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, face);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  p.setColor(QPalette::ToolTipText, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, gray);
  // A disabled edit, and a disabled box's square or circle, is filled with
  // the face colour: nothing in it looks as if it could be typed or ticked.
  p.setColor(QPalette::Disabled, QPalette::Base, face);
  QApplication::setPalette(p);
  QApplication::setFont(QFont("Liberation Sans", 8));
}

// The title names the application's boxes; it is never given to Qt as the
// display name, which Qt would append to every window's title.
void TApplication::SetTitle(std::string_view Value) { title_ = Value; }

void TApplication::AddForm(TForm* Form) {
  forms_.push_back(Form);
  if (!mainForm_) mainForm_ = Form;
}

void TApplication::RemoveForm(TForm* Form) {
  std::erase(forms_, Form);
  if (mainForm_ == Form) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (!mainForm_ || terminated_) return;
  RunGuarded(mainForm_, [this] { mainForm_->Show(); });
  if (terminated_) return;
  QEventLoop loop;
  mainLoop_ = &loop;
  loop.exec();
  mainLoop_ = nullptr;
}

void TApplication::Terminate() {
  terminated_ = true;
  // A modal form open now ends at once too, as cancelled.
  for (TForm* form : forms_)
    if (form->Modal()) form->SetModalResult(mrCancel);
  if (mainLoop_) mainLoop_->quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowException(const Exception& E) { MessageBox(E.Message(), title_, MB_OK | MB_ICONSTOP); }

void TApplication::HandleException(TObject* Sender, std::exception_ptr E) noexcept {
  try {
    if (OnException) {
      auto handler = OnException;  // the handler may replace itself
      handler(Sender, E);
    } else {
      ShowException(Exception(Describe(E)));
    }
  } catch (...) {
    // The display itself failed: report that failure once, then, when even
    // that cannot be shown (memory too short for a box), say why on stderr.
    try {
      ShowException(Exception(Describe(std::current_exception())));
    } catch (...) {
      WriteFailureToStderr(E);
    }
  }
}

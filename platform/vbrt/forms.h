#pragma once

// Forms, message boxes and the program's run as the forms runtime has them,
// over Qt Widgets. Event handlers run through Dispatch, which turns End into
// the end of the program and reports untrapped run-time errors.

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QPushButton;
class QWidget;

namespace vbrt {

inline constexpr int TWIPS_PER_PIXEL = 15;

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

inline constexpr int vbOKOnly = 0;
inline constexpr int vbCritical = 16;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbOK = 1;

enum class BorderStyle { Sizable, FixedSingle, FixedDialog };

class Control;
class FormWindow;

class Form {
 public:
  // The size is the client area in twips.
  Form(const QString& caption, int widthTwips, int heightTwips, BorderStyle border);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Loads the form when needed; a modal show returns once the form is hidden
  // or unloaded, and passes End on to its caller.
  void Show(int modal = vbModeless);
  void Hide();
  // Brings a visible form in front of the others and gives it the focus.
  // The form shown or focused last stays in front however the window system
  // orders the mapping of windows shown together.
  void SetFocus();
  bool Loaded() const { return loaded_; }
  bool Visible() const;
  QWidget& Window();

  void SetCentredOnScreen(bool centred) { centred_ = centred; }
  void SetShowInTaskbar(bool show);

 protected:
  virtual void Form_Load() {}

 private:
  friend class Control;
  friend class CommandButton;
  friend void Load(Form&);
  friend void Unload(Form&);
  friend void EndNow();
  void SetCancelButton(QPushButton* button);

  std::unique_ptr<FormWindow> window_;
  std::vector<Control*> controls_;
  bool loaded_ = false;
  bool centred_ = false;
  QEventLoop* modal_loop_ = nullptr;
};

// Loading runs Form_Load once; unloading the last loaded form ends the program.
void Load(Form& form);
void Unload(Form& form);

// Ends the program at once: no code after it runs.
[[noreturn]] void End();

int MsgBox(const QString& prompt, int buttons, const QString& title);

// Runs the start-up code and tells whether the program goes on (a form is
// still loaded); Run then turns the event loop until the program ends. Only
// the runtime's own loops are ended, so an application may start programs
// one after another.
bool Start(const std::function<void()>& startUp);
int Run();
bool Ended();

// Runs one event handler. What it raises is reported in a box unless the
// box of another failure is on screen (see ReportOneAtATime).
void Dispatch(const std::function<void()>& handler);

// Reports a failure as Dispatch does, for a caller that already keeps to one
// report at a time: End ends the program, a run-time error is shown.
void ReportUntrapped(const std::exception_ptr& failure);

// Test seam: each modal window (message box or modal form) is logged when it
// opens and handed to the responder, which may act on it. A modal window the
// responder leaves open is closed: a message box answers OK, a form unloads.
struct ModalRecord {
  QString caption;
  QString text;
  int style = 0;
  bool form = false;
};
using ModalResponder = std::function<void(const ModalRecord&, QWidget& window, Form* form)>;
void SetModalResponder(ModalResponder responder);
const std::vector<ModalRecord>& ModalLog();
void ClearModalLog();

}  // namespace vbrt

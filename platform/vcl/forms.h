// The application object and forms: creation order and the main form,
// the message loop, modal showing with its results, closing and the
// application's exception display.
#pragma once

#include "platform/vcl/controls.h"

#include <exception>

class QEventLoop;
class TMainMenu;

enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum TFormBorderStyle { bsSizeable, bsDialog };

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // 0: no limit
};

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  std::string Caption() const;
  void SetCaption(std::string_view Value);

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int AWidth, int AHeight);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  const TSizeConstraints& Constraints() const { return constraints_; }
  void SetConstraints(const TSizeConstraints& Value);

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* Value);

  // Shows the form (firing OnShow); a main form that closes ends the
  // application.
  void SetVisible(bool Value) override;

  // Runs a nested loop until ModalResult becomes non-zero and the close
  // query agrees; the close box gives mrCancel.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value);
  bool Modal() const { return modal_; }

  // Asks OnCloseQuery; a modal form then ends with mrCancel, any other
  // form hides.
  void Close();
  bool CloseQuery();

  TNotifyEvent OnShow;
  TCloseQueryEvent OnCloseQuery;

  QWidget* ClientHost() const override;

 protected:
  void ApplyGeometry() override;

 private:
  void Place();
  int MenuHeight() const;

  QWidget* client_;
  TMainMenu* menu_ = nullptr;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TSizeConstraints constraints_;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  QEventLoop* modalLoop_ = nullptr;
};

class TApplication {
 public:
  TApplication() = default;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the windowing system when nobody has yet, and sets the look.
  void Initialize();

  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view Value);

  // The first form created is the main form. The forms live until the
  // process ends.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T();
    AddForm(Reference);
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and turns the loop until it closes.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Lets pending window messages through; safe to nest and to call while
  // a modal form is open.
  void ProcessMessages();

  // IDOK, IDCANCEL, IDYES or IDNO.
  int MessageBox(std::string_view Text, std::string_view Caption, unsigned Flags = MB_OK);

  // The exception display: the message in a box captioned with the title.
  void ShowException(const Exception& E);
  // Called for every exception caught at an event boundary; without
  // OnException the exception display reports it.
  void HandleException(TObject* Sender, std::exception_ptr E) noexcept;
  std::function<void(TObject* Sender, std::exception_ptr E)> OnException;

 private:
  friend class TForm;
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);

  std::string title_;
  std::vector<TForm*> forms_;
  TForm* mainForm_ = nullptr;
  QEventLoop* mainLoop_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;

// What a test sees of modal windows: a responder called as each modal form,
// message box, file dialog or font dialog opens (inside its own loop), and a
// log of everything shown. Without a responder the windows wait for the
// user as usual.
#pragma once

#include "platform/vcl/system.h"

#include <utility>

class QWidget;
class TForm;

enum TModalKind { mkForm, mkMessageBox, mkOpenDialog, mkSaveDialog, mkFontDialog };

struct TModalRecord {
  TModalKind Kind = mkForm;
  std::string Caption;               // Windows-1252
  std::string Text;                  // message boxes
  std::vector<std::string> Buttons;  // message boxes, in order
  int Result = 0;                    // modal result, answer, or 1/0 for dialogs
  std::string FileName;              // file dialogs that were accepted (a path)
};

// The window that just opened, as the responder may act on it.
class TModalWindow {
 public:
  TModalWindow(TModalRecord Record, QWidget* Window, TForm* Form)
      : record_(std::move(Record)), window_(Window), form_(Form) {}

  TModalKind Kind() const { return record_.Kind; }
  const std::string& Caption() const { return record_.Caption; }
  const std::string& Text() const { return record_.Text; }
  const std::vector<std::string>& Buttons() const { return record_.Buttons; }
  TForm* Form() const { return form_; }  // modal forms only

  // A message box: press the button that answers Id (IDOK, IDYES, ...).
  void Answer(int Id);
  // A file dialog: type the path (of the file system) and accept.
  void ChooseFile(std::string_view FileName);
  // A file dialog: double-click the file in the list of its folder.
  void DoubleClickFile(std::string_view FileName);
  // A font dialog: pick the font and accept.
  void ChooseFont(const TFont& Font);
  // A dialog: press OK on what it shows.
  void Accept();
  // Any window: what the close box or Esc does.
  void Cancel();

 private:
  TModalRecord record_;
  QWidget* window_;
  TForm* form_;
};

using TModalResponder = std::function<void(TModalWindow& Window)>;

void SetModalResponder(TModalResponder Responder);
const std::vector<TModalRecord>& ModalLog();
void ClearModalLog();

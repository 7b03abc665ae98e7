// The about box.
#pragma once

#include "platform/vcl/vcl.h"

// A dialog with fixed content, whose constructor creates and lays out the controls held here.
class TAboutForm : public TForm {
 public:
  TAboutForm();

  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Version;
  TLabel* Label3;
  TLabel* Comments;
  TButton* OKButton;
};

extern TAboutForm* AboutForm;

// Shows one line of text that the caller puts into its edit.
#pragma once

#include "platform/vcl/vcl.h"

class TOKRightDlg : public TForm {
 public:
  TOKRightDlg();

  TBevel* Bevel1;
  TEdit* Edit1;
  TButton* OKBtn;
};

extern TOKRightDlg* OKRightDlg;

#include "simplifier/forms/okrightdlg.h"

#include "simplifier/forms/texto.h"

TOKRightDlg* OKRightDlg = nullptr;

TOKRightDlg::TOKRightDlg() {
  SetCaption(W("Información"));
  SetBorderStyle(bsDialog);
  SetClientSize(590, 75);
  SetPosition(poScreenCenter);

  Bevel1 = new TBevel(this);
  Bevel1->SetBounds(8, 8, 489, 57);
  Edit1 = new TEdit(this);
  Edit1->SetBounds(16, 26, 473, 21);
  OKBtn = new TButton(this);
  OKBtn->SetBounds(505, 8, 75, 25);
  OKBtn->SetCaption("OK");
  OKBtn->SetDefault(true);
  OKBtn->SetModalResult(mrOk);
}

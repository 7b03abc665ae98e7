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

// Shows the grid's current row in OKRightDlg, as a double-click on a grid
// does: its non-empty cells, left to right, each after " # ".
void MostrarFila(const TStringGrid* Rejilla);

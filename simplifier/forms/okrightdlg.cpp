/*
 * Builds a small dialog in code and fills it from a grid's current row. OKRightDlg must point to a
 * created form before MostrarFila runs.
 */
#include "simplifier/forms/okrightdlg.h"

#include "simplifier/forms/texto.h"

#include <string>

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

namespace {

// Cells 1, 1 and "~Z + X" give " # 1 # 1 # ~Z + X". An empty cell leaves no separator, so a text's
// place in the line doesn't tell its column.
std::string TextoFila(const TStringGrid* Rejilla) {
  std::string texto;
  const int fila = Rejilla->Row();
  for (int columna = 0; columna < Rejilla->ColCount(); ++columna) {
    const std::string celda = Rejilla->Cell(columna, fila);
    if (!celda.empty()) texto += " # " + celda;
  }
  return texto;
}

}  // namespace

void MostrarFila(const TStringGrid* Rejilla) {
  OKRightDlg->Edit1->SetText(TextoFila(Rejilla));
  OKRightDlg->ShowModal();
}

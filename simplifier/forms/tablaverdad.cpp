/*
 * Sizes the truth-table grids and makes their row numbers, binary texts and value marks.
 */
#include "simplifier/forms/tablaverdad.h"

#include "simplifier/engine/impllista.h"

#include <cstdio>

void Dimensionar(TStringGrid* Rejilla, int Columnas, int Filas) {
  Rejilla->SetColCount(Columnas);
  Rejilla->SetRowCount(Filas);
  Rejilla->SetFixedCols(1);
  Rejilla->SetFixedRows(1);
}

// 16 rows give width 2, with which NumeroFila turns row 3 into "03".
int AnchoNumeros(int filas) { return static_cast<int>(std::to_string(filas).size()); }

std::string NumeroFila(int fila, int ancho) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*d", ancho, fila);
  return texto;
}

// Both arguments are narrowed to 16 bits, so they must fit in int16_t.
std::string BinarioFila(int numVar, int fila) {
  TqzString binario;
  TImplicante(static_cast<int16_t>(numVar), static_cast<int16_t>(fila)).Texto(binario);
  return binario.Cadena();
}

// The + 1 skips the title row: minterm 0 goes to grid row 1.
void MarcarValores(TStringGrid* Rejilla, int Columna, const TFunLogicaCan& f) {
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) Rejilla->Cells[Columna][f.Minterminos(i) + 1] = "1";
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i) Rejilla->Cells[Columna][f.Indiferencias(i) + 1] = "X";
}

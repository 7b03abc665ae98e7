// The forms' grids, and the columns of a truth table as they show them.
#pragma once

#include "platform/vcl/grids.h"
#include "simplifier/engine/funlogicacan.h"

#include <string>

// The grids of the forms: fixed and cell lines, range selection, rows and
// columns resizable by the user.
constexpr TGridOptions OPCIONES_REJILLA =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing | goColSizing;

// The grid's size for a table: one fixed title row and one fixed number
// column among them.
void Dimensionar(TStringGrid* Rejilla, int Columnas, int Filas);

// The number of decimal digits of filas: the width of the row numbers.
int AnchoNumeros(int filas);
// The row number padded with zeros to the width.
std::string NumeroFila(int fila, int ancho);
// The row as numVar binary digits, most significant variable first; fewer
// than one variable throws the implicant's range text.
std::string BinarioFila(int numVar, int fila);
// "1" on the row of each minterm of f, then "X" on each don't care, in
// the column; the other rows are left as they are.
void MarcarValores(TStringGrid* Rejilla, int Columna, const TFunLogicaCan& f);

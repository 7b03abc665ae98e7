/*
 * Reads two function files and lays their values side by side in one grid. The menu click calls
 * Leer for each slot and, if neither read failed, Comparar, which sizes the grid, fills the row
 * numbers and values, and then compares the two value columns as text. The slots outlive a
 * comparison, so a later click can replace just one of them.
 */
#include "simplifier/forms/formcomparar.h"

#include "simplifier/engine/entradasalida.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/tablaverdad.h"
#include "simplifier/forms/texto.h"

#include <algorithm>

TFormComparar* FormComparar = nullptr;

TFormComparar::TFormComparar() {
  SetCaption(W("Comparar Funciones Lógicas"));
  // Wide enough for the five columns, which the designer's 264 was not.
  SetBounds(0, 0, 352, 494);

  MainMenu1 = new TMainMenu(this);
  SeleccionarFunciones1 = new TMenuItem(MainMenu1, "&Archivo");
  AbrirFuncionesaComparar1 = new TMenuItem(SeleccionarFunciones1, "Abrir Funciones a &Comparar");
  N1 = new TMenuItem(SeleccionarFunciones1, "-");
  Salir1 = new TMenuItem(SeleccionarFunciones1, "Cer&rar");
  SetMenu(MainMenu1);

  StringGrid1 = new TStringGrid(this);
  StringGrid1->SetAlign(alClient);
  StringGrid1->SetDefaultColWidth(62);
  StringGrid1->SetDefaultRowHeight(16);
  StringGrid1->SetOptions(OPCIONES_REJILLA);

  OpenDialog1 = new TOpenDialog(this);

  AbrirFuncionesaComparar1->OnClick = Handler(this, &TFormComparar::AbrirFuncionesaComparar1Click);
  Salir1->OnClick = Handler(this, &TFormComparar::Salir1Click);
}

void TFormComparar::Salir1Click(TObject*) { Close(); }

// False after a file that could not be read, with the slot emptied; a
// cancelled dialog keeps the slot as it was.
bool TFormComparar::Leer(TFunLogicaCan& Funcion) {
  if (!OpenDialog1->Execute()) return true;
  if (LeerFuncion(OpenDialog1->FileName().c_str(), Funcion) == 1) return true;
  Application->MessageBox(W("Error al abrir archivo. El formato del archivo no es correcto."),
                          W("Abrir Función Lógica"), MB_OK);
  Funcion.CambiarNumVar(0);
  return false;
}

void TFormComparar::AbrirFuncionesaComparar1Click(TObject*) {
  try {
    // The && stops at the first failed read, so neither the second dialog nor the comparison
    // follows it. A cancelled dialog counts as success, and the comparison then uses what the slot
    // already held.
    if (Leer(Funcion1) && Leer(Funcion2)) Comparar();
  } catch (const char* texto) {
    InformarTexto(texto);
  }
}

void TFormComparar::Comparar() {
  try {
    const int p = Funcion1.NumVar, q = Funcion2.NumVar;
    const int filas1 = Funcion1.NumFilas(), filas2 = Funcion2.NumFilas();
    const int filas = std::max(filas1, filas2);
    const int ancho = AnchoNumeros(filas);
    Dimensionar(StringGrid1, 5, filas + 1);
    StringGrid1->Cells[0][0] = "Num";
    StringGrid1->Cells[1][0] = "Minterm";
    StringGrid1->Cells[2][0] = std::string("Valor ") + Funcion1.Nombre.Cadena();
    StringGrid1->Cells[3][0] = std::string("Valor ") + Funcion2.Nombre.Cadena();
    StringGrid1->Cells[4][0] = W("¿Iguales?");
    for (int r = 1; r <= filas; ++r) {
      StringGrid1->Cells[0][r] = NumeroFila(r - 1, ancho);
      StringGrid1->Cells[1][r] = BinarioFila(std::max(p, q), r - 1);
      // Rows beyond a function's own count get an empty text instead of "0". With 4 rows against
      // 8, rows 5 to 8 hold a blank beside a value and so compare as different.
      StringGrid1->Cells[2][r] = r <= filas1 ? "0" : "";
      StringGrid1->Cells[3][r] = r <= filas2 ? "0" : "";
    }
    MarcarValores(StringGrid1, 2, Funcion1);
    MarcarValores(StringGrid1, 3, Funcion2);
    // This reads the finished cells, so it has to follow both MarcarValores calls.
    for (int r = 1; r <= filas; ++r)
      StringGrid1->Cells[4][r] = StringGrid1->Cells[2][r] == std::string(StringGrid1->Cells[3][r]) ? "Si" : "No";
  } catch (const char* texto) {
    InformarTexto(texto);
  }
}

/*
 * Turns the texts typed in the form into a TFunLogicaCan, or shows a function loaded from a file.
 * FuncionCargada selects the mode: the caller sets it, and Funcion with it, before the form is
 * shown; FormShow then fills or clears the edits. Aceptar takes a loaded function as it stands and
 * otherwise runs ConstruirFuncion, which closes the form only if every part is valid. Modificar
 * switches from the loaded mode to the editing one. Minterms and don't cares can each be given as
 * a list or as an expression, and both ways end in AgregarFilas.
 */
#include "simplifier/forms/formespfunlog.h"

#include "simplifier/engine/evalexplog.h"
#include "simplifier/forms/texto.h"

#include <algorithm>
#include <string>
#include <string_view>

TFormEspFunLog* FormEspFunLog = nullptr;

namespace {

constexpr const char* DELIMITADORES = " ,";

// Pairs a label with its edit so that both are enabled together. The members are references to the
// form's own pointers, so an Opcion must not outlive the form.
struct Opcion {
  TLabel*& etiqueta;
  TEdit*& edicion;
};

void Colocar(TLabel* etiqueta, TEdit* edicion, int top, std::string_view texto, std::string_view pista) {
  etiqueta->SetBounds(328, top, 200, 14);
  etiqueta->SetCaption(W(texto));
  edicion->SetBounds(328, top + 16, 246, 21);
  edicion->SetHint(W(pista));
  edicion->SetShowHint(true);
}

void Boton(TRadioButton* boton, int top, std::string_view texto, std::string_view pista) {
  boton->SetBounds(8, top, 300, 30);
  boton->SetCaption(W(texto));
  boton->SetHint(W(pista));
  boton->SetShowHint(true);
}

// Joins the numbers with ", ", whose two characters are both in DELIMITADORES. The text shown for
// a loaded function, such as "0, 4, 6", can therefore be split again by ConstruirFuncion after
// Modificar. An empty list gives an empty text. TLista counts from 1.
std::string Unir(const TLista<int>& lista) {
  std::string texto;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) {
    if (i > 1) texto += ", ";
    texto += std::to_string(lista(i));
  }
  return texto;
}

// Converts and adds each item as a row; false at the first item that is no
// number or lies out of range.
bool AgregarFilas(TFunLogicaCan& f, const TLista<TqzString>& items, bool minterminos) {
  try {
    // Rows are added as they are converted, so those before a bad item stay in f: "1, 4, x" leaves
    // 1 and 4 added when x fails. ConstruirFuncion copes with this by emptying Funcion at the
    // start of each attempt.
    for (int32_t i = 1; i <= items.NumElementos; ++i) {
      const int32_t fila = items(i).ToInt();
      minterminos ? f.AgregarMinterm(fila) : f.AgregarIndiferencia(fila);
    }
    return true;
  } catch (const TExcStd&) {
    return false;
  } catch (const char*) {
    return false;
  }
}

// The same for rows that are already numbers, as an evaluated expression yields them. An empty
// list adds nothing and counts as success.
bool AgregarFilas(TFunLogicaCan& f, const TLista<int>& filas, bool minterminos) {
  try {
    for (int32_t i = 1; i <= filas.NumElementos; ++i)
      minterminos ? f.AgregarMinterm(filas(i)) : f.AgregarIndiferencia(filas(i));
    return true;
  } catch (const char*) {
    return false;
  }
}

// The rows where the expression holds, or false for any fault of the
// expression, thrown or returned. A trace that could not be written is kept
// in errorTraza.
bool FilasDeExpresion(const std::string& nombre, const std::string& variables, const std::string& expresion,
                      TFunLogicaCan& auxiliar, int& errorTraza) {
  try {
    int error = 0;
    const bool filas = MinterminosDesdeExpresion(nombre.c_str(), variables.c_str(), expresion.c_str(),
                                                 DELIMITADORES, auxiliar, &error) == 1;
    // Written only when there is an error, because one attempt may evaluate two expressions into
    // the same variable. A clean trace for the don't cares must not erase the error kept from the
    // minterms.
    if (error != 0) errorTraza = error;
    return filas;
  } catch (const TExcStd&) {
    return false;
  } catch (const char*) {
    return false;
  }
}

// Whether a name keeps its place in the function file: a "=" ends the value
// there, a control character breaks or hides its line, and in the variable
// list "..." continues it on the next line.
bool SeGuarda(std::string_view nombre, bool esVariable) {
  // The cast matters where char is signed: an accented letter such as byte 0xF3 would read as -13,
  // fall below 0x20 and be refused as a control character. A space is exactly 0x20 and passes.
  const bool sinMarcas = std::none_of(nombre.begin(), nombre.end(),
                                      [](char c) { return c == '=' || static_cast<unsigned char>(c) < 0x20; });
  return sinMarcas && !(esVariable && nombre.find("...") != std::string_view::npos);
}

}  // namespace

TFormEspFunLog::TFormEspFunLog() {
  SetCaption(W("Especificar Función Lógica"));
  SetBounds(0, 0, 602, 388);
  SetPosition(poMainFormCenter);

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetBounds(8, 4, 586, 80);
  GroupBox1->SetCaption(W("Definición:"));
  Label1 = new TLabel(GroupBox1);
  Label1->SetBounds(12, 24, 160, 14);
  Label1->SetCaption(W("Nombre de la función:"));
  Edit1 = new TEdit(GroupBox1);
  Edit1->SetBounds(180, 20, 392, 21);
  Edit1->SetHint(W("Nombre de la función lógia"));
  Edit1->SetShowHint(true);
  Label2 = new TLabel(GroupBox1);
  Label2->SetBounds(12, 52, 160, 14);
  Label2->SetCaption(W("Variables Independientes:"));
  Edit2 = new TEdit(GroupBox1);
  Edit2->SetBounds(180, 48, 392, 21);
  Edit2->SetHint(W("Lista de variables independientes (p.e. A, B, X, CLOCK, ...)"));
  Edit2->SetShowHint(true);

  GroupBox2 = new TGroupBox(this);
  GroupBox2->SetBounds(8, 90, 586, 118);
  GroupBox2->SetCaption(W("Mintérminos de la Función:"));
  RadioGroup1 = new TRadioGroup(GroupBox2);
  RadioGroup1->SetBounds(8, 18, 312, 92);
  RadioGroup1->SetCaption(W("Expresar la función como:"));
  RBMin1 = new TRadioButton(RadioGroup1);
  Boton(RBMin1, 20, "Lista de sus Mintérminos", "Especificar la función como lista de mintérminos ");
  RBExp1 = new TRadioButton(RadioGroup1);
  Boton(RBExp1, 54, "Expresión Lógica", "Especificar la función como una expresión lógica");
  Label3 = new TLabel(GroupBox2);
  Edit3 = new TEdit(GroupBox2);
  Colocar(Label3, Edit3, 22, "Números de Mintérminos:", "Lista de mintérminos (p.e. 0, 4, 6, 7)");
  Label4 = new TLabel(GroupBox2);
  Edit4 = new TEdit(GroupBox2);
  Colocar(Label4, Edit4, 64, "Expresión Lógica:", "Expresión lógica de la función (p.e. ~A*B+C+B*~D)");

  GroupBox3 = new TGroupBox(this);
  GroupBox3->SetBounds(8, 214, 586, 118);
  GroupBox3->SetCaption(W("Indiferencias de la Función"));
  RadioGroup2 = new TRadioGroup(GroupBox3);
  RadioGroup2->SetBounds(8, 18, 312, 92);
  RadioGroup2->SetCaption(W("Expresar las indiferencias como:"));
  RBMMin1 = new TRadioButton(RadioGroup2);
  Boton(RBMMin1, 20, "Lista de Mintérminos Indiferentes",
        "Especificar los términos indiferentes como una lista de mintérminos");
  RBMExp1 = new TRadioButton(RadioGroup2);
  Boton(RBMExp1, 54, "Expresión Lógica de los mintérminos Indiferentes",
        "Especificar los términos indiferentes como una expresión lógica de la función");
  Label5 = new TLabel(GroupBox3);
  Edit5 = new TEdit(GroupBox3);
  Colocar(Label5, Edit5, 22, "Num. Mintérminos Indiferentes:", "Lista de mintérminos indiferentes");
  Label6 = new TLabel(GroupBox3);
  Edit6 = new TEdit(GroupBox3);
  Colocar(Label6, Edit6, 64, "Exp. Lóg. de los Mint. Indif.:", "Expresión lógica para los mintérminos indiferentes");

  Button3 = new TButton(this);
  Button3->SetBounds(338, 344, 80, 27);
  Button3->SetCaption("&Modificar");
  Button3->SetHint(W("Modificar la especificación cargada desde un archivo"));
  Button1 = new TButton(this);
  Button1->SetBounds(426, 344, 80, 27);
  Button1->SetCaption("&Aceptar");
  Button1->SetHint(W("Aceptar la especificación de la función y salir"));
  Button2 = new TButton(this);
  Button2->SetBounds(514, 344, 80, 27);
  Button2->SetCaption("&Cancelar");
  Button2->SetHint("Cancelar y salir");
  for (TButton* b : {Button1, Button2, Button3}) b->SetShowHint(true);

  RBMin1->SetChecked(true);
  RBMMin1->SetChecked(true);
  // The handlers are attached further down, so the enabled state that matches the initial choices
  // has to be set by this direct call.
  HabilitarOpciones();

  OnShow = Handler(this, &TFormEspFunLog::FormShow);
  RBMin1->OnClick = Handler(this, &TFormEspFunLog::RBMin1Click);
  RBExp1->OnClick = Handler(this, &TFormEspFunLog::RBExp1Click);
  RBMMin1->OnClick = Handler(this, &TFormEspFunLog::RBMMin1Click);
  RBMExp1->OnClick = Handler(this, &TFormEspFunLog::RBMExp1Click);
  Button1->OnClick = Handler(this, &TFormEspFunLog::Button1Click);
  Button2->OnClick = Handler(this, &TFormEspFunLog::Button2Click);
  Button3->OnClick = Handler(this, &TFormEspFunLog::Button3Click);
}

// Enables the label and edit of each chosen way and disables those of the other. The two arrays
// run in parallel: entry i of elegidas decides for entry i of opciones, so a change of order in
// one needs the same change in the other.
void TFormEspFunLog::HabilitarOpciones() {
  const Opcion opciones[] = {{Label3, Edit3}, {Label4, Edit4}, {Label5, Edit5}, {Label6, Edit6}};
  const bool elegidas[] = {RBMin1->Checked(), RBExp1->Checked(), RBMMin1->Checked(), RBMExp1->Checked()};
  for (int i = 0; i < 4; ++i) {
    opciones[i].etiqueta->SetEnabled(elegidas[i]);
    opciones[i].edicion->SetEnabled(elegidas[i]);
  }
}

void TFormEspFunLog::PonerEdicion(bool Editable) {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetReadOnly(!Editable);
  for (TRadioButton* b : {RBMin1, RBExp1, RBMMin1, RBMExp1}) b->SetEnabled(true);
}

// Prepares the form each time it is shown. A loaded function is always displayed as lists, even if
// it was first given by an expression, since Funcion holds only rows; the expression edits are
// left blank. The texts are read-only until Modificar is clicked.
void TFormEspFunLog::FormShow(TObject*) {
  if (FuncionCargada) {
    Button3->SetEnabled(true);
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetText("");
    Edit1->SetText(Funcion.Nombre.Cadena());
    std::string nombres;
    for (int32_t i = 1; i <= Funcion.Variables.NumElementos; ++i) {
      if (i > 1) nombres += ", ";
      nombres += Funcion.Variables(i).Cadena();
    }
    Edit2->SetText(nombres);
    RBMin1->SetChecked(true);
    Edit3->SetText(Unir(Funcion.Minterminos));
    RBMMin1->SetChecked(true);
    Edit5->SetText(Unir(Funcion.Indiferencias));
    PonerEdicion(false);
  } else {
    // A new function starts from blank texts, the name first; the way of
    // giving minterms and don't cares stays as last chosen.
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetText("");
    PonerEdicion(true);
    Button3->SetEnabled(false);
    Edit1->SetFocus();
  }
  // Needed in both modes: the new mode keeps the radio buttons as they were, and the loaded mode
  // may have just changed them.
  HabilitarOpciones();
}

void TFormEspFunLog::RBMin1Click(TObject*) { HabilitarOpciones(); }
void TFormEspFunLog::RBExp1Click(TObject*) { HabilitarOpciones(); }
void TFormEspFunLog::RBMMin1Click(TObject*) { HabilitarOpciones(); }
void TFormEspFunLog::RBMExp1Click(TObject*) { HabilitarOpciones(); }

void TFormEspFunLog::Button3Click(TObject*) {
  PonerEdicion(true);
  RBMin1->SetChecked(true);
  RBMMin1->SetChecked(true);
  HabilitarOpciones();
  Button3->SetEnabled(false);
  // From here on Aceptar rebuilds Funcion from the texts. If the flag stayed true, the edits made
  // after Modificar would be ignored.
  FuncionCargada = false;
}

void TFormEspFunLog::Button1Click(TObject*) {
  // The || skips ConstruirFuncion for a loaded function, which is accepted without parsing its
  // texts again. When building fails no modal result is set, so the form stays open for
  // correction.
  if (FuncionCargada || ConstruirFuncion()) SetModalResult(mrOk);
}

void TFormEspFunLog::Button2Click(TObject*) { SetModalResult(mrCancel); }

void TFormEspFunLog::MostrarError(std::string_view Texto) {
  Application->MessageBox(Texto, W("Error en definción de función"), MB_OK);
}

// Builds Funcion from the texts; false, with the form left open, at the
// first part that is not valid.
bool TFormEspFunLog::ConstruirFuncion() {
  ErrorTraza = 0;
  // Every attempt starts from an empty function, so nothing from a failed attempt is carried over.
  // A failure further down leaves Funcion partly built, and it should be used only after a true
  // result.
  Funcion.Vaciar();
  // The file keeps a name with its blanks compacted, so the function does too.
  Funcion.Nombre = TqzString(Edit1->Text().c_str()).CompactarEspacios().Cadena();
  if (!SeGuarda(Funcion.Nombre.Cadena(), false)) {
    MostrarError(W("El nombre de la función no puede llevar \"=\" ni caracteres de control"));
    return false;
  }

  TLista<TqzString> items;
  if (SepararLista(Edit2->Text().c_str(), DELIMITADORES, items, true) == 0 || items.NumElementos == 0 ||
      items.NumElementos > TFunLogicaCan::MAX_VARIABLES) {
    MostrarError(W("La expresión de las variables no es correcta"));
    Edit2->SetText("");
    return false;
  }
  // All names are checked before the first one is stored.
  for (int32_t i = 1; i <= items.NumElementos; ++i) {
    if (!SeGuarda(items(i).Cadena(), true)) {
      MostrarError(W("Los nombres de las variables no pueden llevar \"=\", \"...\" ni caracteres de control"));
      return false;
    }
  }
  // The number of variables is set before the names and rows go in, since names are stored by
  // position from 1 to that number.
  Funcion.CambiarNumVar(items.NumElementos);
  for (int32_t i = 1; i <= items.NumElementos; ++i) Funcion.CambiarNombreVar(items(i), i);

  if (RBMin1->Checked()) {
    // The list of minterms must hold at least one item. items is reused here; the variable names
    // it held have already been copied into Funcion.
    if (SepararLista(Edit3->Text().c_str(), DELIMITADORES, items, true) == 0 || items.NumElementos == 0) {
      MostrarError(W("La expresión con la lista de mintérminos no es correcta"));
      return false;
    }
    if (!AgregarFilas(Funcion, items, true)) {
      MostrarError(W("La lista de mintérminos no es correcta"));
      return false;
    }
  } else {
    // The expression is evaluated into a separate function, and only its rows are copied. Funcion
    // thus keeps the compacted name and the variables set above.
    TFunLogicaCan auxiliar(0);
    if (!FilasDeExpresion(Edit1->Text(), Edit2->Text(), Edit4->Text(), auxiliar, ErrorTraza) ||
        !AgregarFilas(Funcion, auxiliar.Minterminos, true)) {
      MostrarError(W("La expresión lógica de la función no es correcta"));
      return false;
    }
  }

  if (RBMMin1->Checked()) {
    // Unlike the minterms, an empty list is no error here, because a function need not have don't
    // cares. Only a text that SepararLista rejects stops the build.
    if (SepararLista(Edit5->Text().c_str(), DELIMITADORES, items, true) == 0) {
      MostrarError(W("La expresión con la lista de indiferencias no es correcta"));
      return false;
    }
    if (!AgregarFilas(Funcion, items, false)) {
      MostrarError(W("La lista de indiferencias no es correcta"));
      return false;
    }
  } else {
    TFunLogicaCan auxiliar(0);
    if (!FilasDeExpresion(Edit1->Text(), Edit2->Text(), Edit6->Text(), auxiliar, ErrorTraza)) {
      MostrarError(W("La expresión lógica de los mintéminos no es correcta"));
      return false;
    }
    // The rows where this expression holds are minterms of auxiliar but enter Funcion as don't
    // cares, which is why the last argument is false.
    if (!AgregarFilas(Funcion, auxiliar.Minterminos, false)) {
      MostrarError(W("La expresión lógica de las indiferencias no es correcta"));
      return false;
    }
  }
  return true;
}

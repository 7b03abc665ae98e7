/*
 * Finds how to build the function with a multiplexer that has fewer control variables than the
 * function has variables. In manual mode the user names the control variables and one
 * implementation is computed; in automatic mode each combination of the requested size is tried
 * and the cheapest is kept. Both go through Implementar, write costs to the memo and end in
 * Mostrar, which fills the truth table and the data input table. Funcion must be set before the
 * form is shown, because FormShow takes the variable names from it.
 */
#include "simplifier/forms/formimpmux.h"

#include "simplifier/engine/evalexplog.h"
#include "simplifier/engine/riesgosmux.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/okrightdlg.h"
#include "simplifier/forms/tablaverdad.h"
#include "simplifier/forms/texto.h"

#include <initializer_list>
#include <utility>

TFormImpMux* FormImpMux = nullptr;

namespace {

constexpr const char* DELIMITADORES = " ,";

const char* const OPERACION_NO_NECESARIA =
    "Operación no necesaria.\n"
    "Si utiliza multiplexores con el mismo número de variables de control\n"
    "que el número de variables de la función lógica a implementar,\n"
    "la implementación es directa. La tabla de verdad de la función\n"
    "indica las entradas de dato del multiplexor.";

// The separator depends on the use: ", " gives the text of Edit1, which is later split again with
// DELIMITADORES, and " " gives the grid headings.
std::string Unir(const TLista<TqzString>& nombres, const char* separador) {
  std::string texto;
  for (int32_t i = 1; i <= nombres.NumElementos; ++i) {
    if (i > 1) texto += separador;
    texto += nombres(i).Cadena();
  }
  return texto;
}

// The memo's line for one choice: "A B  ==> 12".
std::string LineaCoste(const TLista<TqzString>& controles, int coste) {
  // Each name brings its own trailing space and the arrow a leading one, hence the two spaces
  // before "==>" in the example.
  std::string linea;
  for (int32_t i = 1; i <= controles.NumElementos; ++i) linea += std::string(controles(i).Cadena()) + " ";
  return linea + " ==> " + std::to_string(coste);
}

void Rejilla(TStringGrid* rejilla, std::string_view pista) {
  rejilla->SetAlign(alClient);
  rejilla->SetDefaultRowHeight(16);
  rejilla->SetOptions(OPCIONES_REJILLA);
  rejilla->SetHint(W(pista));
  rejilla->SetShowHint(true);
  // Nothing to show before the first analysis.
  rejilla->Hide();
}

void Pista(TControl* control, std::string_view pista) {
  control->SetHint(W(pista));
  control->SetShowHint(true);
}

// A label and the edit beside it, on one line of the group.
TEdit* Campo(TWinControl* padre, TLabel*& etiqueta, int top, int ancho, std::string_view texto,
             std::string_view pista) {
  // The label goes back through the reference and the edit through the return value, so one call
  // sets both members. The label starts 4 pixels lower to line up with the text in the edit.
  etiqueta = new TLabel(padre);
  etiqueta->SetBounds(10, top + 4, 170, 14);
  etiqueta->SetCaption(W(texto));
  TEdit* edicion = new TEdit(padre);
  edicion->SetBounds(186, top, ancho, 21);
  Pista(edicion, pista);
  return edicion;
}

}  // namespace

// Everything one call of ImplementarConMux gives back, kept together so that the automatic search
// can hold the best result and the current one and exchange them whole. errorBitacora is 0 unless
// a file could not be written.
struct TFormImpMux::Implementacion {
  TLista<TqzString> controles, datos, valores, etiquetas, expresiones;
  int coste = 0;
  int errorBitacora = 0;
};

TFormImpMux::TFormImpMux() {
  SetCaption(W("Implementación con Multiplexor"));
  SetBounds(0, 0, 696, 480);

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetHeight(106);
  GroupBox1->SetAlign(alTop);
  GroupBox1->SetCaption("Variables de Control (VC):");
  Edit1 = Campo(GroupBox1, Label1, 18, 250, "Variables de la Función:", "Lista de Variables de la Función");
  Edit2 = Campo(GroupBox1, Label2, 45, 250,
                "Tomar como V.C. las siguientes:", "Seleccione las VC que desea utilizar (p.e. A, B, C)");
  CheckBox1 = new TCheckBox(GroupBox1);
  CheckBox1->SetBounds(452, 20, 236, 17);
  CheckBox1->SetCaption(W("Selección automática de las VC"));
  Pista(CheckBox1, "Permite cambiar entre selección automática o manual de las VC");
  Edit3 = Campo(GroupBox1, Label3, 72, 60,
                "Número de VC del Multiplexor:", "Especifique el número de VC del multiplexor a utilizar (p.e. 3)");
  ProgressBar1 = new TProgressBar(GroupBox1);
  ProgressBar1->SetBounds(256, 75, 180, 16);
  ButtonA = new TButton(GroupBox1);
  ButtonA->SetBounds(452, 44, 85, 25);
  ButtonA->SetCaption("&Analizar");
  Pista(ButtonA, "Realiza el análisis para la implementación");
  Button1 = new TButton(GroupBox1);
  Button1->SetBounds(547, 44, 85, 25);
  Button1->SetCaption("&Salir");
  Pista(Button1, "Cierra esta ventana");

  GroupBox2 = new TGroupBox(this);
  GroupBox2->SetWidth(300);
  GroupBox2->SetAlign(alLeft);
  GroupBox2->SetCaption(W("Función:"));
  StringGrid1 = new TStringGrid(GroupBox2);
  Rejilla(StringGrid1,
          "Muestra la tabla de verdad de la función lógica a implementar con las VC como var. más significativas");
  Splitter1 = new TSplitter(this);
  Splitter1->SetWidth(3);
  Splitter1->SetAlign(alLeft);
  GroupBox3 = new TGroupBox(this);
  GroupBox3->SetAlign(alClient);
  GroupBox3->SetCaption(W("Implementación"));
  GroupBox4 = new TGroupBox(GroupBox3);
  GroupBox4->SetHeight(170);
  GroupBox4->SetAlign(alTop);
  GroupBox4->SetCaption("Var. Control y Ent. Dato");
  StringGrid2 = new TStringGrid(GroupBox4);
  Rejilla(StringGrid2, "Muestra el resultado de la implementación");
  StringGrid2->SetDefaultColWidth(120);
  Splitter2 = new TSplitter(GroupBox3);
  Splitter2->SetAlign(alTop);
  Splitter2->SetHeight(3);
  GroupBox5 = new TGroupBox(GroupBox3);
  GroupBox5->SetAlign(alClient);
  GroupBox5->SetCaption(W("Análisis de Coste según Var. Control"));
  Memo1 = new TMemo(GroupBox5);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ssBoth);
  Pista(Memo1, "Muestra el análisis del coste de implementación en función de las VC a utilizar.");

  OnShow = Handler(this, &TFormImpMux::FormShow);
  CheckBox1->OnClick = Handler(this, &TFormImpMux::CheckBox1Click);
  // Both edits share one handler, which looks only at the edit used by the current mode.
  Edit2->OnChange = Handler(this, &TFormImpMux::Edit2Change);
  Edit3->OnChange = Handler(this, &TFormImpMux::Edit2Change);
  ButtonA->OnClick = Handler(this, &TFormImpMux::ButtonAClick);
  Button1->OnClick = Handler(this, &TFormImpMux::Button1Click);
  StringGrid1->OnDblClick = Handler(this, &TFormImpMux::StringGrid1DblClick);
  StringGrid2->OnDblClick = Handler(this, &TFormImpMux::StringGrid2DblClick);
}

void TFormImpMux::Avisar(std::string_view Texto) { Application->MessageBox(W(Texto), "Analizar", MB_OK); }

// An analysis belongs to the function it was made for.
void TFormImpMux::FormShow(TObject*) {
  Edit1->SetText(Unir(Funcion.Variables, ", "));
  Edit1->SetEnabled(false);
  StringGrid1->Hide();
  StringGrid2->Hide();
  Memo1->Lines()->Clear();
  ProgressBar1->SetPosition(ProgressBar1->Min());
  CheckBox1->SetChecked(false);
  // Called directly so that the edits and the Analizar button are brought up to date even if the
  // box was already unchecked and setting it raised no click.
  CheckBox1Click(CheckBox1);
}

// Manual mode uses Edit2, the list of names, and automatic mode Edit3, the number of variables.
// The last call then decides whether Analizar can be clicked.
void TFormImpMux::CheckBox1Click(TObject*) {
  const bool automatico = CheckBox1->Checked();
  Edit2->SetEnabled(!automatico);
  Edit3->SetEnabled(automatico);
  Edit2Change(CheckBox1);
}

void TFormImpMux::Edit2Change(TObject*) {
  ButtonA->SetEnabled(!(CheckBox1->Checked() ? Edit3 : Edit2)->Text().empty());
}

void TFormImpMux::Button1Click(TObject*) { SetModalResult(mrOk); }

void TFormImpMux::StringGrid1DblClick(TObject*) { MostrarFila(StringGrid1); }
void TFormImpMux::StringGrid2DblClick(TObject*) { MostrarFila(StringGrid2); }

void TFormImpMux::ButtonAClick(TObject*) {
  try {
    if (!CheckBox1->Checked()) {
      AnalizarManual();
      return;
    }
    int k = 0;
    try {
      k = StrToInt(Edit3->Text());
    } catch (const EConvertError&) {
      // A text that is no number becomes -1 and so falls into the range error below, with the same
      // message as a number out of range.
      k = -1;
    }
    // For a function of 3 variables, 1 and 2 start the search, 3 gets the note that no analysis is
    // needed, and 0 or 4 is an error. AnalizarAutomatico converts the same text again and relies
    // on this check.
    if (k <= 0 || k > Funcion.NumVar) Avisar("Error en el número de variables.");
    else if (k == Funcion.NumVar) Avisar(OPERACION_NO_NECESARIA);
    else AnalizarAutomatico();
  } catch (const TExcStd& e) {
    InformarExcStd(e);
  } catch (const char* texto) {
    InformarTexto(texto);
  }
}

bool TFormImpMux::Implementar(const TLista<TqzString>& Controles, Implementacion& Salida) {
  return ImplementarConMux(Funcion, Controles, Salida.controles, Salida.datos, Salida.valores, Salida.etiquetas,
                           Salida.expresiones, &Salida.coste, &Salida.errorBitacora) == 1;
}

// With an error code in errorBitacora the message also says that tmp.tmp could not be written in
// the current folder; otherwise it is just "Error."
void TFormImpMux::AvisarFallo(const Implementacion& Salida) {
  Avisar(Salida.errorBitacora == 0 ? "Error."
                                   : "Error.\n" + NoSePuedeEscribir(EnCarpetaActual("tmp.tmp"), Salida.errorBitacora));
}

void TFormImpMux::AnalizarManual() {
  TLista<TqzString> variables, controles;
  if (SepararLista(Edit1->Text().c_str(), DELIMITADORES, variables, true) == 0 ||
      SepararLista(Edit2->Text().c_str(), DELIMITADORES, controles, true) == 0) {
    Avisar("Lista de variables no válida");
    return;
  }
  Memo1->Lines()->Clear();
  // Equal counts are handled first, because that case gets an explanation rather than the error
  // for an invalid list.
  if (controles.NumElementos == variables.NumElementos) {
    Avisar(OPERACION_NO_NECESARIA);
    return;
  }
  // A multiplexer needs at least one control variable.
  bool valida = controles.NumElementos > 0 && controles.NumElementos < variables.NumElementos;
  // The loop ends at the first name that is not a variable of the function. With variables A, B,
  // C, the list "A, D" stops at D and is refused.
  for (int32_t i = 1; valida && i <= controles.NumElementos; ++i) valida = variables.Existe(controles(i));
  if (!valida) {
    Avisar("Lista de variables de control no válida");
    return;
  }
  Implementacion salida;
  if (!Implementar(controles, salida)) {
    AvisarFallo(salida);
    return;
  }
  Memo1->Lines()->Add(LineaCoste(controles, salida.coste));
  Mostrar(controles, salida);
}

void TFormImpMux::AnalizarAutomatico() {
  TLista<TqzString> variables;
  SepararLista(Edit1->Text().c_str(), DELIMITADORES, variables, true);
  TLista<TLista<TqzString>> elecciones;
  CombinacionesNElementos(variables, StrToInt(Edit3->Text()), elecciones);

  Memo1->Lines()->Clear();
  Memo1->Lines()->Add(W("Variables   Índice"));
  Memo1->Lines()->Add(" ");
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(elecciones.NumElementos);
  ProgressBar1->SetPosition(0);
  ProgressBar1->SetStep(1);

  // The loop lets messages through: a second analysis must not start on
  // this memo and these grids meanwhile. A close asked for meanwhile waits
  // in the modal loop until this handler has returned.
  PonerControles(false);
  // The destructor enables the controls again on every way out: the normal end, the return after a
  // failure and an exception that ButtonAClick reports. It is declared after the controls are
  // disabled and before the work starts.
  struct Rehabilitar {
    TFormImpMux* form;
    ~Rehabilitar() { form->PonerControles(true); }
  } rehabilitar{this};

  Implementacion mejor, actual;
  int32_t eleccionMejor = 0;
  for (int32_t i = 1; i <= elecciones.NumElementos; ++i) {
    ProgressBar1->StepIt();
    Application->ProcessMessages();
    if (!Implementar(elecciones(i), actual)) {
      AvisarFallo(actual);
      return;
    }
    // The cost is copied before the swap, since afterwards actual holds the previous best and its
    // cost would be wrong in the memo line.
    const int coste = actual.coste;
    // The first choice is always taken, as mejor holds no result yet. After that only a lower cost
    // wins, so a tie keeps the earlier choice: costs 12, 9, 9 select the second.
    if (eleccionMejor == 0 || coste < mejor.coste) {
      // Exchanging the two avoids copying five lists; the previous best is no longer needed and
      // its storage serves the next round.
      std::swap(mejor, actual);
      eleccionMejor = i;
    }
    Memo1->Lines()->Add(LineaCoste(elecciones(i), coste));
  }
  // With no combinations eleccionMejor stays 0 and the grids are left alone. Lists count from 1,
  // so 0 can never be a real choice.
  if (eleccionMejor > 0) Mostrar(elecciones(eleccionMejor), mejor);
}

// Locks the form during the search and restores it afterwards. Enabling ends in CheckBox1Click,
// which opens only the edit of the current mode and turns Analizar off again if that edit is
// empty.
void TFormImpMux::PonerControles(bool Habilitados) {
  for (TControl* c : std::initializer_list<TControl*>{CheckBox1, ButtonA, Button1}) c->SetEnabled(Habilitados);
  if (Habilitados) CheckBox1Click(CheckBox1);
  else {
    // Both edits are locked as well, because typing in one would run Edit2Change, which could
    // enable Analizar in the middle of the search.
    Edit2->SetEnabled(false);
    Edit3->SetEnabled(false);
  }
}

// The data variables are those not chosen as control, in the function's own order: for A, B, C
// with control B the heading is "A C". The control heading keeps the order of the choice.
void TFormImpMux::Mostrar(const TLista<TqzString>& Controles, const Implementacion& Salida) {
  TLista<TqzString> datos;
  for (int32_t i = 1; i <= Funcion.Variables.NumElementos; ++i)
    if (!Controles.Existe(Funcion.Variables(i))) datos.Agregar(Funcion.Variables(i));
  const std::string cabeceraControl = Unir(Controles, " ");
  MostrarTablaFuncion(cabeceraControl, Unir(datos, " "), Salida.valores, Salida.datos, Salida.controles);
  MostrarImplementacion(cabeceraControl, Salida.etiquetas, Salida.expresiones);
}

// Valores, Datos and Controles have the same type, so the compiler does not notice arguments in
// the wrong order. They run in parallel, one item per row, and the length of Valores sets the
// number of rows.
void TFormImpMux::MostrarTablaFuncion(const std::string& CabeceraControl, const std::string& CabeceraDato,
                                      const TLista<TqzString>& Valores, const TLista<TqzString>& Datos,
                                      const TLista<TqzString>& Controles) {
  StringGrid1->Show();
  Dimensionar(StringGrid1, 4, Valores.NumElementos + 1);
  StringGrid1->Cells[0][0] = "Num";
  StringGrid1->Cells[1][0] = CabeceraControl;
  StringGrid1->Cells[2][0] = CabeceraDato;
  StringGrid1->Cells[3][0] = std::string("Valor ") + Funcion.Nombre.Cadena();
  for (int32_t r = 1; r <= Valores.NumElementos; ++r) {
    StringGrid1->Cells[0][r] = std::to_string(r - 1);
    // A control value is written only where it changes, so rows of the same multiplexer input read
    // as a group: 0, 0, 1, 1 shows as 0, blank, 1, blank. The test for r == 1 comes first because
    // there is no item 0 to compare with.
    StringGrid1->Cells[1][r] = r == 1 || !(Controles(r) == Controles(r - 1)) ? Controles(r).Cadena() : "";
    StringGrid1->Cells[2][r] = Datos(r).Cadena();
    StringGrid1->Cells[3][r] = Valores(r).Cadena();
  }
}

// One row per data input of the multiplexer, numbered from 0, with the control values that select
// it and the expression to connect there. Expresiones must have an item for each item of
// Etiquetas.
void TFormImpMux::MostrarImplementacion(const std::string& CabeceraControl, const TLista<TqzString>& Etiquetas,
                                        const TLista<TqzString>& Expresiones) {
  StringGrid2->Show();
  Dimensionar(StringGrid2, 3, Etiquetas.NumElementos + 1);
  StringGrid2->Cells[0][0] = "N. Entrada";
  StringGrid2->Cells[1][0] = CabeceraControl;
  StringGrid2->Cells[2][0] = "Entradas Dato del Mux";
  for (int32_t r = 1; r <= Etiquetas.NumElementos; ++r) {
    StringGrid2->Cells[0][r] = std::to_string(r - 1);
    StringGrid2->Cells[1][r] = Etiquetas(r).Cadena();
    StringGrid2->Cells[2][r] = Expresiones(r).Cadena();
  }
}

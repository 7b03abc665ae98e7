/*
 * Runs the program's main window: it holds one active logic function, shows it as a truth table
 * and minimises it by Quine-McCluskey, with the stages listed in the same grid. A function from a
 * file or from the entry form first has the current one closed, then passes through Especificar,
 * which makes it active once accepted. The window is also the engine's progress listener and lets
 * messages through in mid-run, so ejecutando_, cierrePendiente_ and the disabled menus protect
 * Funcion until the engine returns. A successful run stores the implicants and their form, from
 * which the expression and the hazard analysis are made.
 */
#include "simplifier/forms/formmain.h"

#include "simplifier/engine/entradasalida.h"
#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formespfunlog.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"
#include "simplifier/forms/tablaverdad.h"
#include "simplifier/forms/texto.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

TFormMain* FormMain = nullptr;

namespace {

// The limit itself passes without a question: 12 variables run at once, 13 bring up the warning.
constexpr int MAX_VARIABLES_SIN_AVISO = 12;
// Columns 0 to 2 hold the row number, its binary form and the function's value. MostrarIteracion
// relies on the same split when it adds 2 to the stage number.
constexpr int PRIMERA_COLUMNA_ETAPAS = 3;

// The arguments must match the conversions in the format, as nothing checks them here. A result
// longer than 511 characters is cut to fit the buffer.
std::string Formato(const char* formato, auto... valores) {
  char texto[512];
  std::snprintf(texto, sizeof texto, formato, valores...);
  return texto;
}

// Runs a handler's body under the error policy for both kinds of the
// program's exceptions.
void ConPolitica(TFormMain* form, const std::function<void()>& cuerpo) {
  // Just these two types stop here; an exception of another type passes on to whoever called the
  // handler.
  try {
    cuerpo();
  } catch (const TExcStd& e) {
    form->TratarExcStd(e);
  } catch (const char* texto) {
    form->TratarTexto(texto);
  }
}

}  // namespace

TFormMain::TFormMain() {
  SetCaption(W("Mirvolt - Simplificación de Funciones Lógicas"));
  SetBounds(0, 0, 675, 480);
  SetFont({"MS Sans Serif", 8, 0, clBlack});

  MainMenu1 = new TMainMenu(this);
  Archivo1 = new TMenuItem(MainMenu1, W("&Función"));
  Especificar1 = new TMenuItem(Archivo1, "&Especificar");
  N1 = new TMenuItem(Archivo1, "-");
  AbrirFuncin1 = new TMenuItem(Archivo1, "&Abrir");
  Guardarcomo1 = new TMenuItem(Archivo1, "&Guardar como ...");
  CerrarFuncin1 = new TMenuItem(Archivo1, "&Cerrar");
  N3 = new TMenuItem(Archivo1, "-");
  Salir1 = new TMenuItem(Archivo1, "&Salir");
  Simplificacin1 = new TMenuItem(MainMenu1, W("&Simplificación"));
  MtodoQuineMcCluskey1 = new TMenuItem(Simplificacin1, W("Método &Quine-McCluskey"));
  N2 = new TMenuItem(Simplificacin1, "-");
  SumadeProductos1 = new TMenuItem(Simplificacin1, "Obtener Suma de Productos");
  // The tick starts in step with SumaProductos, which is true by default.
  SumadeProductos1->SetChecked(true);
  SumadeProductos1->SetDefault(true);
  Herramientas1 = new TMenuItem(MainMenu1, "&Herramientas");
  ComparardosFuncionesLgicas1 = new TMenuItem(Herramientas1, "&Comparar dos Funciones");
  AnalizarRiesgosdelaFuncin1 = new TMenuItem(Herramientas1, "&Analizar Riesgos");
  ImplementacindeFuncionesconMultiplexores1 =
      new TMenuItem(Herramientas1, W("Implementar la Función con un Multiplexor"));
  Personalizar1 = new TMenuItem(MainMenu1, "&Personalizar");
  CambiarFondo1 = new TMenuItem(Personalizar1, "&Cambiar Fondo");
  Ayuda1 = new TMenuItem(MainMenu1, "A&yuda");
  Acercade1 = new TMenuItem(Ayuda1, "&Acerca de ..");
  SetMenu(MainMenu1);

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alTop);
  Panel1->SetBevelOuter(bvLowered);
  Label1 = new TLabel(Panel1);
  Label1->SetBounds(8, 13, 110, 13);
  Label1->SetCaption(W("Expresión Simplif. F"));
  Edit1 = new TEdit(Panel1);
  Edit1->SetBounds(128, 9, 521, 21);
  Edit1->SetReadOnly(true);
  ProgressBar1 = new TProgressBar(Panel1);
  // The bar takes the same strip of Panel1 as the label and the expression (x from 8 to 657), so
  // the methods below hide one before they show the other.
  ProgressBar1->SetBounds(8, 12, 649, 16);
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(100);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetSimplePanel(true);

  Panel2 = new TPanel(this);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvLowered);
  StringGrid1 = new TStringGrid(Panel2);
  StringGrid1->SetAlign(alClient);
  StringGrid1->SetDefaultColWidth(65);
  StringGrid1->SetDefaultRowHeight(16);
  StringGrid1->SetOptions(OPCIONES_REJILLA);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetDefaultExt("txt");
  OpenDialog1->SetTitle(W("Abrir Función Lógica"));
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing);
  SaveDialog1->SetTitle(W("Salvar Función Lógica"));
  FontDialog1 = new TFontDialog(this);
  FontDialog1->SetFont({"MS Sans Serif", 8, 0, clBlack});

  OnShow = Handler(this, &TFormMain::FormShow);
  OnCloseQuery = Handler(this, &TFormMain::FormCloseQuery);
  Especificar1->OnClick = Handler(this, &TFormMain::Especificar1Click);
  AbrirFuncin1->OnClick = Handler(this, &TFormMain::AbrirFuncin1Click);
  Guardarcomo1->OnClick = Handler(this, &TFormMain::Guardarcomo1Click);
  CerrarFuncin1->OnClick = Handler(this, &TFormMain::CerrarFuncin1Click);
  Salir1->OnClick = Handler(this, &TFormMain::Salir1Click);
  MtodoQuineMcCluskey1->OnClick = Handler(this, &TFormMain::MtodoQuineMcCluskey1Click);
  SumadeProductos1->OnClick = Handler(this, &TFormMain::SumadeProductos1Click);
  CambiarFondo1->OnClick = Handler(this, &TFormMain::CambiarFondo1Click);
  Acercade1->OnClick = Handler(this, &TFormMain::Acercade1Click);
  StringGrid1->OnDblClick = Handler(this, &TFormMain::StringGrid1DblClick);
  ComparardosFuncionesLgicas1->OnClick = Handler(this, &TFormMain::ComparardosFuncionesLgicas1Click);
  AnalizarRiesgosdelaFuncin1->OnClick = Handler(this, &TFormMain::AnalizarRiesgosdelaFuncin1Click);
  ImplementacindeFuncionesconMultiplexores1->OnClick =
      Handler(this, &TFormMain::ImplementacindeFuncionesconMultiplexores1Click);
}

void TFormMain::Estado(std::string_view Texto) { StatusBar1->SetSimpleText(Texto); }

// Changes the flag and the status text together so that they agree. A caller with a message of its
// own has to write it afterwards, as Especificar does with its trace warning.
void TFormMain::PonerActiva(bool Activa) {
  FuncionActiva = Activa;
  Estado(Activa ? W("Hay una Función Lógica Activa") : W("No hay Función Lógica Activa"));
}

void TFormMain::FormShow(TObject*) {
  Edit1->Hide();
  Label1->Hide();
  ProgressBar1->Hide();
  StringGrid1->Hide();
}

// Salir1 doubles as the sign that closing is allowed. DeshabilitarMenus greys it for the length of
// a run, so the window's own close button is refused too while the engine is letting messages
// through.
void TFormMain::FormCloseQuery(TObject*, bool& CanClose) { CanClose = Salir1->Enabled(); }

void TFormMain::Salir1Click(TObject*) { Close(); }

void TFormMain::Acercade1Click(TObject*) { AboutForm->ShowModal(); }

// The tick only chooses the form of the next run. The form of the implicants already stored stays
// in SumaProductos, which changes when a run succeeds.
void TFormMain::SumadeProductos1Click(TObject*) { SumadeProductos1->SetChecked(!SumadeProductos1->Checked()); }

void TFormMain::CambiarFondo1Click(TObject*) {
  if (FontDialog1->Execute()) StringGrid1->SetFont(FontDialog1->Font());
}

void TFormMain::StringGrid1DblClick(TObject*) { MostrarFila(StringGrid1); }

void TFormMain::ComparardosFuncionesLgicas1Click(TObject*) {
  try {
    FormComparar->ShowModal();
  } catch (const TExcStd& e) {
    TratarExcStd(e);
  }
}

// Without a minimised function the hazard form says so itself.
void TFormMain::AnalizarRiesgosdelaFuncin1Click(TObject*) {
  try {
    // SumaProductos is passed rather than the menu's tick, because the user may have changed the
    // tick since the implicants were found.
    FormRiesgos->AsignarFuncion(Funcion, SumaProductos);
    FormRiesgos->ShowModal();
  } catch (const TExcStd& e) {
    TratarExcStd(e);
  }
}

void TFormMain::ImplementacindeFuncionesconMultiplexores1Click(TObject*) {
  try {
    if (!FuncionActiva) {
      Application->MessageBox(W("No hay función lógica abierta."), W("Implementación de Funciones con Multiplexores"),
                              MB_OK);
      return;
    }
    FormImpMux->Funcion = Funcion;
    FormImpMux->ShowModal();
  } catch (const TExcStd& e) {
    TratarExcStd(e);
  }
}

// The list must name the same items as DeshabilitarMenus, or one of them would stay grey after a
// run.
void TFormMain::HabilitarMenus() {
  for (TMenuItem* m : {Especificar1, AbrirFuncin1, CerrarFuncin1, Salir1, MtodoQuineMcCluskey1}) m->SetEnabled(true);
}

void TFormMain::DeshabilitarMenus() {
  // "Especificar" too: the function must not change under the engine.
  for (TMenuItem* m : {Especificar1, AbrirFuncin1, CerrarFuncin1, Salir1, MtodoQuineMcCluskey1}) m->SetEnabled(false);
}

void TFormMain::CerrarFuncin1Click(TObject*) { CerrarFuncion(); }

// True when no function is active afterwards. During a run the question
// waits until the engine has returned.
bool TFormMain::CerrarFuncion() {
  // The engine is still working on Funcion, so it cannot be emptied now. This happens when showing
  // a stage throws: MostrarListaImp hands the exception to the policy, which ends here. The
  // request is noted, and MtodoQuineMcCluskey1Click repeats it after the run.
  if (ejecutando_) {
    cierrePendiente_ = true;
    return false;
  }
  // With nothing active there is nothing to ask, and the callers that open or specify a function
  // go straight on.
  if (!FuncionActiva) return true;
  if (Application->MessageBox(W("¿Está seguro de querer cerrar la función actual?"), W("Cerrar Función Lógica"),
                              MB_YESNO) != IDYES)
    return false;
  Funcion.CambiarNumVar(0);
  // The implicants go as well, so that those of the closed function are not handed to the hazard
  // form later.
  Funcion.Implicantes.Vaciar();
  PonerActiva(false);
  Edit1->Hide();
  Label1->Hide();
  ProgressBar1->Hide();
  LimpiarTabla();
  StringGrid1->Hide();
  Repaint();
  return true;
}

void TFormMain::AbrirFuncin1Click(TObject*) {
  ConPolitica(this, [this] {
    // The active function stays as it is until a file has been read.
    if (!OpenDialog1->Execute()) return;
    TFunLogicaCan leida(0);
    // Only 1 means that the file was read; any other value is an error code that TextoErrorLectura
    // puts into words.
    const int resultado = LeerFuncion(OpenDialog1->FileName().c_str(), leida);
    if (resultado != 1) {
      Application->MessageBox(W("Error al abrir archivo. El formato del archivo no es correcto.\nInformación:\n") +
                                  TextoErrorLectura(resultado).Cadena(),
                              W("Abrir Función Lógica"), MB_OK);
      return;
    }
    // The question comes after a good read. If the user answers no, the function just read is
    // dropped and the active one stays.
    if (!CerrarFuncion()) return;
    FormEspFunLog->Funcion = leida;
    Especificar(true);
  });
}

void TFormMain::Especificar1Click(TObject*) {
  ConPolitica(this, [this] {
    if (CerrarFuncion()) Especificar(false);
  });
}

// FormEspFunLog, the function entry form, loaded with its function or new; its
// function becomes the active one when the user accepts it.
void TFormMain::Especificar(bool Cargada) {
  FormEspFunLog->FuncionCargada = Cargada;
  // Cleared before each showing, so that a trace error from an earlier one is not reported again.
  FormEspFunLog->ErrorTraza = 0;
  if (FormEspFunLog->ShowModal() == mrOk) {
    Funcion = FormEspFunLog->Funcion;
    PonerActiva(true);
    // The student reads the trace to see how the expression was taken: an
    // older one must not pass for it, and the work goes on.
    if (FormEspFunLog->ErrorTraza != 0)
      Estado(W("Hay una Función Lógica Activa. " +
               NoSePuedeEscribir(EnCarpetaActual("SalidaParse.txt"), FormEspFunLog->ErrorTraza)));
  } else {
    // Both callers have closed the previous function by now, so cancelling the form leaves the
    // window without one.
    PonerActiva(false);
  }
  // Called for either answer, because without an active function it hides the grid and the label.
  MostrarTablaVerdad();
}

void TFormMain::Guardarcomo1Click(TObject*) {
  try {
    if (!FuncionActiva) {
      Application->MessageBox(W("No hay función lógica abierta."), W("Guardar Función Lógica"), MB_OK);
      return;
    }
    if (!SaveDialog1->Execute()) return;
    const std::string& fichero = SaveDialog1->FileName();
    int error = 0;
    // -1 means the file could not be opened and -2 that it could not be written; the reason comes
    // back in error. With other results nothing is shown.
    switch (EscribirFuncion(fichero.c_str(), Funcion, &error)) {
      case -1:
        Application->MessageBox(W("No se puede abrir el fichero especificado.\n" + FicheroYRazon(fichero, error)),
                                W("Guardar Función Lógica"), MB_OK);
        break;
      case -2: Application->MessageBox(W(NoSePuedeEscribir(fichero, error)), W("Guardar Función Lógica"), MB_OK); break;
      default: break;
    }
  } catch (const TExcStd& e) {
    TratarExcStd(e);
  }
}

// Rebuilds the grid from Funcion: sizes it, writes the headings, then numbers the rows and fills
// in the values. Without an active function it only hides the grid and its label.
void TFormMain::MostrarTablaVerdad() {
  ConPolitica(this, [&] {
    if (!FuncionActiva) {
      StringGrid1->Hide();
      Label1->Hide();
      return;
    }
    const int n = Funcion.NumVar;
    const int filas = Funcion.NumFilas();
    const int ancho = AnchoNumeros(filas);
    StringGrid1->Show();
    Label1->Show();
    // One row more than the table leaves room for the headings. The columns grow with the
    // variables: with 4 there are 12, of which columns 3 to 11 can take stages 1 to 9.
    Dimensionar(StringGrid1, n + 8, filas + 1);
    StringGrid1->Cells[0][0] = "Num";
    StringGrid1->Cells[1][0] = "Minterm";
    StringGrid1->Cells[2][0] = std::string("Valor ") + Funcion.Nombre.Cadena();
    // Grid row 0 is the heading, so table row r - 1 stands in grid row r: row 0 of the table in
    // grid row 1.
    for (int r = 1; r <= filas; ++r) {
      StringGrid1->Cells[0][r] = NumeroFila(r - 1, ancho);
      StringGrid1->Cells[1][r] = BinarioFila(n, r - 1);
      StringGrid1->Cells[2][r] = "0";
    }
    MarcarValores(StringGrid1, 2, Funcion);
  });
}

// Blanks the headings too, but leaves the size of the grid as it is; Dimensionar sets that when
// the next table is shown.
void TFormMain::LimpiarTabla() {
  ConPolitica(this, [&] {
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
      for (int r = 0; r < StringGrid1->RowCount(); ++r) StringGrid1->Cells[c][r] = "";
  });
}

// Stage columns of an earlier run would mix with this one's.
void TFormMain::LimpiarEtapas() {
  // MostrarListaImp may have lengthened the grid. If a function of 16 rows had a stage of 20
  // implicants, the grid went from 17 rows to 21 and is cut back to 17 here.
  StringGrid1->SetRowCount(Funcion.NumFilas() + 1);
  for (int c = PRIMERA_COLUMNA_ETAPAS; c < StringGrid1->ColCount(); ++c)
    for (int r = 0; r < StringGrid1->RowCount(); ++r) StringGrid1->Cells[c][r] = "";
}

void TFormMain::MostrarListaImp(int Columna, const TqzString& Titulo, const TListaImp& Lista) {
  ConPolitica(this, [&] {
    // The grid only grows here. A shorter stage must not cut off the truth table or a longer stage
    // beside it.
    if (StringGrid1->RowCount() < Lista.NumElementos + 1) StringGrid1->SetRowCount(Lista.NumElementos + 1);
    StringGrid1->Cells[Columna][0] = Titulo.Cadena();
    TqzString texto;
    for (int32_t r = 1; r <= Lista.NumElementos; ++r) {
      // The list counts from 1, so implicant r goes into grid row r, just below the title in row
      // 0.
      Lista(r)->Texto(texto);
      StringGrid1->Cells[Columna][r] = texto.Cadena();
    }
    // Lets the new column be painted while the engine still holds the thread. Clicks get through
    // as well, which is why the menus are disabled during a run.
    Application->ProcessMessages();
  });
}

// A null text is shown as a dash: 40 without a text gives "Progreso actual: 40 / 100 [ - ]".
int TFormMain::MostrarProgreso(int Porcentaje, const char* Texto) {
  ProgressBar1->SetPosition(Porcentaje);
  Estado("Progreso actual: " + std::to_string(Porcentaje) + " / 100 [" + (Texto ? Texto : " - ") + "]");
  Application->ProcessMessages();
  return 1;
}

// Stage 1 lands in column 3, the first one after the truth table.
void TFormMain::MostrarIteracion(int Etapa, const TListaImp& Lista, const TqzString& Titulo) {
  MostrarListaImp(Etapa + 2, Titulo, Lista);
}

// Lifts both guards of a run: ejecutando_, which makes CerrarFuncion wait, and the disabled
// Salir1, which makes FormCloseQuery refuse.
void TFormMain::TerminarEjecucion() {
  ejecutando_ = false;
  ProgressBar1->Hide();
  HabilitarMenus();
}

// The window as before the run, the expression of an earlier one included,
// which still stands for the function; of the failed run only the stages it
// reached and the failure.
void TFormMain::MostrarFallo(bool ConExpresion) {
  ProgressBar1->Hide();
  Label1->Show();
  Edit1->SetVisible(ConExpresion);
  Estado(W("Error: No se puede simplificar la función."));
}

void TFormMain::MtodoQuineMcCluskey1Click(TObject*) {
  const auto t0 = std::chrono::steady_clock::now();
  // The engine fills this local list, and it is copied into Funcion only on success. A failed run
  // therefore leaves the implicants of an earlier one in place.
  TListaImp resultado(100);
  if (!FuncionActiva) {
    Application->MessageBox(W("Error: No hay Función Lógica Activa. Abra una antes de realizar esta operación."),
                            "Crear Tabla Quine-McCluskey", MB_OK);
    return;
  }
  // Declining returns before anything has changed, so the window keeps its table and its earlier
  // expression.
  if (Funcion.NumVar > MAX_VARIABLES_SIN_AVISO &&
      Application->MessageBox(
          W("Aviso: La función lógica que desea simplificar tiene más de 12 variables independientes.\n"
            "El método de simplificación de Quine-McCluskey en el que se basa este programa\n"
            "sólo es adecuado para funciones de hasta 12 variables independientes.\n\n"
            "El Tiempo necesario para obtener la expresión simplificada de la función puede\n"
            "ser excesivamente alto.\n\n¿Desea continuar?\n\n"
            "Pulse \"si\" para intentar simplificarla, o \"no\" para volver."),
          W("Simplificar Función Lógica"), MB_YESNO) != IDYES)
    return;

  // A run that ended in an exception of another type skipped the question at the end and may have
  // left this set.
  cierrePendiente_ = false;
  // Has to be read before Edit1 is hidden below, since MostrarFallo uses it to bring back the
  // expression of an earlier run.
  const bool conExpresion = Edit1->Visible();
  try {
    // The menus go off before the first ProcessMessages, or a click waiting in the queue could
    // open or close a function just as the run starts.
    DeshabilitarMenus();
    ejecutando_ = true;
    Edit1->Hide();
    Label1->Hide();
    ProgressBar1->SetPosition(0);
    ProgressBar1->Show();
    Estado(W("Aplicando Método Quine-McCluskey ..."));
    LimpiarEtapas();
    Application->ProcessMessages();
    // The form of the implicants kept: those of an earlier run stay after
    // a failed one, and the hazard analysis reads them in their own form.
    const bool sumaProductos = SumadeProductos1->Checked();

    int errorBitacora = 0;
    // The engine reports to this window through MostrarProgreso and MostrarIteracion, and returns
    // 1 on success. A failure to write its log comes back separately in errorBitacora.
    const int codigo = QuineMcCluskey(Funcion, resultado, "QMcCluskeyAlg.txt", sumaProductos, this, &errorBitacora);
    if (codigo != 1) {
      // Lowered here so that a close put off during the run can be asked about at the end of the
      // method.
      ejecutando_ = false;
      MostrarFallo(conExpresion);
      std::string texto = "Error: No se puede simplificar la función.\nCódigo de error: " + std::to_string(codigo) + ".";
      if (errorBitacora != 0) texto += "\n" + NoSePuedeEscribir(EnCarpetaActual("QMcCluskeyAlg.txt"), errorBitacora);
      Application->MessageBox(W(texto), W("Simplificar Función"), MB_OK);
      HabilitarMenus();
    } else {
      // Reached only with code 1, so after a failure SumaProductos still describes the older
      // implicants.
      SumaProductos = sumaProductos;
      ProgressBar1->SetPosition(98);
      Estado(W("Función Mínima Encontrada ..."));
      Application->ProcessMessages();
      Funcion.Implicantes = resultado;
      ProgressBar1->SetPosition(99);
      Application->ProcessMessages();
      TqzString expresion;
      ExpresionATexto(Funcion, expresion, SumaProductos);
      // The hazard form gets the new result at once, which also clears the verdict and lists it
      // had for the previous one.
      FormRiesgos->AsignarFuncion(Funcion, SumaProductos);
      Edit1->SetText(expresion.Cadena());
      ProgressBar1->SetPosition(100);
      Estado("Liberando Memoria ...");
      Application->ProcessMessages();

      // Comes before the closing status text and the expression, because it hides the bar that
      // lies over them.
      TerminarEjecucion();
      const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - t0;
      // The count is a double in seconds, as %f needs, and is shown with six decimals: a quarter
      // of a second reads 0.250000.
      Estado(Formato(W("Expresión Mínima de F Encontrada en : %f segundos.").c_str(), segundos.count()));
      Edit1->Show();
      Label1->Show();
    }
  } catch (const TExcStd& e) {
    // The policy runs before the menus come back, so "No" is refused like
    // any close during a run; the engine has returned, so the closing
    // question need not wait.
    ejecutando_ = cierrePendiente_ = false;
    MostrarFallo(conExpresion);
    TratarExcStd(e);
    TerminarEjecucion();
  } catch (const char* texto) {
    ejecutando_ = cierrePendiente_ = false;
    MostrarFallo(conExpresion);
    TratarTexto(texto);
    TerminarEjecucion();
  } catch (...) {
    // Other exceptions are not for the policy. The window and menus are put back, and the
    // exception goes on to the caller without the closing question.
    TerminarEjecucion();
    MostrarFallo(conExpresion);
    throw;
  }
  // The question put off during the run. ejecutando_ is false by now, so CerrarFuncion asks
  // instead of postponing it again.
  if (cierrePendiente_) {
    cierrePendiente_ = false;
    CerrarFuncion();
  }
}

// An answer of mrNo tries to close the window, which FormCloseQuery refuses while Salir1 is
// disabled. Unless the application is ending, the question about closing the function follows
// either way.
void TFormMain::TratarExcStd(const TExcStd& E) {
  if (FormExc->Mostrar(E) == mrNo) Close();
  // Once the application ends there is nothing left to ask about.
  if (!Application->Terminated()) CerrarFuncion();
}

void TFormMain::TratarTexto(const char* Texto) {
  InformarTexto(Texto);
  // A null text leaves the status bar empty, since a string cannot be built from a null pointer.
  Estado(Texto ? Texto : "");
  CerrarFuncion();
}

/*
 * Drives the main window through its event handlers and menu items, then checks what a user would
 * see: table cells, status text, visible controls, modal windows and files on disk. A handler does
 * not return until its modal windows are answered, so responders are queued with Esperar before
 * the click, in the order the windows will appear. Afterwards ModalLog tells which windows came
 * and SinPendientes tells whether the queued answers were used up. The tests act on the global
 * FormMain, except for one that builds a form whose run throws. File names without a folder are
 * resolved against the current directory, where the run log and the parse trace are written.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "test_support/test_file_size_limit.h"
#include "test_support/user_input.h"
#include "platform/filewrite/tests/special_files.h"

#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"
#include "simplifier/forms/texto.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <optional>

#include <regex>

namespace fs = std::filesystem;

namespace {

using FormMainTest = FormulariosTest;

// Stops at the first disabled item, so true means that all five are enabled. These items are
// locked while a run lasts, and the tests call this afterwards to see that they came back. The
// default argument is evaluated at each call; a test with its own form passes that one instead.
bool MenusDeEjecucionHabilitados(const TFormMain* f = FormMain) {
  for (TMenuItem* m : {f->Especificar1, f->AbrirFuncin1, f->CerrarFuncin1, f->Salir1, f->MtodoQuineMcCluskey1})
    if (!m->Enabled()) return false;
  return true;
}

// A is the highest bit, so the minterms are 000, 100, 110 and 111. 0 and 4 merge into -00 (~B*~C),
// 6 and 7 into 11- (A*B). 4 and 6 also merge into 1-0, but the other two already cover both, so
// the minimal sum has two implicants.
const Definicion F3{"F", "A, B, C", "0, 4, 6, 7", ""};

TEST_F(FormMainTest, TruthTableShowsRowsValuesAndDontCares) {
  struct Caso {
    Definicion definicion;
    // Row 0 holds the titles, so minterm m stands in row m + 1.
    int fila;
    std::string num, minterm, valor;
  };
  // Numbers are padded to the width of the largest one: two digits for 4 variables (up to 15),
  // four for 10 variables (up to 1023). Minterm 512 therefore reads "0512" in row 513. The
  // ten-variable cases also have an empty name, which leaves the title as "Valor " with its
  // trailing space.
  const Caso casos[] = {
      {{"G", "A B C D", "1 5 15", "5 9"}, 1, "00", "0000", "0"},
      {{"G", "A B C D", "1 5 15", "5 9"}, 2, "01", "0001", "1"},
      {{"G", "A B C D", "1 5 15", "5 9"}, 6, "05", "0101", "X"},  // in both lists
      {{"G", "A B C D", "1 5 15", "5 9"}, 10, "09", "1001", "X"},
      {{"G", "A B C D", "1 5 15", "5 9"}, 16, "15", "1111", "1"},
      {{"", "A B C D E F G H I J", "1023", "512"}, 1, "0000", "0000000000", "0"},
      {{"", "A B C D E F G H I J", "1023", "512"}, 513, "0512", "1000000000", "X"},
      {{"", "A B C D E F G H I J", "1023", "512"}, 1024, "1023", "1111111111", "1"},
  };
  for (const Caso& c : casos) {
    Especificar(c.definicion);
    const int n = FormMain->Funcion.NumVar;
    EXPECT_TRUE(FormMain->StringGrid1->Visible());
    // With 4 variables this means 12 columns and 17 rows; with 10 variables, 18 columns and 1025
    // rows.
    EXPECT_EQ(FormMain->StringGrid1->ColCount(), n + 8);
    EXPECT_EQ(FormMain->StringGrid1->RowCount(), (1 << n) + 1);
    EXPECT_EQ(Celda(0, 0), "Num");
    EXPECT_EQ(Celda(1, 0), "Minterm");
    EXPECT_EQ(Celda(2, 0), "Valor " + c.definicion.nombre);
    EXPECT_EQ(Celda(0, c.fila), c.num);
    EXPECT_EQ(Celda(1, c.fila), c.minterm);
    EXPECT_EQ(Celda(2, c.fila), c.valor) << c.num;
    EXPECT_EQ(Estado(), "Hay una Función Lógica Activa");
    EXPECT_TRUE(FormMain->Label1->Visible());
    EXPECT_FALSE(FormMain->Edit1->Visible());
    // Closing asks for confirmation, so the answer must be waiting before the click. The function
    // has to be closed here, or the next round would meet that question before its definition
    // form.
    Esperar(Contestar(IDYES));
    FormMain->CerrarFuncin1Click(nullptr);
    EXPECT_EQ(Estado(), "No hay Función Lógica Activa");
    EXPECT_FALSE(FormMain->StringGrid1->Visible());
  }
}

TEST_F(FormMainTest, MinimisingShowsProgressStagesTheResultAndWritesTheLog) {
  Especificar(F3);
  bool visto = false;
  // The first message turn of the run.
  QTimer::singleShot(0, [&] {
    visto = true;
    EXPECT_TRUE(FormMain->ProgressBar1->Visible());
    EXPECT_FALSE(FormMain->Edit1->Visible());
    EXPECT_FALSE(FormMain->Especificar1->Enabled());
    EXPECT_FALSE(FormMain->Salir1->Enabled());
    // Closing is refused during a run, so the Close call that follows must leave the application
    // running.
    EXPECT_FALSE(FormMain->CloseQuery());
    FormMain->Close();
    EXPECT_FALSE(Application->Terminated());
  });
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  // Without this check the test would pass even if the run processed no messages, because the
  // expectations in the timer would then not be evaluated.
  EXPECT_TRUE(visto);
  EXPECT_TRUE(MenusDeEjecucionHabilitados());
  EXPECT_FALSE(FormMain->ProgressBar1->Visible());
  EXPECT_TRUE(FormMain->Edit1->Visible());
  EXPECT_TRUE(FormMain->Label1->Visible());
  EXPECT_EQ(FormMain->Edit1->Text(), "F = ~B*~C + A*B");
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 2);
  // The time varies from run to run, so only its form is checked: digits, a point and exactly six
  // decimals.
  EXPECT_TRUE(std::regex_match(Estado(), std::regex("Expresión Mínima de F Encontrada en : \\d+\\.\\d{6} segundos\\.")))
      << Estado();
  EXPECT_EQ(Celda(3, 0), "Implicantes(1)");
  EXPECT_EQ(Celda(3, 1), "-00");
  EXPECT_EQ(Celda(4, 0), "Implicantes Primos");
  EXPECT_EQ(Celda(5, 0), "I. P. Esenciales");
  EXPECT_EQ(Celda(6, 0), "Cobertura");
  EXPECT_GT(fs::file_size("QMcCluskeyAlg.txt"), 0u);
  // The last window, if there was one, was a form and not a message box, so the run ended without
  // an error or a question.
  EXPECT_TRUE(ModalLog().empty() || ModalLog().back().Kind == mkForm);

  // A product of sums from the next run on, with the earlier stages gone.
  FormMain->StringGrid1->Cells[9][1] = "viejo";
  FormMain->SumadeProductos1Click(nullptr);
  EXPECT_FALSE(FormMain->SumadeProductos1->Checked());
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  EXPECT_FALSE(FormMain->SumaProductos);
  // The zeros of F are 1, 2, 3 and 5. A+~B is 0 for A=0, B=1, which is 2 and 3; B+~C is 0 for B=0,
  // C=1, which is 1 and 5.
  EXPECT_EQ(FormMain->Edit1->Text(), "F = (A+~B) * (B+~C)");
  EXPECT_EQ(Celda(9, 1), "");
  FormMain->SumadeProductos1Click(nullptr);
}

// Every title of the table, the stages' included, shows whole in its
// column, in the font and with the margins the titles are drawn with.
TEST_F(FormMainTest, TheTitlesOfTheTableFitTheirColumns) {
  Especificar(F3);
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  FormMain->Show();
  // Lets the pending show and layout events run, so that the widths read below are the ones on
  // screen.
  Application->ProcessMessages();
  auto* vista = qobject_cast<QTableView*>(FormMain->StringGrid1->Handle());
  ASSERT_TRUE(vista);
  QHeaderView* titulos = vista->horizontalHeader();
  const QFontMetrics medidas(titulos->font());
  // The style's header margin applies to one side, so it is counted twice.
  const int margenes = 2 * titulos->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titulos);
  // Grid column 0 is not a section of the horizontal header. Grid column c is therefore section c
  // - 1, and section 0 below is the "Minterm" column.
  for (int c = 1; c < FormMain->StringGrid1->ColCount(); ++c) {
    const QString titulo = QString::fromStdString(Utf8(Celda(c, 0)));
    EXPECT_GE(titulos->sectionSize(c - 1), medidas.horizontalAdvance(titulo) + margenes) << titulo.toStdString();
  }
  EXPECT_EQ(titulos->sectionSize(0), 65) << "\"Minterm\" keeps the designed width";
  FormMain->Handle()->grab().save(QString::fromStdString(TestPicturePath("formmain_titulos.png")));
}

TEST_F(FormMainTest, ProgressAndStateTexts) {
  FormMain->MostrarProgreso(51, W("Buscando Implicantes Primos Esenciales ...").c_str());
  EXPECT_EQ(Estado(), "Progreso actual: 51 / 100 [Buscando Implicantes Primos Esenciales ...]");
  EXPECT_EQ(FormMain->ProgressBar1->Position(), 51);
  // A null text is accepted and shown as " - ".
  FormMain->MostrarProgreso(7, nullptr);
  EXPECT_EQ(Estado(), "Progreso actual: 7 / 100 [ - ]");

  Esperar(Contestar(IDOK));
  // With no function open the handler shows one error box and returns. The status bar keeps the
  // earlier progress text, which shows that no run was timed.
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(Utf8(ModalLog()[0].Text),
            "Error: No hay Función Lógica Activa. Abra una antes de realizar esta operación.");
  EXPECT_EQ(ModalLog()[0].Caption, "Crear Tabla Quine-McCluskey");
  EXPECT_EQ(Estado(), "Progreso actual: 7 / 100 [ - ]");  // no timing text

  // Cancelling the definition form opens no function, but it does refresh the status bar.
  Esperar(Cancelar());
  FormMain->Especificar1Click(nullptr);
  EXPECT_EQ(Estado(), "No hay Función Lógica Activa");
  Especificar(F3);
  EXPECT_EQ(Estado(), "Hay una Función Lógica Activa");
}

TEST_F(FormMainTest, MoreThanTwelveVariablesAsksFirst) {
  const std::string doce = "A B C D E F G H I J K L";
  // Minterms 0 and 1 differ only in the last variable, so it drops out and the expected expression
  // has one literal fewer than there are variables: eleven here, twelve with M added.
  Especificar({"F", doce, "0 1", ""});
  FormMain->MtodoQuineMcCluskey1Click(nullptr);  // exactly 12: no question
  EXPECT_TRUE(ModalLog().back().Kind == mkForm);
  EXPECT_EQ(FormMain->Edit1->Text(), "F = ~A*~B*~C*~D*~E*~F*~G*~H*~I*~J*~K");

  // A function is already open, so its closing question comes first and the definition form
  // second; the answers are queued in that order.
  Esperar(Contestar(IDYES));
  Esperar(Aceptar({"F", doce + " M", "0 1", ""}));
  FormMain->Especificar1Click(nullptr);
  // With the old log gone, the presence of the file tells whether a run took place: absent after
  // "No", there again after "Yes".
  fs::remove("QMcCluskeyAlg.txt");
  const std::string estado = Estado();
  Esperar([](TModalWindow& w) {
    EXPECT_EQ(Utf8(w.Caption()), "Simplificar Función Lógica");
    // A position of 0 means the message begins with this warning; whatever text follows it is not
    // checked.
    EXPECT_EQ(Utf8(w.Text()).find(
                  "Aviso: La función lógica que desea simplificar tiene más de 12 variables independientes.\n"),
              0u);
    w.Answer(IDNO);
  });
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  EXPECT_EQ(Estado(), estado);
  EXPECT_TRUE(MenusDeEjecucionHabilitados());
  EXPECT_FALSE(fs::exists("QMcCluskeyAlg.txt"));
  // Column 3 is where a run puts its first stage title, so an empty cell confirms that no stage
  // was shown.
  EXPECT_EQ(Celda(3, 0), "");

  Esperar(Contestar(IDYES));
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  EXPECT_TRUE(fs::exists("QMcCluskeyAlg.txt"));
  EXPECT_EQ(FormMain->Edit1->Text(), "F = ~A*~B*~C*~D*~E*~F*~G*~H*~I*~J*~K*~L");
}

TEST_F(FormMainTest, ALogThatCannotBeWrittenStopsTheRunAndKeepsTheResult) {
  Especificar(F3);
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  const std::string expresion = FormMain->Edit1->Text();
  // The first run left a regular file under this name, and it must go before a folder can take its
  // place. A folder cannot be opened for writing, whatever the permissions of the user running the
  // test.
  fs::remove("QMcCluskeyAlg.txt");
  fs::create_directory("QMcCluskeyAlg.txt");
  Esperar(Contestar(IDOK));
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  ASSERT_FALSE(ModalLog().empty());
  // Named with its folder: Abrir and Guardar como move the current one.
  EXPECT_EQ(Utf8(ModalLog().back().Text),
            "Error: No se puede simplificar la función.\nCódigo de error: 0.\n"
            "No se puede escribir \"" +
                carpeta.Ruta("QMcCluskeyAlg.txt") + "\": Es un directorio.");
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Simplificar Función");
  // The implicants and the expression are still those of the first run: a failed run must not
  // clear or half replace an earlier result.
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 2);
  EXPECT_EQ(FormMain->Edit1->Text(), expresion);
  EXPECT_TRUE(MenusDeEjecucionHabilitados());
}

// What the main window shows of a run.
struct Vista {
  std::string estado;
  bool progreso, etiqueta, expresion;
  // Compares all four fields, so one expectation covers the whole display. GoogleTest finds
  // PrintTo by argument lookup and uses it to print a mismatch in words.
  bool operator==(const Vista&) const = default;
  friend void PrintTo(const Vista& v, std::ostream* os) {
    *os << "\"" << v.estado << "\"" << (v.progreso ? ", progress bar" : "") << (v.etiqueta ? ", label" : "")
        << (v.expresion ? ", expression" : "");
  }
};

// A failed run ends its display as a finished one does, while its box
// stands and after: the progress bar gives the field back, the status bar
// tells the failure, and an earlier run's expression, which still stands
// for the function, shows again; the form it was found in stays its own.
TEST_F(FormMainTest, AFailedRunEndsItsDisplayAsAFinishedOneDoes) {
  using namespace user_input;
  // Asks the widgets themselves, not the form's properties. Qt reports a widget as visible only if
  // its ancestors are too, which is why the test shows FormMain before it takes a reading.
  const auto vista = [this] {
    return Vista{Estado(), FormMain->ProgressBar1->Handle()->isVisible(), FormMain->Label1->Handle()->isVisible(),
                 FormMain->Edit1->Handle()->isVisible()};
  };
  const std::string fallo = "Error: No se puede simplificar la función.";
  // Empty until the error box has been seen. An empty optional is unequal to any Vista, so a box
  // that did not come fails the comparison.
  std::optional<Vista> conElAviso;
  const auto avisar = [&](TModalWindow& w) {
    conElAviso = vista();
    Retratar(FormMain, "formmain_fallo.png");
    EXPECT_NE(Utf8(w.Text()).find(carpeta.Ruta("QMcCluskeyAlg.txt")), std::string::npos) << Utf8(w.Text());
    w.Answer(IDOK);
  };
  // The box took the activation; the user is back in the main window.
  const auto minimizar = [] {
    Activate(FormMain->Handle());
    // Alt+S opens the menu and Q picks the run in it, so the run starts as it does from the
    // keyboard and not by a direct call to the handler.
    Key(Qt::Key_S, Qt::AltModifier);
    Key(Qt::Key_Q);
  };
  FormMain->Show();
  Especificar(F3);
  fs::create_directory("QMcCluskeyAlg.txt");

  Esperar(avisar);
  minimizar();
  ASSERT_TRUE(SinPendientes()) << "the menu did not start the run";
  const Vista sinExpresion{fallo, false, true, false};
  EXPECT_EQ(conElAviso, sinExpresion);
  EXPECT_EQ(vista(), sinExpresion);
  EXPECT_TRUE(MenusDeEjecucionHabilitados());

  // With the folder out of the way this run succeeds, so no answer is queued for it. It provides
  // the earlier expression that the second failure must leave standing.
  fs::remove("QMcCluskeyAlg.txt");
  minimizar();
  ASSERT_EQ(FormMain->Edit1->Text(), "F = ~B*~C + A*B");
  // Chooses the other form for the next run. That run fails, so SumaProductos must stay true,
  // matching the sum of products still on show.
  FormMain->SumadeProductos1Click(nullptr);
  fs::remove("QMcCluskeyAlg.txt");
  fs::create_directory("QMcCluskeyAlg.txt");
  // Forgets the first reading, so that the second comparison cannot be met by an old value.
  conElAviso.reset();
  Esperar(avisar);
  minimizar();
  ASSERT_TRUE(SinPendientes());
  const Vista conExpresion{fallo, false, true, true};
  EXPECT_EQ(conElAviso, conExpresion);
  EXPECT_EQ(vista(), conExpresion);
  EXPECT_EQ(FormMain->Edit1->Text(), "F = ~B*~C + A*B");
  EXPECT_TRUE(FormMain->SumaProductos) << "the implicants kept are a sum of products";
  FormMain->SumadeProductos1Click(nullptr);
  FormMain->Hide();
}

// The function is made all the same; the status bar tells that the trace
// the student may look at is not this expression's.
TEST_F(FormMainTest, ATraceThatCannotBeWrittenIsToldInTheStatusBar) {
  // The last field marks the third one as an expression and not a list of minterms. A*~B holds
  // only for A=1, B=0, which is minterm 2, hence the single minterm expected below.
  const Definicion porExpresion{"F", "A, B", "A*~B", "", true};
  // A FIFO under the trace's name stands for a target that exists but is not a regular file, so it
  // must be refused and not opened.
  special_files::MakeFifo("SalidaParse.txt");
  Especificar(porExpresion);
  EXPECT_EQ(Estado(), "Hay una Función Lógica Activa. No se puede escribir \"" + carpeta.Ruta("SalidaParse.txt") +
                          "\": No es un fichero regular.");
  Retratar(FormMain, "formmain_sin_traza.png");
  EXPECT_EQ(FormMain->Funcion.Minterminos.NumElementos, 1);

  fs::remove("SalidaParse.txt");
  // The function from the first half is still open, so its closing question comes before the
  // definition form.
  Esperar(Contestar(IDYES));
  Especificar(porExpresion);
  EXPECT_EQ(Estado(), "Hay una Función Lógica Activa");
  EXPECT_TRUE(fs::is_regular_file("SalidaParse.txt"));
}

// Started from a folder like /tmp, where another user has put a link to a
// file of the student's under the trace's name: the file is not written
// over, and the status bar names the link.
TEST_F(FormMainTest, APlantedTraceLinkIsNotFollowedAndIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link as another user";
  // Gives other users passage through the test folder without letting them list it, so that the
  // shared folder inside can be reached by the link's owner.
  fs::permissions(carpeta.Ruta(), fs::perms(0711));
  EscribirBytes("mio.txt", "mine");
  fs::create_directory("compartida");
  // Writable by everyone and with the sticky bit set, the same mode /tmp usually has.
  fs::permissions("compartida", fs::perms(01777));
  ASSERT_TRUE(special_files::PlantLink(carpeta.Ruta("mio.txt"), "compartida/SalidaParse.txt"));
  // The trace goes to the current folder, so the function must be specified from inside the shared
  // one. The folder is changed back before the checks because "mio.txt" is a relative name.
  fs::current_path("compartida");
  Especificar({"F", "A, B", "A*~B", "", true});
  fs::current_path(carpeta.Ruta());
  EXPECT_EQ(Estado(), "Hay una Función Lógica Activa. No se puede escribir \"" +
                          carpeta.Ruta("compartida/SalidaParse.txt") +
                          "\": Es un enlace que otro usuario hizo en una carpeta compartida.");
  EXPECT_EQ(LeerBytes("mio.txt"), "mine");
}

TEST_F(FormMainTest, ClosingOrReplacingTheFunctionDropsItsResult) {
  Especificar(F3);
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  ASSERT_EQ(FormMain->Funcion.Implicantes.NumElementos, 2);
  // Declining the question keeps the function, its result and its table.
  Esperar(Contestar(IDNO));
  FormMain->Especificar1Click(nullptr);
  EXPECT_TRUE(FormMain->FuncionActiva);
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 2);
  EXPECT_TRUE(SinPendientes());

  Esperar(Contestar(IDYES));
  FormMain->CerrarFuncin1Click(nullptr);
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 0);
  EXPECT_FALSE(FormMain->Edit1->Visible());

  Especificar(F3);
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  Esperar(Contestar(IDYES));
  // The question about the open function is answered first, then the form defines the new one.
  // Replacing must drop the old implicants just as closing does.
  Esperar(Aceptar({"G", "X Y", "3", ""}));
  FormMain->Especificar1Click(nullptr);
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 0);
  EXPECT_EQ(Celda(2, 0), "Valor G");
}

TEST_F(FormMainTest, SaveAndOpenRoundTripThroughTheFileDialogs) {
  const std::string ruta = carpeta.Ruta("función.txt");
  Especificar({"Función", "X, Y, Z", "1 3 7", "5"});
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  Esperar(Elegir(ruta));
  FormMain->Guardarcomo1Click(nullptr);
  EXPECT_EQ(ModalLog().back().Kind, mkSaveDialog);
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Salvar Función Lógica");
  ASSERT_TRUE(fs::exists(ruta));

  // A cancelled dialog and a file that is no function leave everything.
  Esperar(Cancelar());
  FormMain->AbrirFuncin1Click(nullptr);
  const std::string mala = carpeta.Ruta("mala.txt");
  // The header is written in a single-byte encoding, where F3 is "ó". The file stops after the
  // name, so reading it fails on the missing variable list.
  EscribirBytes(mala, "NombreFunci\xF3n = F\n");
  Esperar(Elegir(mala));
  // The file is read before the closing question is asked, so a bad file leads straight to the
  // error box and the open function keeps its result.
  Esperar(Contestar(IDOK));
  FormMain->AbrirFuncin1Click(nullptr);
  EXPECT_EQ(Utf8(ModalLog().back().Text),
            "Error al abrir archivo. El formato del archivo no es correcto.\n"
            "Información:\nFalta cabecera \"ListaVariables\" en la definición de función.");
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Abrir Función Lógica");
  EXPECT_TRUE(FormMain->FuncionActiva);
  // Minterms 1, 3 and 7 with don't-care 5 are the four rows where Z is 1, so the whole function
  // reduces to Z.
  EXPECT_EQ(Utf8(FormMain->Edit1->Text()), "Función = Z");
  EXPECT_TRUE(SinPendientes());

  // A good file brings three windows: the file dialog, the closing question, and the definition
  // form filled in from the file, with the name read-only.
  Esperar(Elegir(ruta));
  Esperar(Contestar(IDYES));
  Esperar([](TModalWindow& w) {
    TFormEspFunLog* f = FormEspFunLog;
    EXPECT_EQ(w.Form(), f);
    EXPECT_TRUE(f->Edit1->ReadOnly());
    EXPECT_TRUE(f->Button3->Enabled());
    EXPECT_EQ(Utf8(f->Edit1->Text()), "Función");
    EXPECT_EQ(f->Edit2->Text(), "X, Y, Z");
    EXPECT_EQ(f->Edit3->Text(), "1, 3, 7");
    EXPECT_EQ(f->Edit5->Text(), "5");
    f->Button1->Click();
  });
  FormMain->AbrirFuncin1Click(nullptr);
  EXPECT_TRUE(SinPendientes());
  EXPECT_TRUE(FormMain->FuncionActiva);
  EXPECT_EQ(Utf8(FormMain->Funcion.Nombre.Cadena()), "Función");
  EXPECT_EQ(FormMain->Funcion.Minterminos.NumElementos, 3);
  // Elements are counted from 1; 5 is the only don't-care.
  EXPECT_EQ(FormMain->Funcion.Indiferencias(1), 5);
  EXPECT_EQ(FormMain->Funcion.Implicantes.NumElementos, 0);
  // Row 6 is minterm 5, the don't-care that came back from the file.
  EXPECT_EQ(Celda(2, 6), "X");
  EXPECT_EQ(Utf8(Celda(2, 0)), "Valor Función");
}

// A function saved without an extension opens again, whether its name is
// typed or double-clicked in the list.
TEST_F(FormMainTest, AFunctionSavedWithoutExtensionOpensAgain) {
  const std::string ruta = carpeta.Ruta("funcF");
  Especificar(F3);
  Esperar(Elegir(ruta));
  FormMain->Guardarcomo1Click(nullptr);
  ASSERT_TRUE(fs::exists(ruta));
  EXPECT_FALSE(fs::exists(ruta + ".txt"));

  const TModalResponder doble = [ruta](TModalWindow& w) { w.DoubleClickFile(ruta); };
  // Both ways of choosing the file must lead to the same windows. A function is open at the start
  // of each round, F3 first and then the one just reopened, so the closing question comes both
  // times.
  for (const TModalResponder& elegir : {Elegir(ruta), doble}) {
    Esperar(elegir);
    Esperar(Contestar(IDYES));  // closes the function shown
    Esperar([](TModalWindow& w) {
      EXPECT_EQ(w.Form(), FormEspFunLog);
      EXPECT_EQ(FormEspFunLog->Edit3->Text(), "0, 4, 6, 7");
      FormEspFunLog->Button1->Click();
    });
    FormMain->AbrirFuncin1Click(nullptr);
    EXPECT_TRUE(SinPendientes());
    EXPECT_EQ(ModalLog().back().Kind, mkForm);  // no error box
    EXPECT_TRUE(FormMain->FuncionActiva);
    EXPECT_EQ(FormMain->Funcion.Minterminos.NumElementos, 4);
  }
}

TEST_F(FormMainTest, SaveReportsFilesThatCannotBeOpenedOrWritten) {
  Esperar(Contestar(IDOK));
  FormMain->Guardarcomo1Click(nullptr);
  EXPECT_EQ(Utf8(ModalLog().back().Text), "No hay función lógica abierta.");

  Especificar(F3);
  struct Caso {
    std::string ruta, mensaje;
    bool discoLleno;
  };
  // Neither a folder, a FIFO a link names nor a read-only file is replaced.
  fs::create_directory(carpeta.Ruta("carpeta"));
  special_files::MakeFifo(carpeta.Ruta("tuberia"));
  // The link's target is relative and so resolves from the folder that holds the link, next to the
  // FIFO.
  fs::create_symlink("tuberia", carpeta.Ruta("enlace.txt"));
  EscribirBytes(carpeta.Ruta("fija.txt"), "vieja");
  fs::permissions(carpeta.Ruta("fija.txt"), fs::perms(0444));
  EscribirBytes(carpeta.Ruta("llena.txt"), "vieja");
  // Each names the file and why, after the text of a file that could not be created.
  auto abrir = [&](const std::string& nombre, const std::string& razon) {
    return "No se puede abrir el fichero especificado.\n\"" + carpeta.Ruta(nombre) + "\": " + razon + ".";
  };
  for (const Caso& c :
       {Caso{carpeta.Ruta("carpeta"), abrir("carpeta", "Es un directorio"), false},
        Caso{carpeta.Ruta("enlace.txt"), abrir("enlace.txt", "No es un fichero regular"), false},
        Caso{carpeta.Ruta("fija.txt"), abrir("fija.txt", "Permiso denegado"), false},
        Caso{carpeta.Ruta("llena.txt"),
             "No se puede escribir \"" + carpeta.Ruta("llena.txt") + "\": Fichero demasiado grande.", true}}) {
    SCOPED_TRACE(c.ruta);
    Esperar(Elegir(c.ruta));
    Esperar(Contestar(IDYES));  // it exists: replace it
    Esperar(Contestar(IDOK));
    {
      // The limit of 16 bytes holds only inside this block and only for the last case. It makes
      // the write itself fail after the file was accepted, and it is lifted before the checks run.
      std::optional<FileSizeLimit> lleno;
      if (c.discoLleno) lleno.emplace(16);
      FormMain->Guardarcomo1Click(nullptr);
    }
    EXPECT_EQ(ModalLog().back().Text, c.mensaje);
    EXPECT_EQ(Utf8(ModalLog().back().Caption), "Guardar Función Lógica");
    EXPECT_TRUE(SinPendientes());
  }
  // is_fifo follows links, so this shows both that the link still stands and that it still leads
  // to the FIFO.
  EXPECT_TRUE(fs::is_fifo(carpeta.Ruta("enlace.txt")));
  EXPECT_EQ(LeerBytes(carpeta.Ruta("fija.txt")), "vieja");
  EXPECT_EQ(LeerBytes(carpeta.Ruta("llena.txt")), "vieja");
}

TEST_F(FormMainTest, DoubleClickShowsTheRowInTheInformationBox) {
  Especificar(F3);
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  std::string linea;
  Esperar([&](TModalWindow& w) {
    EXPECT_EQ(w.Form(), OKRightDlg);
    linea = OKRightDlg->Edit1->Text();
    OKRightDlg->OKBtn->Click();
  });
  // Row 8 is minterm 7, so the line joins its number, its bits 111 and its value 1 with " # ". The
  // stage columns have nothing that far down and add nothing to the line.
  FormMain->StringGrid1->SetRow(8);
  FormMain->StringGrid1DblClick(nullptr);
  EXPECT_EQ(linea, " # 7 # 111 # 1");  // the stage lists are shorter
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Información");
}

TEST_F(FormMainTest, TheErrorPolicyShowsTheExceptionOrTheTextAndOffersToClose) {
  Especificar(F3);
  // CD is "Í" in the single-byte encoding these messages use. A hex escape runs on through any hex
  // digits after it; here it ends because "n" is not one.
  const TExcStd e(502, "TLista:operator()->\xCDndice fuera de rango");
  Esperar([](TModalWindow& w) {
    EXPECT_EQ(w.Form(), FormExc);
    EXPECT_EQ(FormExc->Edit1->Text(), "502");
    w.Cancel();  // the close box goes on, as "Si" does
  });
  Esperar(Contestar(IDNO));
  FormMain->TratarExcStd(e);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(FormMain->FuncionActiva);
  // The closing question is the last entry in the log, so the window that told the error is the
  // one before it.
  EXPECT_EQ(Utf8(ModalLog()[ModalLog().size() - 2].Caption), "Información de Excepción");
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Cerrar Función Lógica");

  Esperar(Contestar(IDOK));
  Esperar(Contestar(IDYES));
  // A plain text takes the same path as an exception but is told in a message box, not in FormExc.
  // This time the closing question gets "Yes", so the function is closed.
  FormMain->TratarTexto("TImplicante - N\xFAmero de variables no v\xE1lida. M\xEDnimo 1.");
  EXPECT_EQ(Utf8(ModalLog()[ModalLog().size() - 2].Caption), "Error: Excepción Capturada:");
  EXPECT_EQ(Estado(), "No hay Función Lógica Activa");
  EXPECT_FALSE(FormMain->FuncionActiva);
}

TEST_F(FormMainTest, AnErrorDuringARunAsksToCloseOnlyAfterTheRun) {
  Especificar(F3);
  bool aplazada = false;
  // An error met while the engine works, as a stage column would meet it.
  QTimer::singleShot(0, [&] {
    FormMain->TratarTexto("fallo");
    // True only if the bar is still up and the closing question has not followed the error box,
    // which means the question was put off and not asked in the middle of the run.
    aplazada = FormMain->ProgressBar1->Visible() && ModalLog().back().Caption != W("Cerrar Función Lógica");
  });
  Esperar(Contestar(IDOK));
  Esperar(Contestar(IDYES));
  FormMain->MtodoQuineMcCluskey1Click(nullptr);
  EXPECT_TRUE(aplazada);
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Cerrar Función Lógica");
  EXPECT_FALSE(FormMain->FuncionActiva);
  EXPECT_TRUE(MenusDeEjecucionHabilitados());
  EXPECT_TRUE(SinPendientes());
}

// A main form whose engine fails part-way through a run with one of the
// program's exceptions, raised from the engine's progress report.
class TFormMainConFallo : public TFormMain {
 public:
  int MostrarProgreso(int Porcentaje, const char* Texto) override {
    TFormMain::MostrarProgreso(Porcentaje, Texto);
    // The base class has already shown the progress, and reports below 3 pass, so the exception
    // strikes a run that is under way with its display up.
    if (Porcentaje >= 3) throw TExcStd(502, "TLista:operator()->\xCDndice fuera de rango");
    return 1;
  }
};

TEST_F(FormMainTest, NoInTheExceptionFormOfARunIsRefusedAndTheMenusComeBackAfterThePolicy) {
  Especificar(F3);
  TFormMainConFallo form;
  // The form gets a function directly, without the definition form, so FuncionActiva has to be set
  // by hand too.
  form.Funcion = FormMain->Funcion;
  form.FuncionActiva = true;
  form.Show();
  // These start as true, so if a responder does not run, its EXPECT_FALSE below fails instead of
  // passing on an untouched value.
  bool salirEnElFormulario = true, salirEnLaPregunta = true, barraEnElFormulario = true;
  std::string estadoEnElFormulario;
  Esperar([&](TModalWindow& w) {
    EXPECT_EQ(w.Form(), FormExc);
    EXPECT_EQ(FormExc->Edit1->Text(), "502");
    salirEnElFormulario = form.Salir1->Enabled();
    barraEnElFormulario = form.ProgressBar1->Visible();
    estadoEnElFormulario = Utf8(form.StatusBar1->SimpleText());
    FormExc->Button2->Click();  // "No"
  });
  Esperar([&](TModalWindow& w) {
    EXPECT_EQ(Utf8(w.Caption()), "Cerrar Función Lógica");
    salirEnLaPregunta = form.Salir1->Enabled();
    w.Answer(IDNO);
  });
  form.MtodoQuineMcCluskey1Click(nullptr);
  EXPECT_TRUE(SinPendientes());
  EXPECT_FALSE(salirEnElFormulario);
  EXPECT_FALSE(barraEnElFormulario) << "the failure ends the run's display before it is told";
  EXPECT_EQ(estadoEnElFormulario, "Error: No se puede simplificar la función.");
  EXPECT_FALSE(salirEnLaPregunta) << "the menus come back after the closing question";
  EXPECT_TRUE(form.Visible()) << "\"No\" was refused during the run";
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(form.FuncionActiva);
  EXPECT_FALSE(form.ProgressBar1->Visible());
  EXPECT_TRUE(MenusDeEjecucionHabilitados(&form));

  // The same request to leave that was refused during the run must now hide the window, so the
  // refusal ended with the run.
  form.Salir1Click(nullptr);
  EXPECT_FALSE(form.Visible()) << "after the run the window closes";
}

TEST_F(FormMainTest, TheToolItemsOpenTheirFormsWithAndWithoutAFunction) {
  const auto abre = [](TForm* form) {
    // The inner lambda copies the pointer, because it runs later, when the parameter of the outer
    // one no longer exists.
    return [form](TModalWindow& w) {
      EXPECT_EQ(w.Form(), form);
      w.Cancel();
    };
  };
  for (bool activa : {false, true}) {
    if (activa) Especificar(F3);
    Esperar(abre(FormComparar));
    // Click on the menu item, not a direct call to its handler, so the link between the two is
    // tested as well.
    FormMain->ComparardosFuncionesLgicas1->Click();
    EXPECT_EQ(Utf8(ModalLog().back().Caption), "Comparar Funciones Lógicas");
    Esperar([](TModalWindow& w) {
      // The same message is expected in both rounds: F3 is open in the second one, but it has not
      // been minimised.
      FormRiesgos->ButtonAnalizar->Click();
      EXPECT_EQ(Utf8(FormRiesgos->Label3->Caption()), "Error, la función no está minimizada.");
      w.Cancel();
    });
    FormMain->AnalizarRiesgosdelaFuncin1->Click();
    EXPECT_EQ(Utf8(ModalLog().back().Caption), "Búsqueda de Riesgos (Posibilidad de Pulso Espurio o Glitch)");
    // This tool needs a function. With F3 open its form comes up with the variables filled in;
    // without one there is only a message box, under a different caption.
    if (activa) {
      Esperar([](TModalWindow& w) {
        EXPECT_EQ(FormImpMux->Edit1->Text(), "A, B, C");
        w.Cancel();
      });
    } else {
      Esperar(Contestar(IDOK));
    }
    FormMain->ImplementacindeFuncionesconMultiplexores1->Click();
    EXPECT_EQ(Utf8(ModalLog().back().Caption),
              activa ? "Implementación con Multiplexor" : "Implementación de Funciones con Multiplexores");
    if (!activa) {
      EXPECT_EQ(Utf8(ModalLog().back().Text), "No hay función lógica abierta.");
    }
    EXPECT_TRUE(SinPendientes());
  }
}

TEST_F(FormMainTest, AboutBoxAndFont) {
  Esperar([](TModalWindow& w) { w.Cancel(); });
  FormMain->Acercade1Click(nullptr);
  EXPECT_EQ(ModalLog().back().Caption, "Acerca de ...");
  // The font picked in the dialog must reach the table; only its size is checked.
  Esperar([](TModalWindow& w) { w.ChooseFont({"DejaVu Sans", 12, 0, clBlack}); });
  FormMain->CambiarFondo1Click(nullptr);
  EXPECT_EQ(FormMain->StringGrid1->Font().Size, 12);
}

}  // namespace

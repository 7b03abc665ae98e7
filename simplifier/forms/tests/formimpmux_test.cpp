/*
 * Tests the form that implements a function with a multiplexer, from the choice of control
 * variables to the grids and the log lines. The function comes from the main form: Cargar copies
 * it over and calls FormShow for tests that use the controls directly, while the others open the
 * form through the menu handler and act inside its modal showing. Preparar sets the mode and its
 * text, ButtonA runs the analysis, and Lineas and Fila read the results. Two sample functions
 * serve most tests, one with a single cheapest control and one where every choice costs the same.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "test_support/user_input.h"
#include "platform/filewrite/tests/special_files.h"

#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/okrightdlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTimer>

#include <vector>

namespace {

class FormImpMuxTest : public FormulariosTest {
 protected:
  // The definition made active in the main form and handed over as the
  // menu does, without showing the form.
  void Cargar(const Definicion& d) {
    // Especificar makes the function active in the main form, which has to happen before it is
    // copied. FormShow comes last because it sets the form up for the function it finds.
    Especificar(d);
    FormImpMux->Funcion = FormMain->Funcion;
    FormImpMux->FormShow(nullptr);
  }
};

const Definicion XYZ{"F", "X, Y, Z", "1, 2, 6, 7", ""};
// The rows with an odd number of ones. The function treats its variables alike, so no pair of
// controls is cheaper than another.
const Definicion PARIDAD{"P", "A, B, C, D", "1, 2, 4, 7, 8, 11, 13, 14", ""};

std::vector<std::string> Lineas() {
  std::vector<std::string> lineas;
  for (int i = 0; i < FormImpMux->Memo1->Lines()->Count(); ++i)
    lineas.push_back(Utf8((*FormImpMux->Memo1->Lines())[i]));
  return lineas;
}

// Reads as many cells as the grid has columns at that moment, so a wrong column count fails the
// comparison too.
std::vector<std::string> Fila(TStringGrid* g, int r) {
  std::vector<std::string> fila;
  for (int c = 0; c < g->ColCount(); ++c) fila.push_back(g->Cells[c][r]);
  return fila;
}

// Types into the form as the user does: the mode, then the edit's text.
void Preparar(bool automatico, const std::string& texto) {
  // Manual mode takes the names of the controls from Edit2; automatic mode takes how many there
  // are from Edit3.
  FormImpMux->CheckBox1->SetChecked(automatico);
  (automatico ? FormImpMux->Edit3 : FormImpMux->Edit2)->SetText(texto);
}

TEST_F(FormImpMuxTest, ManualControlsShowTheReorderedTableAndTheDataInputs) {
  Especificar(XYZ);
  Esperar([&](TModalWindow& w) {
    EXPECT_EQ(w.Form(), FormImpMux);
    EXPECT_EQ(Utf8(w.Caption()), "Implementación con Multiplexor");
    EXPECT_EQ(FormImpMux->Edit1->Text(), "X, Y, Z");
    EXPECT_FALSE(FormImpMux->Edit1->Enabled());
    EXPECT_FALSE(FormImpMux->CheckBox1->Checked());
    Preparar(false, "Y");
    FormImpMux->ButtonA->Click();
    EXPECT_EQ(Lineas(), std::vector<std::string>{"Y  ==> 4"});
    TStringGrid* g1 = FormImpMux->StringGrid1;
    EXPECT_TRUE(g1->Visible());
    EXPECT_EQ(g1->RowCount(), 9);
    EXPECT_EQ(Fila(g1, 0), (std::vector<std::string>{"Num", "Y", "X Z", "Valor F"}));
    // Y = 0 holds the rows 0, 1, 4 and 5 of the function, Y = 1 the rest.
    const std::vector<std::vector<std::string>> filas = {
        {"0", "0", "00", "0"}, {"1", "", "01", "1"}, {"2", "", "10", "0"}, {"3", "", "11", "0"},
        {"4", "1", "00", "1"}, {"5", "", "01", "0"}, {"6", "", "10", "1"}, {"7", "", "11", "1"},
    };
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(Fila(g1, r), filas[r - 1]) << r;
    TStringGrid* g2 = FormImpMux->StringGrid2;
    // One control selects between two data inputs; the title makes three rows.
    EXPECT_EQ(g2->RowCount(), 3);
    EXPECT_EQ(Fila(g2, 0), (std::vector<std::string>{"N. Entrada", "Y", "Entradas Dato del Mux"}));
    // For Y = 0 the values over X Z are 0, 1, 0, 0, hence ~X*Z. For Y = 1 they are 1, 0, 1, 1,
    // hence ~Z + X.
    EXPECT_EQ(Fila(g2, 1), (std::vector<std::string>{"0", "0", "~X*Z"}));
    EXPECT_EQ(Fila(g2, 2), (std::vector<std::string>{"1", "1", "~Z + X"}));

    std::string linea;
    // The text is taken while the dialog is open and checked after it has closed.
    Esperar([&](TModalWindow&) {
      linea = OKRightDlg->Edit1->Text();
      OKRightDlg->OKBtn->Click();
    });
    // The handler is called without a real click, so the row to show has to be made current by
    // hand.
    g2->SetRow(2);
    FormImpMux->StringGrid2DblClick(nullptr);
    EXPECT_EQ(linea, " # 1 # 1 # ~Z + X");
    Retratar(FormImpMux, "formimpmux_manual.png");
    FormImpMux->Button1->Click();
  });
  FormMain->ImplementacindeFuncionesconMultiplexores1Click(nullptr);
  EXPECT_EQ(ModalLog().front().Result, mrOk);
  EXPECT_TRUE(SinPendientes());
}

TEST_F(FormImpMuxTest, FourVariablesWithTwoControlsInOtherOrder) {
  Cargar(PARIDAD);
  Preparar(false, "B, D");
  FormImpMux->ButtonA->Click();
  TStringGrid* g1 = FormImpMux->StringGrid1;
  EXPECT_EQ(g1->RowCount(), 17);
  // The controls keep the order typed and the rest keep the function's order.
  EXPECT_EQ(Fila(g1, 0), (std::vector<std::string>{"Num", "B D", "A C", "Valor P"}));
  // Two variables remain, so the blocks are four rows long and the control values stand in grid
  // rows 1, 5, 9 and 13.
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(g1->Cells[1][r] == "", r % 4 != 1) << r;
  // Two controls give 2^2 = 4 data inputs and the title.
  EXPECT_EQ(FormImpMux->StringGrid2->RowCount(), 5);
  EXPECT_EQ(Fila(FormImpMux->StringGrid2, 0), (std::vector<std::string>{"N. Entrada", "B D", "Entradas Dato del Mux"}));
  EXPECT_EQ(Lineas(), std::vector<std::string>{"B D  ==> 20"});
}

TEST_F(FormImpMuxTest, RefusalsShowTheirMessageAndLeaveTheGrids) {
  Cargar(XYZ);
  // A successful analysis first, so that the grids hold something that a refusal could spoil.
  Preparar(false, "Y");
  FormImpMux->ButtonA->Click();
  struct Caso {
    bool automatico;
    std::string texto, mensaje;
  };
  const std::string innecesaria = "Operación no necesaria.\n";
  // Names are matched by case, so "y" is unknown. Naming or asking for as many controls as the
  // function has variables gets an explanation instead of an error. The last case has to be of
  // that kind, since its full text is compared after the loop.
  const Caso casos[] = {
      {false, "X, X", "Lista de variables no válida"},
      {false, "X Y Z", innecesaria},
      {false, "X Y Z W", "Lista de variables de control no válida"},
      {false, "y", "Lista de variables de control no válida"},
      {false, "W", "Lista de variables de control no válida"},
      {false, " , ", "Lista de variables de control no válida"},
      {true, "0", "Error en el número de variables."},
      {true, "-1", "Error en el número de variables."},
      {true, "dos", "Error en el número de variables."},
      {true, "4", "Error en el número de variables."},
      {true, "3", innecesaria},
  };
  for (const Caso& c : casos) {
    Preparar(c.automatico, c.texto);
    Esperar(Contestar(IDOK));
    FormImpMux->ButtonA->Click();
    ASSERT_FALSE(ModalLog().empty());
    // Compares just the beginning, as the explanation goes on for several lines.
    EXPECT_EQ(Utf8(ModalLog().back().Text).substr(0, c.mensaje.size()), c.mensaje) << c.texto;
    EXPECT_EQ(ModalLog().back().Caption, "Analizar");
    // The data input for Y = 0 from the first analysis is still there.
    EXPECT_EQ(FormImpMux->StringGrid2->Cells[2][1], "~X*Z") << c.texto;
  }
  EXPECT_EQ(Utf8(ModalLog().back().Text),
            "Operación no necesaria.\nSi utiliza multiplexores con el mismo número de variables de control\n"
            "que el número de variables de la función lógica a implementar,\nla implementación es directa. "
            "La tabla de verdad de la función\nindica las entradas de dato del multiplexor.");
  EXPECT_TRUE(SinPendientes());
}

TEST_F(FormImpMuxTest, ALogThatCannotBeWrittenIsAnErrorThatSaysWhy) {
  Cargar(XYZ);
  // A pipe under the log's name makes the write fail, as the log goes to regular files only. The
  // name is relative, and the message shows it resolved inside the test's folder.
  special_files::MakeFifo("tmp.tmp");
  // Both modes write the log, so both must report the failure.
  for (const bool automatico : {false, true}) {
    Preparar(automatico, automatico ? "1" : "Y");
    Esperar(Contestar(IDOK));
    FormImpMux->ButtonA->Click();
    ASSERT_FALSE(ModalLog().empty());
    EXPECT_EQ(Utf8(ModalLog().back().Text),
              "Error.\nNo se puede escribir \"" + carpeta.Ruta("tmp.tmp") + "\": No es un fichero regular.");
  }
  std::filesystem::remove("tmp.tmp");
  EXPECT_TRUE(SinPendientes());
}

TEST_F(FormImpMuxTest, TheButtonFollowsTheEditOfTheMode) {
  // Set before the form is prepared, so the first checks see the state that FormShow works out.
  // The "2" in the automatic mode's edit must not enable the button in manual mode.
  FormImpMux->Edit2->SetText("");
  FormImpMux->Edit3->SetText("2");
  Cargar(XYZ);
  EXPECT_FALSE(FormImpMux->ButtonA->Enabled());
  EXPECT_TRUE(FormImpMux->Edit2->Enabled());
  EXPECT_FALSE(FormImpMux->Edit3->Enabled());
  FormImpMux->Edit2->SetText("X");
  EXPECT_TRUE(FormImpMux->ButtonA->Enabled());
  FormImpMux->Edit2->SetText("");
  EXPECT_FALSE(FormImpMux->ButtonA->Enabled());
  // Nothing is typed here: the "2" waiting in Edit3 enables the button as soon as its mode is
  // chosen.
  FormImpMux->CheckBox1->SetChecked(true);
  EXPECT_TRUE(FormImpMux->ButtonA->Enabled());
  EXPECT_FALSE(FormImpMux->Edit2->Enabled());
  EXPECT_TRUE(FormImpMux->Edit3->Enabled());
  FormImpMux->Edit3->SetText("");
  EXPECT_FALSE(FormImpMux->ButtonA->Enabled());
}

// The mode follows the check box as the user switches it, by mouse or by
// the space bar, and so do the edits and the button that counts.
TEST_F(FormImpMuxTest, TheCheckBoxSwitchesTheModeByMouseAndBySpace) {
  using namespace user_input;
  Especificar(XYZ);
  Esperar([](TModalWindow&) {
    TFormImpMux* f = FormImpMux;
    Activate(f->Handle());
    // One edit filled and the other empty makes the button's state depend on the mode: enabled in
    // manual, disabled in automatic.
    f->Edit2->SetText("X");
    f->Edit3->SetText("");
    // Each step undoes the one before. The space bar reaches the check box because the first click
    // left the focus on it, so the order can't be changed.
    const struct {
      const char* what;
      std::function<void()> act;
      bool automatico, manual, numero, analizar;
    } steps[] = {
        {"click", [f] { Click(f->CheckBox1->Handle()); }, true, false, true, false},
        {"Space", [] { Key(Qt::Key_Space); }, false, true, false, true},
        {"Space again", [] { Key(Qt::Key_Space); }, true, false, true, false},
        {"click again", [f] { Click(f->CheckBox1->Handle()); }, false, true, false, true},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.act();
      EXPECT_EQ(f->CheckBox1->Checked(), step.automatico);
      EXPECT_EQ(f->Edit2->Enabled(), step.manual);
      EXPECT_EQ(f->Edit3->Enabled(), step.numero);
      EXPECT_EQ(f->ButtonA->Enabled(), step.analizar);
    }
    Click(f->Button1->Handle());
  });
  FormMain->ImplementacindeFuncionesconMultiplexores1Click(nullptr);
  EXPECT_TRUE(SinPendientes());
}

// A double click shows the row under the pointer, whichever row was
// current before.
TEST_F(FormImpMuxTest, ADoubleClickedRowOfTheImplementationIsShownWhole) {
  using namespace user_input;
  Especificar(XYZ);
  Esperar([this](TModalWindow&) {
    Activate(FormImpMux->Handle());
    Preparar(false, "Y");
    Click(FormImpMux->ButtonA->Handle());
    // The view under the grid doesn't count the title row, so grid row 2 is its item row 1; that
    // is the - 1 in the double click.
    auto* rejilla = static_cast<QAbstractItemView*>(FormImpMux->StringGrid2->Handle());
    const std::pair<int, const char*> filas[] = {{2, " # 1 # 1 # ~Z + X"}, {1, " # 0 # 0 # ~X*Z"}};
    for (const auto& [fila, texto] : filas) {
      std::string linea;
      // Queued anew for each double click, since each opens the dialog once.
      Esperar([&linea](TModalWindow&) {
        linea = OKRightDlg->Edit1->Text();
        Click(OKRightDlg->OKBtn->Handle());
      });
      DoubleClickItem(rejilla, fila - 1, 1);
      EXPECT_EQ(linea, texto) << fila;
    }
    Click(FormImpMux->Button1->Handle());
  });
  FormMain->ImplementacindeFuncionesconMultiplexores1Click(nullptr);
  EXPECT_TRUE(SinPendientes());
}

TEST_F(FormImpMuxTest, AutomaticChoiceKeepsTheEarliestCheapest) {
  struct Caso {
    Definicion definicion;
    std::string k;
    std::vector<std::string> lineas;
    std::string controles;
  };
  // The three variables cost 5, 4 and 5, so Y wins. All six pairs of the other function cost 20,
  // and the first one tried, "A B", stays chosen.
  const Caso casos[] = {
      {XYZ, "1", {"Variables   Índice", " ", "X  ==> 5", "Y  ==> 4", "Z  ==> 5"}, "Y"},
      {PARIDAD,
       "2",
       {"Variables   Índice", " ", "A B  ==> 20", "A C  ==> 20", "A D  ==> 20", "B C  ==> 20", "B D  ==> 20",
        "C D  ==> 20"},
       "A B"},
  };
  for (const Caso& c : casos) {
    Cargar(c.definicion);
    Preparar(true, c.k);
    FormImpMux->ButtonA->Click();
    EXPECT_EQ(Lineas(), c.lineas);
    // The memo has two header lines and then one per combination, so the bar's end is 5 - 2 = 3
    // for the first case and 8 - 2 = 6 for the second.
    EXPECT_EQ(FormImpMux->ProgressBar1->Max(), static_cast<int>(c.lineas.size()) - 2);
    EXPECT_EQ(FormImpMux->ProgressBar1->Position(), FormImpMux->ProgressBar1->Max());
    EXPECT_EQ(FormImpMux->StringGrid1->Cells[1][0], c.controles);
    EXPECT_EQ(FormImpMux->StringGrid2->Cells[1][0], c.controles);
    // The function is closed so that the next case can define its own; closing asks first.
    Esperar(Contestar(IDYES));
    FormMain->CerrarFuncin1Click(nullptr);
  }
}

// While the automatic analysis lets messages through, nothing can start a
// second one, and a close waits until it has ended.
TEST_F(FormImpMuxTest, AnAutomaticAnalysisCannotBeRestartedAndClosingWaitsForIt) {
  Especificar(PARIDAD);
  bool visto = false;
  Esperar([&](TModalWindow&) {
    Preparar(true, "2");
    // Posted before the click, so it runs when the analysis first lets messages through, in the
    // middle of its work.
    QTimer::singleShot(0, [&] {
      visto = true;
      for (TControl* c : std::initializer_list<TControl*>{FormImpMux->ButtonA, FormImpMux->Button1,
                                                          FormImpMux->CheckBox1, FormImpMux->Edit2, FormImpMux->Edit3})
        EXPECT_FALSE(c->Enabled());
      // Clicks the Qt button itself, which ignores the click while disabled.
      static_cast<QAbstractButton*>(FormImpMux->ButtonA->Handle())->click();
      EXPECT_EQ(FormImpMux->Memo1->Lines()->Count(), 2);  // the headers only
      // The form must stay visible during the analysis, yet remember the request: nothing else in
      // this test closes it.
      FormImpMux->Handle()->close();
      EXPECT_TRUE(FormImpMux->Visible());
    });
    FormImpMux->ButtonA->Click();
    Retratar(FormImpMux, "formimpmux_automatico.png");
  });
  FormMain->ImplementacindeFuncionesconMultiplexores1Click(nullptr);
  // Without this, an analysis that never let messages through would pass with none of the checks
  // above run.
  EXPECT_TRUE(visto);
  EXPECT_EQ(ModalLog().back().Result, mrCancel);
  // Two headers and six pairs: the close request didn't cut the analysis short.
  EXPECT_EQ(FormImpMux->Memo1->Lines()->Count(), 8);
  EXPECT_EQ(FormImpMux->StringGrid2->Cells[1][0], "A B");
  EXPECT_TRUE(FormImpMux->ButtonA->Enabled());
  EXPECT_TRUE(FormImpMux->Button1->Enabled());
  EXPECT_TRUE(FormImpMux->Edit3->Enabled());
}

TEST_F(FormImpMuxTest, AnExceptionInsideTheDecompositionIsShownAndTheFormGoesOn) {
  // More variables than names: the list reports its index.
  TFunLogicaCan f(0);
  f.CambiarNumVar(2);
  f.CambiarNombreVar("A", 1);
  f.CambiarNombreVar("B", 2);
  // Set directly, without CambiarNumVar, so the list of names still holds two while the function
  // claims three variables.
  f.NumVar = 3;
  FormImpMux->Funcion = f;
  FormImpMux->FormShow(nullptr);
  Preparar(false, "A");
  Esperar([](TModalWindow& w) {
    EXPECT_EQ(w.Form(), FormExc);
    EXPECT_EQ(FormExc->Edit1->Text(), "502");
    // Button1 answers yes, after which the program is expected to go on.
    FormExc->Button1->Click();
  });
  FormImpMux->ButtonA->Click();
  EXPECT_TRUE(SinPendientes());
  EXPECT_FALSE(Application->Terminated());
}

}  // namespace

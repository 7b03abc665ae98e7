/*
 * Drives the hazard form mostly as a user would: a function is specified and minimised in the main
 * form, the hazard form is opened and its button pressed, and the verdict and both lists are
 * compared with expected texts. A window is answered from inside the call that opens it, so each
 * answer is queued with Esperar before the click. The last test hands the form a function
 * directly, to make the analysis fail halfway through its output.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formriesgos.h"

#include <vector>

namespace {

using FormRiesgosTest = FormulariosTest;

std::vector<std::string> Lineas(TMemo* memo) {
  std::vector<std::string> lineas;
  for (int i = 0; i < memo->Lines()->Count(); ++i) lineas.push_back((*memo->Lines())[i]);
  return lineas;
}

// The caption is kept in Windows-1252 and the expected texts are UTF-8, so it is converted before
// any comparison.
std::string Veredicto() { return Utf8(FormRiesgos->Label3->Caption()); }

// Opens the form from the main form's menu, checks its prompt, presses
// "Analizar" and leaves it open for the checks of the caller.
void Analizar(const std::function<void()>& comprobar) {
  EXPECT_EQ(Veredicto(), "Pulse \"Analizar\" para buscar posibles riesgos de la función.");
  // Lines left over from an earlier case would show here, before the button is pressed.
  EXPECT_EQ(FormRiesgos->Memo1->Lines()->Count(), 0);
  FormRiesgos->ButtonAnalizar->Click();
  comprobar();
}

TEST_F(FormRiesgosTest, ListsTheHazardousPairsAndTheTermsThatRemoveThem) {
  struct Caso {
    Definicion definicion;
    bool sumaProductos;
    std::string veredicto;
    std::vector<std::string> problemas, terminos;
  };
  // In the first case 3 (011) and 7 (111) differ only in A and no single term covers both, so -11
  // is the term to add. In the second, the terms -0-0 and -1-1 differ in both B and D, so no such
  // pair exists.
  const Caso casos[] = {
      {{"F", "A, B, C", "2, 3, 5, 7", ""},
       true,
       "La función tiene riesgos",
       {"01- {2, 3}", "1-1 {5, 7}"},
       {"-11 {3, 7} [B*C]"}},
      {{"F", "A, B, C, D", "0, 2, 5, 7, 8, 10, 13, 15", ""}, true, "La función no tiene riesgos", {}, {}},
      {{"G", "A, B", "2, 3", ""}, true, "La función no tiene riesgos", {}, {}},
      {{"F", "A, B, C", "0, 1, 2, 6", ""},
       false,
       "La función tiene riesgos",
       {"-11 {3, 7}", "10- {4, 5}"},
       {"1-1 {5, 7} [F(~A+~C)]"}},
  };
  for (const Caso& c : casos) {
    Especificar(c.definicion);
    if (!c.sumaProductos) FormMain->SumadeProductos1Click(nullptr);
    FormMain->MtodoQuineMcCluskey1Click(nullptr);
    // The second click puts the setting back for the next case; the hazard form holds this case's
    // result by now and keeps it.
    if (!c.sumaProductos) FormMain->SumadeProductos1Click(nullptr);
    // The run has handed its result over already.
    EXPECT_EQ(FormRiesgos->Funcion.Implicantes.NumElementos, FormMain->Funcion.Implicantes.NumElementos);
    Esperar([&](TModalWindow& w) {
      EXPECT_EQ(w.Form(), FormRiesgos);
      Analizar([&] {
        EXPECT_EQ(Veredicto(), c.veredicto) << c.definicion.minterminos;
        EXPECT_EQ(Lineas(FormRiesgos->Memo1), c.problemas);
        EXPECT_EQ(Lineas(FormRiesgos->Memo2), c.terminos);
      });
      if (c.veredicto == "La función tiene riesgos" && c.sumaProductos) Retratar(FormRiesgos, "formriesgos.png");
      w.Cancel();
    });
    FormMain->AnalizarRiesgosdelaFuncin1Click(nullptr);
    // Closing the function asks for confirmation, so the yes is queued first.
    Esperar(Contestar(IDYES));
    FormMain->CerrarFuncin1Click(nullptr);
  }
}

TEST_F(FormRiesgosTest, AFunctionThatIsNotMinimisedIsReported) {
  Especificar({"F", "A, B, C", "2, 3, 5, 7", ""});
  for (int vez = 0; vez < 2; ++vez) {  // opening again without "Analizar" shows the prompt again
    Esperar([&](TModalWindow& w) {
      if (vez == 0)
        Analizar([] {
          EXPECT_EQ(Veredicto(), "Error, la función no está minimizada.");
          EXPECT_EQ(FormRiesgos->Memo2->Lines()->Count(), 0);
        });
      w.Cancel();
    });
    FormMain->AnalizarRiesgosdelaFuncin1Click(nullptr);
  }
  EXPECT_EQ(Veredicto(), "Pulse \"Analizar\" para buscar posibles riesgos de la función.");
}

TEST_F(FormRiesgosTest, AnExceptionWhileWritingTheListsKeepsTheLinesWritten) {
  // A result over three variables for a function that names only two: the
  // term to add reaches for a third name.
  TFunLogicaCan f(0);
  f.CambiarNumVar(2);
  f.CambiarNombreVar("A", 1);
  f.CambiarNombreVar("B", 2);
  // Minterms 4 (100) and 5 (101) differ only in the third variable and lie in different terms,
  // which gives the analysis a term to add.
  f.Implicantes.Agregar(TImplicante("1-0"));
  f.Implicantes.Agregar(TImplicante("-01"));
  FormRiesgos->AsignarFuncion(f, true);
  Esperar([](TModalWindow& w) {
    EXPECT_EQ(w.Form(), FormExc);
    EXPECT_EQ(FormExc->Edit1->Text(), "502");
    FormExc->Button1->Click();
  });
  FormRiesgos->ButtonAnalizar->Click();
  EXPECT_TRUE(SinPendientes());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Lineas(FormRiesgos->Memo1), (std::vector<std::string>{"1-0 {4, 6}", "-01 {1, 5}"}));
  EXPECT_EQ(FormRiesgos->Memo2->Lines()->Count(), 0);
}

}  // namespace

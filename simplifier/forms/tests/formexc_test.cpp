/*
 * Checks that the exception form shows code and message whole and returns its button's answer, and
 * that the about box shows its contents.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formexc.h"

namespace {

using FormExcTest = FormulariosTest;

TEST_F(FormExcTest, ShowsTheCodeAndTheWholeMessage) {
  // One short of the limit, so that the "!" added below makes a message of exactly LONGITUD_MAXIMA
  // characters.
  const std::string largo(TExcStd::LONGITUD_MAXIMA - 1, 'x');
  for (const std::string& mensaje : {std::string("TLista:operator()->\xCDndice fuera de rango"), largo + "!"}) {
    const TExcStd e(502, mensaje.c_str());
    // The form holds a pointer to this local object. It must be reset once the loop is over, or it
    // would point to an object that is gone.
    FormExc->Excepcion = &e;
    for (auto [boton, esperado] : {std::pair{FormExc->Button1, mrYes}, std::pair{FormExc->Button2, mrNo}}) {
      Esperar([&](TModalWindow&) {
        EXPECT_EQ(FormExc->Edit1->Text(), "502");
        EXPECT_EQ(FormExc->Memo1->Lines()->Count(), 1);
        EXPECT_EQ((*FormExc->Memo1->Lines())[0], mensaje);
        boton->Click();
      });
      EXPECT_EQ(FormExc->ShowModal(), esperado);
    }
  }
  FormExc->Excepcion = nullptr;
  EXPECT_EQ(Utf8(FormExc->Button1->Caption()), "Si");
}

TEST_F(FormExcTest, TheAboutBoxShowsItsTextsAndPicture) {
  EXPECT_EQ(AboutForm->ProductName->Caption(), "Tolbane");
  EXPECT_EQ(Utf8(AboutForm->Version->Caption()), "Versión 0.2");
  EXPECT_EQ(AboutForm->ProgramIcon->Width(), 129);
  EXPECT_TRUE(AboutForm->ProgramIcon->Stretch());
  Esperar([](TModalWindow&) { AboutForm->OKButton->Click(); });
  EXPECT_EQ(AboutForm->ShowModal(), mrOk);
}

}  // namespace

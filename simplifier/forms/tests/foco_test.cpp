// Every form the program opens shows where the focus is once Tab has moved
// it: each button, check box and radio button that Tab reaches draws a mark
// it did not have before the keyboard was used.
#include "simplifier/forms/tests/formularios_test.h"

#include "test_support/focus_marks.h"

#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"

#include <QAbstractButton>
#include <QApplication>

#include <string>
#include <vector>

namespace {

class FocoTest : public FormulariosTest {
 protected:
  // Tabs once round the form, picturing it at every stop; names the
  // buttons Tab reached that look as they did without the focus, or the
  // form when Tab reached none of its buttons.
  static std::vector<std::string> SinMarca(TForm* form, const std::string& nombre) {
    QWidget* ventana = form->Handle();
    ventana->activateWindow();
    QApplication::processEvents();
    std::vector<QWidget*> botones;
    int paradas = 0;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
      ++paradas;
      if (qobject_cast<QAbstractButton*>(w)) botones.push_back(w);
    }
    const FocusTour vuelta = TabRound(
        botones, paradas, [] { QApplication::processEvents(); },
        [form, nombre](int parada) { Retratar(form, "foco/" + nombre + " " + std::to_string(parada) + ".png"); });
    std::vector<std::string> sin;
    for (const std::string& boton : Captions(vuelta.unmarked)) sin.push_back(nombre + ": " + boton);
    if (!botones.empty() && vuelta.marked.empty()) sin.push_back(nombre + ": Tab no llega a ning\u00FAn bot\u00F3n");
    return sin;
  }
};

TEST_F(FocoTest, TabMuestraElFocoEnCadaFormulario) {
  std::vector<std::string> sin;
  const auto mirar = [&sin](TForm* form, const std::string& nombre) {
    return [&sin, form, nombre](TModalWindow& w) {
      EXPECT_EQ(w.Form(), form) << nombre;
      for (std::string& s : SinMarca(form, nombre)) sin.push_back(s);
      w.Cancel();
    };
  };
  Esperar(mirar(FormEspFunLog, "FormEspFunLog"));
  FormMain->Especificar1Click(nullptr);
  Especificar({"F", "A, B, C", "0, 4, 6, 7", ""});
  Esperar(mirar(FormComparar, "FormComparar"));
  FormMain->ComparardosFuncionesLgicas1->Click();
  Esperar(mirar(FormRiesgos, "FormRiesgos"));
  FormMain->AnalizarRiesgosdelaFuncin1->Click();
  Esperar(mirar(FormImpMux, "FormImpMux"));
  FormMain->ImplementacindeFuncionesconMultiplexores1->Click();
  Esperar(mirar(AboutForm, "AboutForm"));
  FormMain->Acercade1Click(nullptr);
  Esperar(mirar(OKRightDlg, "OKRightDlg"));
  FormMain->StringGrid1DblClick(nullptr);
  EXPECT_TRUE(SinPendientes());
  EXPECT_EQ(sin, std::vector<std::string>{});
}

}  // namespace

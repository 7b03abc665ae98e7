// WinMain runs the loop until the application ends: a program of its own.
#include "simplifier/forms/winmain.h"
#include "platform/vcl/modal_seam.h"
#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formespfunlog.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formmain.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"

#include <QTimer>

#include <gtest/gtest.h>

// WinMain returns only when the loop ends, so the checks are queued beforehand and run inside the
// loop, once the forms exist. Their last step reports an exception, which opens the exception
// form; the responder presses its Button2, and that ends the loop.
TEST(WinMain, CreatesTheFormsInOrderAndNoInTheExceptionFormEndsTheProgram) {
  Application->Initialize();
  std::vector<TModalKind> vistos;
  SetModalResponder([&](TModalWindow& w) {
    vistos.push_back(w.Kind());
    if (w.Form() == FormExc) FormExc->Button2->Click();
    else w.Cancel();
  });
  // Checked again after WinMain returns: a loop that ended before the timer fired would otherwise
  // pass with nothing tested.
  bool comprobado = false;
  QTimer::singleShot(0, [&] {
    comprobado = true;
    EXPECT_EQ(Application->MainForm(), FormMain);
    EXPECT_TRUE(FormMain->Visible());
    for (TForm* f : std::initializer_list<TForm*>{AboutForm, FormComparar, FormRiesgos, FormEspFunLog, FormImpMux,
                                                  OKRightDlg, FormExc}) {
      ASSERT_NE(f, nullptr);
      EXPECT_FALSE(f->Visible());
    }
    EXPECT_FALSE(FormMain->Edit1->Visible());
    EXPECT_FALSE(FormMain->StringGrid1->Visible());
    // The message is in Windows-1252, as the forms keep their texts, hence the escaped byte.
    FormMain->TratarExcStd(TExcStd(1003, "TNodo::ConstruyeParse() -> Par\xE9ntesis no balanceados."));
  });
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(comprobado);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(vistos, std::vector<TModalKind>{mkForm});  // no closing question once ending
  EXPECT_EQ(Application->Title(),
            "Tolbane :: Simplificaci\xF3n de Funciones L\xF3gicas por el M\xE9todo de Quine-McCluskey");
}

// Every caption of every form the program creates fits its control in the
// font it is drawn with.
#include "test_support/caption_fit.h"
#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formespfunlog.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formmain.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LeyendasTest, CadaLeyendaCabeEnSuControl) {
  std::vector<std::string> noCaben;
  for (TForm* form : std::vector<TForm*>{FormMain, AboutForm, FormComparar, FormRiesgos, FormEspFunLog, FormImpMux,
                                         OKRightDlg, FormExc}) {
    ASSERT_TRUE(form);
    for (std::string& leyenda : CaptionsThatDoNotFit(*form->Handle())) noCaben.push_back(leyenda);
  }
  EXPECT_EQ(noCaben, std::vector<std::string>{});
}

}  // namespace

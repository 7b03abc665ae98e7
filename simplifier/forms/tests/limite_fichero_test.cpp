// Tolbane in a process of its own, started as a user's shell starts it
// under a file size limit (`ulimit -f`): the log of a minimisation cannot be
// written, the run says why, and the program goes on with its function.
#include "simplifier/forms/tests/formularios_test.h"
#include "simplifier/forms/winmain.h"
#include "test_support/test_file_size_limit.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr rlim_t LIMITE = 512;

// Tolbane started in the current folder: a function specified and
// minimised, which cannot write its log, then minimised again with room.
CHILD_ROLE(SimplificarBajoLimite) {
  std::vector<std::string> avisos;
  SetModalResponder([&](TModalWindow& w) {
    if (w.Form() == FormEspFunLog) {
      Escribir({"F", "A, B, C, D, E, F", "0 1 2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61", ""});
      FormEspFunLog->Button1->Click();
    } else {
      avisos.push_back(Utf8(w.Text()));
      w.Answer(IDOK);
    }
  });
  bool hecho = false;
  QTimer::singleShot(0, [&] {
    FormMain->Especificar1Click(nullptr);
    FormMain->MtodoQuineMcCluskey1Click(nullptr);
    const std::string bitacora = (std::filesystem::current_path() / "QMcCluskeyAlg.txt").string();
    EXPECT_EQ(avisos, std::vector<std::string>{"Error: No se puede simplificar la función.\nCódigo de error: 0.\n"
                                               "No se puede escribir \"" +
                                               bitacora + "\": Fichero demasiado grande."});
    EXPECT_TRUE(FormMain->FuncionActiva);

    // With room again the same function is minimised, its log whole.
    rlimit tope{};
    getrlimit(RLIMIT_FSIZE, &tope);
    tope.rlim_cur = tope.rlim_max;
    setrlimit(RLIMIT_FSIZE, &tope);
    FormMain->MtodoQuineMcCluskey1Click(nullptr);
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_GT(std::filesystem::file_size("QMcCluskeyAlg.txt"), LIMITE);
    hecho = true;
    FormMain->Salir1Click(nullptr);
  });
  // As the program's main: WinMain makes the application and the forms.
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(hecho);
  return ::testing::Test::HasFailure() ? 1 : 0;
}

}  // namespace

TEST(LimiteDeFichero, UnaSimplificacionDiceQueNoPudoEscribirSuTrazaYElProgramaSigue) {
  CarpetaTemporal carpeta;
  const std::filesystem::path inicio = std::filesystem::current_path();
  std::filesystem::current_path(carpeta.Ruta());
  const int estado = RunAsStartedUnderFileSizeLimit(LIMITE, "SimplificarBajoLimite", {});
  std::filesystem::current_path(inicio);
  EXPECT_EQ(estado, 0) << (estado == 128 + SIGXFSZ ? "ended by SIGXFSZ" : "");
}

// The install step as a lab administrator runs it: every program lands where
// students start it, and Ejemplos, started through its link, finds the
// course's examples put beside it and starts MATLAB on one.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/vbrt/tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Single quotes keep the shell from splitting or expanding the path, whatever blanks or dollar
// signs it holds. The path itself must hold no single quote, which would end the quoting early.
std::string Entrecomillado(const fs::path& ruta) { return "'" + ruta.string() + "'"; }

TEST(InstalacionTest, ProgramsLandWhereStudentsStartThemAndEjemplosFindsTheExamplesBesideIt) {
  vbrt_test::TempFolder tmp;
  const fs::path prefijo = tmp.Path() / "aula";
  // The install's output goes to a log that is shown when the command fails. ASSERT stops the test
  // there, since the later steps run what was installed.
  ASSERT_EQ(std::system((Entrecomillado(CMAKE_PROGRAM) + " --install " + Entrecomillado(BUILD_TREE) + " --prefix " +
                         Entrecomillado(prefijo) + " > " + Entrecomillado(tmp.Path() / "install.log"))
                            .c_str()),
            0)
      << vbrt_test::ReadText(tmp.Path() / "install.log");
  for (const char* programa : {"TAVRIN", "Tolbane", "Kadi1", "Kadi8", "Ejemplos", "ComprobarAula"}) {
    EXPECT_EQ(::access((prefijo / "bin" / programa).c_str(), X_OK), 0) << programa;
  }
  EXPECT_TRUE(fs::is_symlink(prefijo / "bin/Ejemplos"));

  // The examples go under lib while Ejemplos is started below as bin/Ejemplos, a link. They are
  // found only if the launcher looks beside the program the link leads to.
  const fs::path libro = prefijo / "lib/teaching-tools/ejemplos/libro/tema10/ejemplos";
  for (int n = 1; n <= 8; ++n) {
    const std::string numero = std::to_string(n);
    vbrt_test::WriteText(libro / ("ejemplo" + numero) / ("ejemplo" + numero + ".m"), "disp(" + numero + ")\n");
  }
  const fs::path registro = tmp.Path() / "registro";
  vbrt_test::WriteRecorder(tmp.Path() / "matlab" / "matlab.exe", registro);
  const fs::path ajustes = tmp.Path() / "registry.txt";
  vbrt_test::WriteText(ajustes, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" +
                                    vbrt_test::SettingsText(vbrt_test::OnDriveC(tmp.Path() / "matlab")) + "\"\n\"Ejecutable\"=\"matlab.exe\"\n");
  // Written before the command, these variables hold for that one process. Nothing here creates
  // equipo.txt, so no settings of the machine's are read, and the offscreen platform lets Qt run
  // without a display.
  const std::string entorno = "VBRT_REGISTRY=" + Entrecomillado(ajustes) + " VBRT_MACHINE_REGISTRY=" +
                              Entrecomillado(tmp.Path() / "equipo.txt") + " QT_QPA_PLATFORM=offscreen ";
  const fs::path informe = tmp.Path() / "comprobacion.txt";
  EXPECT_EQ(std::system((entorno + Entrecomillado(prefijo / "bin/ComprobarAula") + " > " + Entrecomillado(informe))
                            .c_str()),
            0)
      << vbrt_test::ReadText(informe);

  // The 3 on the command line starts that example without the chooser. The launcher may end before
  // MATLAB's recorder has written its lines, so the record is waited for.
  ASSERT_EQ(std::system((entorno + Entrecomillado(prefijo / "bin/Ejemplos") + " 3").c_str()), 0);
  const auto lineas = vbrt_test::WaitForRecord(registro);
  ASSERT_TRUE(lineas.has_value()) << "MATLAB was not started";
  EXPECT_EQ(*lineas, (std::vector<std::string>{(tmp.Path() / "matlab/matlab.exe").string(),
                                                fs::canonical(libro / "ejemplo3").string(), "ejemplo3.m"}));
}

}  // namespace

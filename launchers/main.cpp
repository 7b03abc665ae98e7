// One source for every launcher build: KADI_EJEMPLO fixes the example number
// of a Kadi build; without it the program is Ejemplos.

#include <QApplication>

#include "launchers/dibujos.h"
#include "launchers/programa.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/forms.h"

using launchers::Compilacion;
using launchers::Variante;

#ifdef KADI_EJEMPLO
constexpr Compilacion COMPILACION{Variante::Kadi, KADI_EJEMPLO};
#else
constexpr Compilacion COMPILACION{Variante::Ejemplos, 0};
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(LAUNCHER_NAME);
  QApplication::setApplicationVersion("1.00");
  QApplication::setWindowIcon(launchers::IconoPrograma());
  vbrt::SetProgram(vbrt::ExecutableFolder(), vbrt::CommandLineText(argc, argv));
  launchers::Programa programa(COMPILACION);
  if (!vbrt::Start([&] { programa.Arrancar(); })) return 0;
  return vbrt::Run();
}

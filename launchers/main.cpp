// One source for every launcher build: KADI_EJEMPLO fixes the example number
// of a Kadi build; without it the program is Ejemplos.

#include "launchers/dibujos.h"
#include "launchers/programa.h"
#include "platform/application/process_settings.h"
#include "platform/vbrt/forms.h"
#include "platform/vbrt/program.h"

using launchers::Compilacion;
using launchers::Variante;

#ifdef KADI_EJEMPLO
constexpr Compilacion COMPILACION{Variante::Kadi, KADI_EJEMPLO};
#else
constexpr Compilacion COMPILACION{Variante::Ejemplos, 0};
#endif

int main(int argc, char** argv) {
  // Before Qt: a write past `ulimit -f` fails as on a full disk, and under
  // `ulimit -v` the threads share one malloc arena and Qt one pool thread.
  IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
  vbrt::Program runtime(argc, argv, LAUNCHER_NAME, "1.00");
  runtime.SetIcon(launchers::IconoPrograma());
  launchers::Programa programa(COMPILACION);
  if (!vbrt::Start([&] { programa.Arrancar(); })) return 0;
  return vbrt::Run();
}

// For the lab tests, run as a student: stores the choice of MATLAB given on
// the command line (its folder and program) as a launcher stores it, or
// nothing when none is given, then prints the choice the settings give back
// and what a launcher would tell of the settings files.
#include <cstdio>

#include "launchers/arranque.h"

int main(int argc, char** argv) {
  if (argc == 3) {
    if (const auto aviso = launchers::GuardarValoresInstalacion(argv[1], argv[2])) {
      std::printf("not stored: %s\n", aviso->c_str());
    }
  }
  std::printf("choice: %s\n", launchers::InicializarValoresInstalacion().c_str());
  if (const auto aviso = launchers::AvisoConfiguracion()) std::printf("told: %s\n", aviso->c_str());
  return 0;
}

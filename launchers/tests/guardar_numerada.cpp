// For the store tests: a launcher's stores of numbered choices, in a process
// far lighter to start than the test program, since they start one for
// every kill, file size limit and launcher started with others.
//   sin-fin N        stores choice after choice from N, telling the parent
//                    of each once it is stored, until it is killed
//   a-la-vez N       once the parent lets it go, stores choice N and a key
//                    of its own
//   bajo-limite L S N  stores choice N under a file size limit of L bytes,
//                    with SIGXFSZ ignored (S "ignorada") or at its default
// The exit status says which stores failed: 1 the choice, 2 the drive,
// 4 the key of its own.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "launchers/tests/eleccion_numerada.h"
#include "test_support/child_process.h"

using namespace eleccion_numerada;

int main(int argc, char** argv) {
  for (int fd : {child_process::REPORT_FD, child_process::PARENT_FD}) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  const std::string modo = argc > 1 ? argv[1] : "";
  EnLaCajaDelPadre();
  if (modo == "sin-fin" && argc == 3) {
    for (long n = std::stol(argv[2]);; ++n) {
      if (Guardar(n) != 0) return 1;
      child_process::Report(std::to_string(n));
    }
  }
  if (modo == "a-la-vez" && argc == 3) {
    const long n = std::stol(argv[2]);
    child_process::WaitForParent();
    return Guardar(n) | (GuardarPropia(n) ? 0 : 4);
  }
  if (modo == "bajo-limite" && argc == 5) {
    const rlim_t limite = std::stoul(argv[2]);
    if (std::string(argv[3]) == "ignorada") signal(SIGXFSZ, SIG_IGN);
    const rlimit tope{limite, limite};
    if (setrlimit(RLIMIT_FSIZE, &tope) != 0) return 99;
    return Guardar(std::stol(argv[4]));
  }
  return 98;
}

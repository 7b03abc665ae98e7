// Any bytes as a function description file.
#include "test_support/fuzz_common.h"
#include "simplifier/engine/entradasalida.h"

// Accepts a result of 1 or a code from -10 to -1; anything else traps, and an uncaught exception
// also ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fichero = FuzzWriteFile("funcion.txt", data, size);
  TFunLogicaCan f(0);
  const int codigo = LeerFuncion(fichero.c_str(), f);
  if (codigo != 1 && (codigo < -10 || codigo > -1)) __builtin_trap();
  return 0;
}

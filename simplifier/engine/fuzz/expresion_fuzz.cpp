// Any text as a variable list (first line) and a logic expression (the rest),
// as typed into the function entry form (FormEspFunLog). A short one must read
// exactly as the plain parser and row-by-row evaluation read it: the same
// result, rows, fault and trace.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support/fuzz_common.h"
#include "simplifier/engine/evalexplog.h"
#include "simplifier/engine/tests/evalexplogref.h"

namespace {

struct Lectura {
  int resultado = 0;
  int codigo = 0;
  std::string mensaje;
  std::vector<int> filas;
};

template <typename Leer>
Lectura Leer(TFunLogicaCan& f, Leer leer) {
  Lectura l;
  try {
    l.resultado = leer();
  } catch (const TExcStd& e) {
    // The parser's own answer to a bad expression.
    l.codigo = e.Codigo;
    l.mensaje = e.Mensaje;
  }
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) l.filas.push_back(f.Minterminos(i));
  return l;
}

bool Iguales(const Lectura& a, const Lectura& b) {
  return a.resultado == b.resultado && a.codigo == b.codigo && a.mensaje == b.mensaje && a.filas == b.filas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratchFolder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  const std::string variables = input.substr(0, end);
  const std::string expresion = end == std::string::npos ? "" : input.substr(end + 1);
  std::filesystem::remove("SalidaParse.txt");
  TFunLogicaCan f(0);
  const Lectura leida =
      Leer(f, [&] { return MinterminosDesdeExpresion("F", variables.c_str(), expresion.c_str(), ",", f); });

  // The plain way is slow on long texts and wide tables.
  TLista<TqzString> nombres;
  SepararLista(variables.c_str(), ",", nombres, false);
  if (size > 2048 || nombres.NumElementos > 8) return 0;
  std::string traza;
  const Lectura referencia =
      Leer(f, [&] { return MinterminosReferencia("F", variables.c_str(), expresion.c_str(), ",", f, &traza); });
  std::ifstream archivo("SalidaParse.txt", std::ios::binary);
  const std::string escrita((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
  if (!Iguales(leida, referencia) || escrita != traza) std::abort();
  return 0;
}

// Expressions evaluated over every row of a table, and function files of
// the largest size: all 2^15 rows as minterms.
#include "bench/scratch_folder.h"
#include "simplifier/engine/entradasalida.h"
#include "simplifier/engine/evalexplog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const QUINCE = "a b c d e f g h i j k l m n o";

// A sum of full products over the fifteen variables, one per chosen row.
std::string SumaDeMinterminos(int terminos) {
  std::mt19937 azar(15);
  std::string expresion;
  for (int t = 0; t < terminos; ++t) {
    const unsigned fila = azar() & 0x7FFF;
    if (t > 0) expresion += '+';
    for (int j = 0; j < 15; ++j) {
      if (j > 0) expresion += '*';
      if (!((fila >> (14 - j)) & 1)) expresion += '~';
      expresion += static_cast<char>('a' + j);
    }
  }
  return expresion;
}

void BM_ExpresionCorta15(benchmark::State& estado) {
  const BenchScratchFolder carpeta("simp_bench");  // the trace file lands in the current folder
  TFunLogicaCan f(0);
  for (auto _ : estado) MinterminosDesdeExpresion("F", QUINCE, "a*b+~c*d+e*~f*g+h*(i+j*k)+~l*m*n*o", " ,", f);
  estado.counters["minterms"] = f.Minterminos.NumElementos;
}
BENCHMARK(BM_ExpresionCorta15)->Unit(benchmark::kMillisecond);

void BM_ExpresionLarga15(benchmark::State& estado) {
  const BenchScratchFolder carpeta("simp_bench");
  const std::string expresion = SumaDeMinterminos(static_cast<int>(estado.range(0)));
  TFunLogicaCan f(0);
  for (auto _ : estado) MinterminosDesdeExpresion("F", QUINCE, expresion.c_str(), " ,", f);
  estado.counters["chars"] = static_cast<double>(expresion.size());
}
BENCHMARK(BM_ExpresionLarga15)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

TFunLogicaCan FuncionCompleta() {
  TFunLogicaCan f(0);
  MinterminosDesdeExpresion("Todo", QUINCE, "a+~a", " ,", f);
  return f;
}

void BM_EscribirFuncion(benchmark::State& estado) {
  const BenchScratchFolder carpeta("simp_bench");
  const TFunLogicaCan f = FuncionCompleta();
  for (auto _ : estado) EscribirFuncion("funcion.txt", f);
}
BENCHMARK(BM_EscribirFuncion)->Unit(benchmark::kMillisecond);

// Reads a 15-variable function whose given share of rows, in percent, are
// minterms in a shuffled order.
void BM_LeerFuncion(benchmark::State& estado) {
  const BenchScratchFolder carpeta("simp_bench");
  const auto porCiento = static_cast<int>(estado.range(0));
  TFunLogicaCan escrita = FuncionCompleta();
  if (porCiento < 100) {
    std::vector<int> filas(1 << 15);
    std::iota(filas.begin(), filas.end(), 0);
    std::shuffle(filas.begin(), filas.end(), std::mt19937(porCiento));
    escrita.Minterminos.Vaciar();
    for (int i = 0; i < static_cast<int>(filas.size()) * porCiento / 100; ++i) escrita.AgregarMinterm(filas[i]);
  }
  EscribirFuncion("funcion.txt", escrita);
  TFunLogicaCan f(0);
  for (auto _ : estado) LeerFuncion("funcion.txt", f);
  estado.counters["minterms"] = f.Minterminos.NumElementos;
}
BENCHMARK(BM_LeerFuncion)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

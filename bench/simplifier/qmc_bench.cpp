// Minimisation time of random functions: rows true at a given share, 5 %
// of the rest (where there is a rest) don't cares, listed in increasing
// order as the expression parser produces them, or shuffled as a hand-made
// file may list them. Peak memory is the process's resident high-water
// mark after the case.
#include "bench/scratch_folder.h"
#include "simplifier/engine/quinemccluskeyalg.h"
#include "simplifier/engine/riesgosmux.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

TFunLogicaCan FuncionAleatoria(int numVar, int porcentajeUnos, bool ordenada) {
  const int filas = 1 << numVar;
  std::vector<int> orden(filas);
  std::iota(orden.begin(), orden.end(), 0);
  std::mt19937 azar(static_cast<uint32_t>(numVar * 1000 + porcentajeUnos));
  std::shuffle(orden.begin(), orden.end(), azar);
  const int unos = filas * porcentajeUnos / 100;
  const int indiferencias = std::min(filas - unos, filas * 5 / 100);
  if (ordenada) {
    std::sort(orden.begin(), orden.begin() + unos);
    std::sort(orden.begin() + unos, orden.begin() + unos + indiferencias);
  }
  TFunLogicaCan f(0);
  f.CambiarNumVar(numVar);
  for (int i = 1; i <= numVar; ++i) f.CambiarNombreVar(TqzString("v") + TqzString(i), i);
  // Straight into the lists: the rows are distinct and in range, and the
  // one-by-one duplicate test would cost more than the minimisation.
  for (int i = 0; i < unos; ++i) f.Minterminos.Agregar(orden[i]);
  for (int i = unos; i < unos + indiferencias; ++i) f.Indiferencias.Agregar(orden[i]);
  return f;
}

void Minimizar(benchmark::State& estado, bool ordenada) {
  const auto numVar = static_cast<int>(estado.range(0));
  const auto porcentaje = static_cast<int>(estado.range(1));
  const TFunLogicaCan f = FuncionAleatoria(numVar, porcentaje, ordenada);
  const BenchScratchFolder carpeta("simp_bench");
  const std::string log = "log.txt";
  TListaImp resultado;
  for (auto _ : estado) {
    if (QuineMcCluskey(f, resultado, log.c_str(), true, nullptr) != 1) estado.SkipWithError("log file not writable");
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  estado.counters["implicants"] = resultado.NumElementos;
  estado.counters["peak_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_QuineMcCluskey(benchmark::State& estado) { Minimizar(estado, true); }

void BM_QuineMcCluskeyShuffled(benchmark::State& estado) { Minimizar(estado, false); }

// The multiplexer form's automatic choice: every k-subset of the variables
// as control inputs, each decomposition minimising 2^k data functions.
void BM_AnalisisAutomaticoMux(benchmark::State& estado) {
  const auto numVar = static_cast<int>(estado.range(0));
  const auto k = static_cast<int>(estado.range(1));
  const TFunLogicaCan f = FuncionAleatoria(numVar, 50, true);

  const BenchScratchFolder carpeta("simp_bench_mux");
  int mejor = 0;
  for (auto _ : estado) {
    TLista<TLista<TqzString>> elecciones;
    CombinacionesNElementos(f.Variables, k, elecciones);
    TLista<TqzString> ctrl, dato, valor, etiq, expr;
    for (int32_t i = 1; i <= elecciones.NumElementos; ++i) {
      int coste = 0;
      if (ImplementarConMux(f, elecciones(i), ctrl, dato, valor, etiq, expr, &coste) != 1)
        estado.SkipWithError("decomposition failed");
      if (i == 1 || coste < mejor) mejor = coste;
    }
    estado.counters["choices"] = elecciones.NumElementos;
  }
  estado.counters["best_cost"] = mejor;
}

}  // namespace

BENCHMARK(BM_AnalisisAutomaticoMux)
    ->ArgNames({"vars", "k"})
    ->Args({12, 3})
    ->Args({15, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_QuineMcCluskey)
    ->ArgNames({"vars", "pct_true"})
    ->ArgsProduct({{12, 14, 15}, {25, 50, 90, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_QuineMcCluskeyShuffled)
    ->ArgNames({"vars", "pct_true"})
    ->ArgsProduct({{12, 15}, {50, 90, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

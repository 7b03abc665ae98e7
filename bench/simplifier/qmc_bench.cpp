// Minimisation time of random functions: rows true at a given share, 5 %
// of the rest (where there is a rest) don't cares, listed in increasing
// order as the expression parser produces them, or shuffled as a hand-made
// file may list them. Peak memory is the process's resident high-water
// mark after the case.
#include "simplifier/engine/quinemccluskeyalg.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

TFunLogicaCan FuncionAleatoria(int numVar, int porcentajeUnos, bool ordenada)
{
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
    TFunLogicaCan f(numVar);
    // Straight into the lists: the rows are distinct and in range, and the
    // one-by-one duplicate test would cost more than the minimisation.
    for (int i = 0; i < unos; ++i)
        f.Minterminos.Agregar(orden[i]);
    for (int i = unos; i < unos + indiferencias; ++i)
        f.Indiferencias.Agregar(orden[i]);
    return f;
}

std::string FicheroLog()
{
    return (std::filesystem::temp_directory_path() / ("simp_bench_" + std::to_string(getpid()) + ".txt")).string();
}

void Minimizar(benchmark::State& estado, bool ordenada)
{
    const auto numVar = static_cast<int>(estado.range(0));
    const auto porcentaje = static_cast<int>(estado.range(1));
    const TFunLogicaCan f = FuncionAleatoria(numVar, porcentaje, ordenada);
    const std::string log = FicheroLog();
    TListaImp resultado;
    for (auto _ : estado) {
        if (QuineMcCluskey(f, resultado, log.c_str(), true, nullptr) != 1)
            estado.SkipWithError("log file not writable");
    }
    std::filesystem::remove(log);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    estado.counters["implicants"] = resultado.NumElementos;
    estado.counters["peak_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_QuineMcCluskey(benchmark::State& estado)
{
    Minimizar(estado, true);
}

void BM_QuineMcCluskeyShuffled(benchmark::State& estado)
{
    Minimizar(estado, false);
}

}  // namespace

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

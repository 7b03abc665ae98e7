// Expressions as long as a paste can make them: the parse alone, and the
// whole way from the text to the rows (parse, trace file, every row).
#include "bench/scratch_folder.h"
#include "simplifier/engine/evalexplog.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr size_t UN_MEGA = size_t{1} << 20;

std::string Suma(size_t terminos) {
  std::string expresion = "a";
  for (size_t t = 1; t < terminos; ++t) expresion += "+a";
  return expresion;
}

// The shapes that cost the most: one long sum, one long product, a name
// under a megabyte of parentheses, negations piled up, and operators that
// alternate at every depth.
std::string Forma(int forma) {
  std::string e;
  switch (forma) {
    case 0: return Suma(UN_MEGA / 2);
    case 1:
      e = "a";
      while (e.size() < UN_MEGA) e += "*b";
      return e;
    case 2: return std::string(UN_MEGA / 2, '(') + "a" + std::string(UN_MEGA / 2, ')');
    case 3: return std::string(UN_MEGA, '~') + "a";
    default:
      while (e.size() < UN_MEGA / 2) e += e.size() % 4 ? "b+(" : "a*(";
      return e + "a" + std::string(e.size() / 3, ')');
  }
}

const char* const NOMBRES_FORMA[] = {"suma", "producto", "parentesis", "negaciones", "alternas"};

void BM_ParseSuma(benchmark::State& estado) {
  const std::string expresion = Suma(static_cast<size_t>(estado.range(0)));
  TLista<TqzString> variables;
  variables.Agregar("a");
  for (auto _ : estado) {
    TParseExpLog arbol("F", variables);
    benchmark::DoNotOptimize(arbol.ConstruyeParse(expresion.c_str()));
  }
  estado.counters["chars"] = static_cast<double>(expresion.size());
}
BENCHMARK(BM_ParseSuma)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ParseMega(benchmark::State& estado) {
  const std::string expresion = Forma(static_cast<int>(estado.range(0)));
  estado.SetLabel(NOMBRES_FORMA[estado.range(0)]);
  TLista<TqzString> variables;
  variables.Agregar("a");
  variables.Agregar("b");
  for (auto _ : estado) {
    TParseExpLog arbol("F", variables);
    benchmark::DoNotOptimize(arbol.ConstruyeParse(expresion.c_str()));
  }
  estado.counters["chars"] = static_cast<double>(expresion.size());
}
BENCHMARK(BM_ParseMega)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A megabyte of the form's own example over its four variables, and a
// megabyte of full products over fifteen: every one of the 2^15 rows is
// weighed against the whole tree.
std::string EjemploRepetido() {
  std::string e = "~A*B+C+B*~D";
  while (e.size() < UN_MEGA) e += "+~A*B+C+B*~D";
  return e;
}

std::string ProductosDeQuince() {
  std::mt19937 azar(15);
  std::string e;
  while (e.size() < UN_MEGA) {
    const unsigned fila = azar() & 0x7FFF;
    if (!e.empty()) e += '+';
    for (int j = 0; j < 15; ++j) {
      if (j > 0) e += '*';
      if (!((fila >> (14 - j)) & 1)) e += '~';
      e += static_cast<char>('a' + j);
    }
  }
  return e;
}

void BM_MinterminosMega(benchmark::State& estado) {
  const BenchScratchFolder carpeta("simp_bench");  // the trace file lands in the current folder
  const bool quince = estado.range(0) == 1;
  const std::string expresion = quince ? ProductosDeQuince() : EjemploRepetido();
  estado.SetLabel(quince ? "15 variables" : "4 variables");
  TFunLogicaCan f(0);
  for (auto _ : estado)
    MinterminosDesdeExpresion("F", quince ? "a b c d e f g h i j k l m n o" : "A B C D", expresion.c_str(), " ,", f);
  estado.counters["minterms"] = f.Minterminos.NumElementos;
}
BENCHMARK(BM_MinterminosMega)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Checks the two minimisers, the shipped one and the pairwise reference, by the terms they choose,
 * the log they write and the progress calls they make. Tests that hold for both run once per
 * engine through the Motor parameter, with the log in a temporary folder. Implicants are compared
 * as text such as -01, and progress calls are flattened into lines so that their order can be
 * compared too. The last two tests use random functions and compare the engines with each other
 * instead of with fixed results.
 */
#include "simplifier/engine/quinemccluskeyalg.h"
#include "simplifier/engine/tests/ayuda_test.h"
#include "simplifier/engine/tests/carpetatemporal.h"
#include "simplifier/engine/tests/quinemccluskeyref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Motor = int (*)(const TFunLogicaCan&, TListaImp&, const char*, bool, TProgresoQMC*, int*);

// Every call, in order, as one line of UTF-8 text.
class TRegistro : public TProgresoQMC {
 public:
  // The text arrives in code page 1252 and is turned into UTF-8 to match the expected strings in
  // the tests.
  int MostrarProgreso(int porcentaje, const char* texto) override {
    llamadas.push_back("P " + std::to_string(porcentaje) + " " + Cp1252AUtf8(texto));
    return 1;
  }
  void MostrarIteracion(int etapa, const TListaImp& lista, const TqzString& titulo) override {
    std::string linea = "I " + std::to_string(etapa) + " " + Utf8(titulo) + ":";
    for (const std::string& t : TextosDeLista(lista)) linea += " " + t;
    llamadas.push_back(linea);
  }
  std::vector<std::string> llamadas;
};

// Variables A, B, C, ...
TFunLogicaCan Funcion(int numVar, const std::vector<int>& minterminos, const std::vector<int>& indiferencias = {}) {
  // Names are single letters counted from A, and A is the highest bit: with two variables, row 1
  // is 01, which reads ~A*B.
  std::vector<std::string> letras;
  for (int i = 0; i < numVar; ++i) letras.push_back(std::string(1, static_cast<char>('A' + i)));
  return FuncionDe(letras, minterminos, indiferencias);
}

class QuineMcCluskeyTest : public ::testing::TestWithParam<Motor> {
 protected:
  std::string Log() const { return (carpeta_ / "QMcCluskeyAlg.txt").string(); }

  // Runs the engine under test and expects it to report 1. The implicants come back as text in the
  // order chosen, which is part of what the tests compare.
  std::vector<std::string> Minimizar(const TFunLogicaCan& f, bool sumaProductos = true,
                                     TProgresoQMC* progreso = nullptr) {
    TListaImp resultado;
    EXPECT_EQ(GetParam()(f, resultado, Log().c_str(), sumaProductos, progreso, nullptr), 1);
    return TextosDeLista(resultado);
  }

  std::vector<std::string> LineasLog() const {
    std::ifstream entrada(Log(), std::ios::binary);
    std::vector<std::string> lineas;
    for (std::string linea; std::getline(entrada, linea);) lineas.push_back(Cp1252AUtf8(linea));
    return lineas;
  }

  // temporal_ has to stay above carpeta_: members are initialised in declaration order, and
  // carpeta_ takes its path from temporal_.
  CarpetaTemporal temporal_;
  const fs::path carpeta_ = temporal_.Ruta();
};

TEST_P(QuineMcCluskeyTest, TwoVariableLogLineByLine) {
  EXPECT_EQ(Minimizar(Funcion(2, {1, 3})), (std::vector<std::string>{"-1"}));
  const std::string iguales29(29, '='), iguales15(15, '='), iguales18(18, '='), iguales17(17, '=');
  // Every section is a title, a row of equals signs, a count and the terms. Rows 01 and 11 merge
  // into -1 in the first round; the second round merges nothing and logs the same list again,
  // which ends the search. That makes 5 lines for the terms and 4 for each of the five sections
  // after them, 25 in all.
  EXPECT_EQ(LineasLog(), (std::vector<std::string>{"Mintérminos e Indiferencias",
                                                   iguales29,
                                                   "2",
                                                   "01",
                                                   "11",
                                                   "Iteración Nueva",
                                                   iguales15,
                                                   "1",
                                                   "-1",
                                                   "Iteración Nueva",
                                                   iguales15,
                                                   "1",
                                                   "-1",
                                                   "Implicantes primos",
                                                   iguales18,
                                                   "1",
                                                   "-1",
                                                   "Implicantes Primos Esenciales",
                                                   iguales29,
                                                   "1",
                                                   "-1",
                                                   "Cobertura Mínima",
                                                   iguales17,
                                                   "1",
                                                   "-1"}));
}

TEST_P(QuineMcCluskeyTest, WorkedResults) {
  struct Caso {
    TFunLogicaCan f;
    bool sumaProductos;
    std::vector<std::string> esperado;
    const char* expresion;
  };
  // For a product of sums the zeros are minimised: with ones at 1 and 3 the zeros 00 and 10 merge
  // into -0, written as (B). An empty result therefore means F = 0 in one form and F = 1 in the
  // other. Don't-cares may widen a term but need no cover, so with a one at 1 and don't-cares at 6
  // and 7 the prime 11- is left out.
  const Caso casos[] = {
      {Funcion(2, {0, 3}), true, {"00", "11"}, "F = ~A*~B + A*B"},
      {Funcion(3, {0, 1, 2, 5, 6, 7}), true, {"00-", "-10", "1-1"}, "F = ~A*~B + B*~C + A*C"},
      {Funcion(3, {0, 1, 2, 3, 4, 5, 6, 7}), true, {"---"}, "F = 1"},
      {Funcion(3, {}), true, {}, "F = 0"},
      {Funcion(3, {}, {5, 7}), true, {}, "F = 0"},
      {Funcion(3, {1}, {6, 7}), true, {"001"}, "F = ~A*~B*C"},
      {Funcion(3, {1, 5}, {1}), true, {"-01"}, "F = ~B*C"},
      {Funcion(2, {1, 3}), false, {"-0"}, "F = (B)"},
      {Funcion(3, {0, 1, 2, 5, 6, 7}), false, {"011", "100"}, "F = (A+~B+~C) * (~A+B+C)"},
      {Funcion(2, {0, 1, 2, 3}), false, {}, "F = 1"},
      {Funcion(2, {}, {0, 1, 2, 3}), false, {}, "F = 1"},
      {Funcion(2, {}), false, {"--"}, "F = 0"},
      {Funcion(1, {0}, {1}), true, {"-"}, "F = 1"},
  };
  for (const Caso& c : casos) {
    TFunLogicaCan f = c.f;
    EXPECT_EQ(Minimizar(f, c.sumaProductos), c.esperado) << c.expresion;
    // A second run is needed because Minimizar gives back text, while ExpresionATexto reads the
    // implicants stored in the function.
    TListaImp resultado;
    GetParam()(f, resultado, Log().c_str(), c.sumaProductos, nullptr, nullptr);
    f.Implicantes = resultado;
    TqzString texto;
    ExpresionATexto(f, texto, c.sumaProductos);
    EXPECT_STREQ(texto.Cadena(), c.expresion);
  }
}

TEST_P(QuineMcCluskeyTest, CyclicTableHasNoEssentialPrimes) {
  // Each of the six ones lies in exactly two primes, so no prime is forced and the essential
  // section counts 0.
  Minimizar(Funcion(3, {0, 1, 2, 5, 6, 7}));
  const std::vector<std::string> log = LineasLog();
  ASSERT_GE(log.size(), 39u);
  // The terms take 9 lines and the two rounds 9 lines each, so the prime section starts at index
  // 27 and its six terms at 30.
  const std::vector<std::string> primos(log.begin() + 30, log.begin() + 36);
  EXPECT_EQ(log[27], "Implicantes primos");
  EXPECT_EQ(primos, (std::vector<std::string>{"00-", "0-0", "-01", "-10", "1-1", "11-"}));
  EXPECT_EQ(log[36], "Implicantes Primos Esenciales");
  EXPECT_EQ(log[38], "0");
}

TEST_P(QuineMcCluskeyTest, ProgressCallsInOrder) {
  TRegistro registro;
  Minimizar(Funcion(2, {0, 1, 3}), true, &registro);
  // Round 1 of 2 maps to 3 percent and round 2 to 50. Choosing 0- for the first term also covers
  // the second, so the next report comes with the third, at 75. Nothing is left for the covering
  // phase, which gives no percentage before 98.
  EXPECT_EQ(registro.llamadas, (std::vector<std::string>{
                                   "P 1 Convirtiendo función ...",
                                   "P 2 Preparando ...",
                                   "I 1 Implicantes(1): 0- -1",
                                   "P 3 Buscando Implicantes ...",
                                   "I 2 Implicantes(2): 0- -1",
                                   "P 50 Buscando Implicantes ...",
                                   "I 2 Implicantes Primos: 0- -1",
                                   "P 51 Buscando Implicantes Primos Esenciales ...",
                                   "P 75 Buscando Implicantes Primos Esenciales ...",
                                   "I 3 I. P. Esenciales: 0- -1",
                                   "I 4 Cobertura: 0- -1",
                                   "P 98 Cobertura Mínima Encontrada ...",
                               }));

  TRegistro cobertura;
  Minimizar(Funcion(3, {0, 1, 2, 5, 6, 7}), true, &cobertura);
  std::vector<std::string> coberturaLlamadas;
  // Keeps the percentage calls of the covering phase; the spelling separates them from the step
  // title and the closing text, which have Cobertura.
  for (const std::string& l : cobertura.llamadas)
    if (l.find("Convertura") != std::string::npos) coberturaLlamadas.push_back(l);
  // The phase picks 00-, -10 and 1-1 for the first, third and fourth terms and reports just at
  // even positions. Position 4 of 6 gives 76 + 21 * 3 / 5, which is 88 after rounding down.
  EXPECT_EQ(coberturaLlamadas, (std::vector<std::string>{"P 88 Buscando Convertura Mínima ..."}));
}

TEST_P(QuineMcCluskeyTest, LogIsTheSameWithoutProgress) {
  const TFunLogicaCan f = Funcion(4, {0, 2, 5, 7, 8, 10, 13, 15}, {1});
  TRegistro registro;
  Minimizar(f, true, &registro);
  const std::vector<std::string> conProgreso = LineasLog();
  Minimizar(f, true, nullptr);
  EXPECT_EQ(LineasLog(), conProgreso);
  EXPECT_FALSE(registro.llamadas.empty());
}

TEST_P(QuineMcCluskeyTest, ReplacesALongerLogEntirely) {
  Minimizar(Funcion(4, {0, 2, 5, 7, 8, 10, 13, 15}, {1}));
  const auto largo = fs::file_size(Log());
  Minimizar(Funcion(2, {1, 3}));
  EXPECT_LT(fs::file_size(Log()), largo);
  EXPECT_EQ(LineasLog().size(), 25u);
  EXPECT_EQ(LineasLog().back(), "-1");
}

TEST_P(QuineMcCluskeyTest, UnopenableLogReturnsZeroAndTouchesNothing) {
  TListaImp resultado;
  // The seeded element shows that a log that can't be opened stops the run before the result list
  // is emptied.
  resultado.AgregarValor(2, 1);
  TRegistro registro;
  const std::string log = (carpeta_ / "no" / "such" / "log.txt").string();
  EXPECT_EQ(GetParam()(Funcion(2, {1}), resultado, log.c_str(), true, &registro, nullptr), 0);
  EXPECT_EQ(resultado.NumElementos, 1);
  EXPECT_TRUE(registro.llamadas.empty());
}

// A run that stops with a thrown text leaves the last log as it was.
TEST_P(QuineMcCluskeyTest, FunctionsItCannotWorkOnAreRefused) {
  TListaImp resultado;
  resultado.AgregarValor(2, 1);
  EscribirBytes(Log(), "last");
  const TFunLogicaCan vacia(0);
  EXPECT_EQ(TextoLanzadoPor([&] { GetParam()(vacia, resultado, Log().c_str(), true, nullptr, nullptr); }),
            "TImplicante - Número de variables no válida. Mínimo 1.");
  // Unlike a log that can't be opened, a refused function does leave the result list empty.
  EXPECT_EQ(resultado.NumElementos, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_), fs::directory_iterator()), 1) << "no temporary left";
  EXPECT_EQ(LeerBytes(Log()), "last");

  TFunLogicaCan grande = Funcion(2, {1});
  // Fields are changed directly here and below, so the engine has to check the function on its
  // own. With two variables the rows are 0 to 3, which makes 4 the first one too high.
  grande.NumVar = 16;
  EXPECT_EQ(TextoLanzadoPor([&] { GetParam()(grande, resultado, Log().c_str(), true, nullptr, nullptr); }),
            "TImplicante - Número de variables no válida. Máximo 15.");

  TFunLogicaCan fuera = Funcion(2, {1});
  fuera.Minterminos.Agregar(4);
  EXPECT_EQ(TextoLanzadoPor([&] { GetParam()(fuera, resultado, Log().c_str(), true, nullptr, nullptr); }),
            "TFunLogicaCan::AgregarMinterm::Número de mintérmino fuera de rango");
  TFunLogicaCan negativa = Funcion(2, {1});
  negativa.Indiferencias.Agregar(-1);
  EXPECT_EQ(TextoLanzadoPor([&] { GetParam()(negativa, resultado, Log().c_str(), false, nullptr, nullptr); }),
            "TFunLogicaCan::AgregarMinterm::Número de indiferencia fuera de rango");
}

// The suffixes are given by position, so the naming function has to follow the order of the
// values.
INSTANTIATE_TEST_SUITE_P(Motores, QuineMcCluskeyTest, ::testing::Values(&QuineMcCluskey, &QuineMcCluskeyReferencia),
                         [](const auto& info) { return info.index == 0 ? "Rapido" : "Referencia"; });

// The fast run must match the pairwise one byte for byte: log, result and
// every progress call.
class Diferencial : public QuineMcCluskeyTest {};

// Both engines are called by name: a plain TEST_F has no parameter, so Minimizar, which asks for
// one, can't be used here.
TEST_F(Diferencial, FastRunMatchesThePairwiseRun) {
  // The fixed seed repeats the same functions on each run with a given standard library, so a
  // failing case number can be reproduced.
  std::mt19937 azar(20261217);
  for (int caso = 0; caso < 200; ++caso) {
    const int numVar = 1 + caso % 10;
    const int filas = 1 << numVar;
    // Ten cases later the variable count is the same but the form has flipped, so each count from
    // 1 to 10 gets both forms; a plain odd-even switch would tie the form to the count.
    const bool sumaProductos = caso % 4 < 2;
    // From 8 variables on, the pairwise run is kept to few terms: few
    // ones for a sum of products, few zeros for a product of sums.
    const bool pocos = numVar >= 8;
    const int pctUnos = pocos ? (sumaProductos ? std::uniform_int_distribution<int>(0, 20)(azar)
                                               : std::uniform_int_distribution<int>(75, 95)(azar))
                              : std::uniform_int_distribution<int>(0, 100)(azar);
    const int pctIndif = std::uniform_int_distribution<int>(0, pocos ? 8 : 30)(azar);
    TFunLogicaCan f = Funcion(numVar, {});
    std::uniform_int_distribution<int> ciento(0, 99);
    for (int fila = 0; fila < filas; ++fila) {
      const int tirada = ciento(azar);
      // One roll decides both tests, ones from the bottom of the range and don't-cares from the
      // top. With 90 percent ones and 30 percent don't-cares, rolls 70 to 89 are both, so
      // overlapping functions are covered too.
      if (tirada < pctUnos) f.AgregarMinterm(fila);
      if (tirada >= 100 - pctIndif) f.AgregarIndiferencia(fila);
    }
    const fs::path logRapido = carpeta_ / "rapido.txt";
    const fs::path logReferencia = carpeta_ / "referencia.txt";
    TRegistro registroRapido, registroReferencia;
    TListaImp rapido, referencia;
    ASSERT_EQ(QuineMcCluskey(f, rapido, logRapido.c_str(), sumaProductos, &registroRapido), 1);
    ASSERT_EQ(QuineMcCluskeyReferencia(f, referencia, logReferencia.c_str(), sumaProductos, &registroReferencia), 1);
    ASSERT_EQ(LeerBytes(logRapido), LeerBytes(logReferencia)) << "case " << caso;
    ASSERT_EQ(TextosDeLista(rapido), TextosDeLista(referencia)) << "case " << caso;
    ASSERT_EQ(registroRapido.llamadas, registroReferencia.llamadas) << "case " << caso;
  }
}

// Reports from inside a round need more than 12 variables and come at every hundredth term, which
// the random cases with at most 10 variables don't reach.
TEST_F(Diferencial, PeriodicProgressAboveTwelveVariables) {
  std::mt19937 azar(7);
  TFunLogicaCan f = Funcion(13, {});
  std::uniform_int_distribution<int> fila(0, (1 << 13) - 1);
  for (int i = 0; i < 260; ++i) f.AgregarMinterm(fila(azar));
  for (int i = 0; i < 20; ++i) f.AgregarIndiferencia(fila(azar));
  TRegistro rapido, referencia;
  TListaImp a, b;
  ASSERT_EQ(QuineMcCluskey(f, a, (carpeta_ / "a.txt").c_str(), true, &rapido), 1);
  ASSERT_EQ(QuineMcCluskeyReferencia(f, b, (carpeta_ / "b.txt").c_str(), true, &referencia), 1);
  EXPECT_EQ(rapido.llamadas, referencia.llamadas);
  EXPECT_EQ(LeerBytes(carpeta_ / "a.txt"), LeerBytes(carpeta_ / "b.txt"));
  // Calls 0 and 1 are the conversion and preparation steps, so index 2 is the first report inside
  // a round. The total is read from the lists because random rows may repeat.
  EXPECT_EQ(rapido.llamadas[2], "P 3 Bus. Implicantes (Iteración 100 de " +
                                    std::to_string(f.Minterminos.NumElementos + f.Indiferencias.NumElementos) +
                                    " / 1 / 13) ...");
}

}  // namespace

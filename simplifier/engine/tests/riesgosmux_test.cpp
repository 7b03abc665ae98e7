/*
 * Checks hazard detection, the split of a function over a multiplexer and the generator of
 * subsets. Results are compared as text in list order, since order is part of what is expected.
 * Several output lists are filled beforehand, so a call that leaves old content behind, or clears
 * a list it should keep, shows up. The multiplexer tests switch the current folder around each
 * test because the code under test writes a file there.
 */
#include "simplifier/engine/riesgosmux.h"
#include "simplifier/engine/quinemccluskeyalg.h"
#include "simplifier/engine/tests/ayuda_test.h"
#include "simplifier/engine/tests/carpetatemporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TLista<TqzString> Nombres(std::initializer_list<const char*> nombres) {
  TLista<TqzString> lista;
  for (const char* nombre : nombres) lista.Agregar(nombre);
  return lista;
}

TFunLogicaCan ConResultado(std::initializer_list<const char*> implicantes) {
  TFunLogicaCan f = FuncionDe({"X", "Y", "Z"}, {});
  for (const char* texto : implicantes) f.Implicantes.Agregar(TImplicante(TqzString(texto)));
  return f;
}

TEST(BuscarRiesgos, ReportsPairsWhoseConsensusIsMissing) {
  struct Caso {
    std::initializer_list<const char*> resultado;
    std::vector<std::string> problemas;
    std::vector<std::string> aAnadir;
  };
  // 01- and 1-1 disagree on X alone, so their consensus is -11. In the third case -1- already
  // covers -11, yet the pair is reported: what counts is whether the consensus itself is listed.
  // The last case has three such pairs, so each of its terms appears twice.
  for (const Caso& c : {
           Caso{{"01-", "1-1"}, {"01-", "1-1"}, {"-11"}},
           Caso{{"01-", "1-1", "-11"}, {}, {}},
           Caso{{"01-", "1-1", "-1-"}, {"01-", "1-1"}, {"-11"}},
           Caso{{"--1"}, {}, {}},
           Caso{{"00-", "-10", "1-1"}, {"00-", "-10", "00-", "1-1", "-10", "1-1"}, {"0-0", "-01", "11-"}},
       }) {
    TListaImp problemas, aAnadir;
    problemas.AgregarValor(3, 7);
    aAnadir.AgregarValor(3, 7);
    EXPECT_EQ(BuscarRiesgos(ConResultado(c.resultado), problemas, aAnadir), 1);
    EXPECT_EQ(TextosDeLista(problemas), c.problemas);
    EXPECT_EQ(TextosDeLista(aAnadir), c.aAnadir);
  }
}

TEST(BuscarRiesgos, NeedsAMinimisedFunction) {
  TListaImp problemas, aAnadir;
  problemas.AgregarValor(3, 7);
  // The function has ones but no implicants, so the call returns 0 and leaves the seeded list
  // alone.
  EXPECT_EQ(BuscarRiesgos(FuncionDe({"X", "Y", "Z"}, {2, 3, 5, 7}), problemas, aAnadir), 0);
  EXPECT_EQ(problemas.NumElementos, 1);
}

// The multiplexer writes "tmp.tmp" in the current folder: each test gets
// its own.
class Multiplexor : public ::testing::Test {
 protected:
  void SetUp() override { fs::current_path(carpeta_.Ruta()); }
  void TearDown() override { fs::current_path(anterior_); }

  int Implementar(const TFunLogicaCan& f, std::initializer_list<const char*> controles) {
    return ImplementarConMux(f, Nombres(controles), ctrl, dato, valor, etiq, expr, &coste);
  }

  TLista<TqzString> ctrl, dato, valor, etiq, expr;
  int coste = -1;
  // Read while the fixture is being built, before SetUp changes folder. TearDown goes back there
  // before carpeta_ is destroyed, so the temporary folder is no longer the current one by then.
  const fs::path anterior_ = fs::current_path();
  CarpetaTemporal carpeta_;
};

TEST_F(Multiplexor, DecomposesOverTheControlVariables) {
  const TFunLogicaCan f = FuncionDe({"X", "Y", "Z"}, {1, 2, 6, 7});
  ASSERT_EQ(Implementar(f, {"Y"}), 1);
  EXPECT_EQ(TextosDeLista(ctrl), (std::vector<std::string>{"0", "0", "0", "0", "1", "1", "1", "1"}));
  EXPECT_EQ(TextosDeLista(dato), (std::vector<std::string>{"00", "01", "10", "11", "00", "01", "10", "11"}));
  // Y = 0 selects rows 0, 1, 4 and 5, of which just 1 is a one; Y = 1 selects 2, 3, 6 and 7, where
  // 3 is the lone zero. The data columns are X and Z.
  EXPECT_EQ(TextosDeLista(valor), (std::vector<std::string>{"0", "1", "0", "0", "1", "0", "1", "1"}));
  EXPECT_EQ(TextosDeLista(etiq), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(TextosDeLista(expr), (std::vector<std::string>{"~X*Z", "~Z + X"}));
  // Agrees with the operators in the two expressions: ~ and * in the first, ~ and + in the second.
  EXPECT_EQ(coste, 4);
  EXPECT_TRUE(fs::exists("tmp.tmp"));
}

TEST_F(Multiplexor, ConstantGroupsAndDontCares) {
  ASSERT_EQ(Implementar(FuncionDe({"A", "B", "C"}, {4, 5}, {6, 7, 1}), {"A"}), 1);
  // Don't-cares bend to their group: A = 0 has 0, X, 0, 0 and becomes 0, while A = 1 has 1, 1, X,
  // X and becomes 1.
  EXPECT_EQ(TextosDeLista(expr), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(TextosDeLista(valor), (std::vector<std::string>{"0", "X", "0", "0", "1", "1", "X", "X"}));
  EXPECT_EQ(coste, 0);

  ASSERT_EQ(Implementar(FuncionDe({"A", "B", "C"}, {1, 6}), {"C", "A"}), 1);
  // Labels follow the order of the control list, so the first digit is C. Label 01 is C = 0 with A
  // = 1, where row 6 gives B.
  EXPECT_EQ(TextosDeLista(etiq), (std::vector<std::string>{"00", "01", "10", "11"}));
  EXPECT_EQ(TextosDeLista(expr), (std::vector<std::string>{"0", "B", "~B", "0"}));
  EXPECT_EQ(coste, 1);
}

TEST_F(Multiplexor, WithoutControlsEveryRowIsItsOwnGroup) {
  ASSERT_EQ(Implementar(FuncionDe({"X", "Y"}, {1, 2}), {}), 1);
  EXPECT_EQ(TextosDeLista(etiq), (std::vector<std::string>{"00", "01", "10", "11"}));
  EXPECT_EQ(TextosDeLista(dato), (std::vector<std::string>{"00", "01", "10", "11"}));
  EXPECT_EQ(TextosDeLista(expr), (std::vector<std::string>{"0", "~X*Y", "X*~Y", "0"}));
  EXPECT_EQ(coste, 4);
}

TEST_F(Multiplexor, RefusesUnknownControlsAndUnwritableLog) {
  const TFunLogicaCan f = FuncionDe({"X", "Y", "Z"}, {1, 2, 6, 7});
  ASSERT_EQ(Implementar(f, {"Y"}), 1);
  EXPECT_EQ(Implementar(f, {"W"}), 0);
  EXPECT_EQ(Implementar(f, {"Y", "y"}), 0);
  // The first call had filled these, so a refusal must also clear old output.
  EXPECT_EQ(ctrl.NumElementos, 0);
  EXPECT_EQ(expr.NumElementos, 0);
  EXPECT_EQ(coste, 0);

  fs::remove("tmp.tmp");
  // A folder with the log's name keeps the file from being opened. The table is complete by then,
  // so ctrl has its 8 rows while expr stays empty.
  fs::create_directory("tmp.tmp");
  EXPECT_EQ(Implementar(f, {"Y"}), 0);
  EXPECT_EQ(ctrl.NumElementos, 8);
  EXPECT_EQ(expr.NumElementos, 0);

  // More controls than variables ends in a thrown text rather than a 0.
  EXPECT_EQ(TextoLanzadoPor([&] {
              Implementar(f, {"X", "Y", "Z", "X"});
            }),
            "TFunLogicaCan::CambiarNombreVar::Número de variable fuera de rango");
}

std::vector<std::string> Subconjuntos(int n, int k) {
  TLista<TqzString> elementos;
  for (int i = 1; i <= n; ++i) elementos.Agregar(TqzString(i));
  TLista<TLista<TqzString>> salida;
  // Old content that has to be gone afterwards; for k = 0 or k above n the result is an empty
  // list.
  salida.Agregar(elementos);
  CombinacionesNElementos(elementos, k, salida);
  std::vector<std::string> textos;
  for (int32_t i = 1; i <= salida.NumElementos; ++i) {
    std::string texto;
    for (int32_t j = 1; j <= salida(i).NumElementos; ++j) texto += salida(i)(j).Cadena();
    textos.push_back(texto);
  }
  return textos;
}

TEST(CombinacionesNElementos, SubsetsInLexicographicOrder) {
  EXPECT_EQ(Subconjuntos(5, 3),
            (std::vector<std::string>{"123", "124", "125", "134", "135", "145", "234", "235", "245", "345"}));
  EXPECT_EQ(Subconjuntos(4, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Subconjuntos(4, 4), (std::vector<std::string>{"1234"}));
  EXPECT_EQ(Subconjuntos(15, 7).size(), 6435u);
  EXPECT_TRUE(Subconjuntos(3, 0).empty());
  EXPECT_TRUE(Subconjuntos(3, 4).empty());
}

TEST(CombinacionesNElementos, TagsListErrorsWithItsName) {
  TLista<TqzString> elementos;
  for (int i = 0; i < 34; ++i) elementos.Agregar("v");
  TLista<TLista<TqzString>> salida;
  salida.Capacidad = -20;  // a list in a state that cannot grow
  // The code of the list error is kept, and the function's name is appended to its message.
  const ExcLeida e = ExcStdDe([&] { CombinacionesNElementos(elementos, 17, salida); });
  EXPECT_EQ(e.codigo, 501);
  EXPECT_EQ(e.mensaje,
            "TLista:CambiarCapacidad->La nueva capacidad no es suficiente para almacenar el "
            "contenido actual de la lista[CombinacionesNElementos]");
}

}  // namespace

/*
 * Checks a logic function held as lists of rows, variable names and implicants, and the text
 * written from it. The tests on the function itself cover row and name ranges, repeated rows,
 * copies and what each way of emptying keeps. Those on the text build a function of X, Y and Z
 * through FuncionXYZ, whose implicants are then written as a sum of products or a product of sums.
 */
#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/tests/ayuda_test.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// CambiarNumVar has to come before the names: it creates the entries that CambiarNombreVar fills,
// while the constructor leaves Variables empty whatever its count.
TFunLogicaCan FuncionXYZ(std::initializer_list<const char*> implicantes) {
  TFunLogicaCan f(0);
  f.CambiarNumVar(3);
  f.CambiarNombreVar("X", 1);
  f.CambiarNombreVar("Y", 2);
  f.CambiarNombreVar("Z", 3);
  f.Nombre = "F";
  for (const char* texto : implicantes) f.Implicantes.Agregar(TImplicante(TqzString(texto)));
  return f;
}

std::string Expresion(const TFunLogicaCan& f, bool sumaProductos) {
  TqzString s;
  ExpresionATexto(f, s, sumaProductos);
  return Utf8(s);
}

TEST(TFunLogicaCan, RowsStayInRangeAndOnce) {
  TFunLogicaCan f(3);
  EXPECT_EQ(f.NumFilas(), 8);
  EXPECT_EQ(f.Variables.NumElementos, 0);
  EXPECT_TRUE(f.Nombre.EsNulo());
  f.AgregarMinterm(3);
  f.AgregarMinterm(3);
  f.AgregarMinterm(0);
  // Row 3 is already a minterm; the two lists are kept apart, so it can be a don't-care as well.
  f.AgregarIndiferencia(3);
  EXPECT_EQ(f.Minterminos.NumElementos, 2);
  EXPECT_EQ(f.Minterminos(1), 3);
  EXPECT_TRUE(f.EsMinterm(0));
  EXPECT_FALSE(f.EsMinterm(7));
  EXPECT_TRUE(f.EsIndiferencia(3));
  // Three variables give rows 0 to 7, so these are the nearest values outside on either side.
  for (int fila : {8, -1}) {
    EXPECT_EQ(TextoLanzadoPor([&] { f.AgregarMinterm(fila); }),
              "TFunLogicaCan::AgregarMinterm::Número de mintérmino fuera de rango");
    EXPECT_EQ(TextoLanzadoPor([&] { f.AgregarIndiferencia(fila); }),
              "TFunLogicaCan::AgregarMinterm::Número de indiferencia fuera de rango");
  }
  EXPECT_EQ(f.Minterminos.NumElementos, 2);
}

std::vector<int> Filas(const TLista<int>& lista) {
  std::vector<int> filas;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) filas.push_back(lista(i));
  return filas;
}

// The lists are public: whatever was done to them directly, a repeated row
// is still ignored and a new one still appended, in order.
TEST(TFunLogicaCan, RepeatedRowsAreIgnoredWhateverWasDoneToTheLists) {
  TFunLogicaCan f(3);
  for (int fila : {5, 3, 5, 3}) f.AgregarMinterm(fila);
  EXPECT_EQ(Filas(f.Minterminos), (std::vector<int>{5, 3}));

  f.Minterminos.Vaciar();
  f.AgregarMinterm(3);
  // Added behind the back of AgregarMinterm, which must still find the 6 on the next line and
  // ignore it.
  f.Minterminos.Agregar(6);
  f.AgregarMinterm(6);
  EXPECT_EQ(Filas(f.Minterminos), (std::vector<int>{3, 6}));

  // Resetting the count and adding two rows brings the length back to 2, as it was with {3, 6}.
  // Anything remembered about the old rows by length alone would wrongly refuse 3 and 6 below.
  f.Minterminos.NumElementos = 0;
  f.Minterminos.Agregar(1);
  f.Minterminos.Agregar(2);
  for (int fila : {3, 2, 1, 6}) f.AgregarMinterm(fila);
  EXPECT_EQ(Filas(f.Minterminos), (std::vector<int>{1, 2, 3, 6}));

  TFunLogicaCan copia(0);
  copia = f;
  // 7 is new to the copy and must not show up in f, so neither the list nor any record of its rows
  // may be shared.
  for (int fila : {6, 7, 1}) copia.AgregarMinterm(fila);
  EXPECT_EQ(Filas(copia.Minterminos), (std::vector<int>{1, 2, 3, 6, 7}));
  EXPECT_EQ(Filas(f.Minterminos), (std::vector<int>{1, 2, 3, 6}));

  f.CambiarNumVar(15);
  // The second round offers all 32768 rows again and must add none. Going downwards shows that
  // order of arrival is kept, not numeric order.
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int fila = 32767; fila >= 0; --fila) f.AgregarIndiferencia(fila);
  ASSERT_EQ(f.Indiferencias.NumElementos, 32768);
  EXPECT_EQ(f.Indiferencias(1), 32767);
  EXPECT_EQ(f.Indiferencias(32768), 0);
}

TEST(TFunLogicaCan, VariablesAndEmptying) {
  TFunLogicaCan f(5);
  f.AgregarMinterm(1);
  f.Nombre = "G";
  f.Implicantes.AgregarValor(5, 1);
  // Changing the count drops the rows and gives each variable a one-space name, but keeps the
  // function's name and its implicants, even one of five positions.
  f.CambiarNumVar(2);
  EXPECT_EQ(f.NumVar, 2);
  EXPECT_EQ(f.Minterminos.NumElementos, 0);
  ASSERT_EQ(f.Variables.NumElementos, 2);
  EXPECT_STREQ(f.NombreVar(1).Cadena(), " ");
  EXPECT_STREQ(f.NombreVar(2).Cadena(), " ");
  EXPECT_STREQ(f.Nombre.Cadena(), "G");
  EXPECT_EQ(f.Implicantes.NumElementos, 1);

  f.CambiarNombreVar("A", 2);
  EXPECT_STREQ(f.NombreVar(2).Cadena(), "A");
  // Names are numbered from 1, so with two variables 0 and 3 are the first numbers refused.
  for (int i : {0, 3}) {
    EXPECT_EQ(TextoLanzadoPor([&] { f.CambiarNombreVar("B", i); }),
              "TFunLogicaCan::CambiarNombreVar::Número de variable fuera de rango");
    EXPECT_EQ(TextoLanzadoPor([&] { f.NombreVar(i); }), "TFunLogicaCan::NombreVar::Número de variable fuera de rango");
  }

  TFunLogicaCan copia = f;
  // NombreVar gives a reference into f, so this writes the name in place; the earlier copy must
  // keep "A".
  f.NombreVar(2) = "C";
  f.Implicantes.Vaciar();
  EXPECT_STREQ(copia.NombreVar(2).Cadena(), "A");
  EXPECT_EQ(copia.Implicantes.NumElementos, 1);

  f.Vaciar();
  EXPECT_EQ(f.NumVar, 0);
  EXPECT_EQ(f.Variables.NumElementos, 0);
  // After Vaciar the name is an empty string but not a null one, unlike the name of a newly built
  // function.
  EXPECT_FALSE(f.Nombre.EsNulo());
  EXPECT_EQ(f.Nombre.Longitud(), 0);
}

TEST(TFunLogicaCan, MoreThanFifteenVariablesAreRefused) {
  EXPECT_EQ(TextoLanzadoPor([] { TFunLogicaCan f(16); }),
            "TFunLogicaCan::TFunLogicaCan::Número de variables fuera de rango");
  EXPECT_EQ(TextoLanzadoPor([] { TFunLogicaCan f(-1); }),
            "TFunLogicaCan::TFunLogicaCan::Número de variables fuera de rango");
  TFunLogicaCan f(15);
  EXPECT_EQ(f.NumFilas(), 32768);
  f.AgregarMinterm(32767);
  for (int n : {16, -1})
    EXPECT_EQ(TextoLanzadoPor([&] { f.CambiarNumVar(n); }),
              "TFunLogicaCan::CambiarNumVar::Número de variables fuera de rango");
  // A refused change leaves the function as it was, both the count and the row already stored.
  EXPECT_EQ(f.NumVar, 15);
  EXPECT_EQ(f.Minterminos.NumElementos, 1);
}

TEST(ExpresionATexto, SumsOfProductsAndProductsOfSums) {
  struct Caso {
    std::initializer_list<const char*> implicantes;
    bool sumaProductos;
    const char* esperado;
  };
  // In a product of sums the signs are turned round: "10-" gives (~X+Y), where a sum of products
  // would give X*~Y. The empty list and "---" give the opposite constants in the two forms.
  for (const Caso& c : {
           Caso{{"01-", "--1"}, true, "F = ~X*Y + Z"},
           Caso{{"10-", "--0"}, false, "F = (~X+Y) * (Z)"},
           Caso{{}, true, "F = 0"},
           Caso{{}, false, "F = 1"},
           Caso{{"---"}, true, "F = 1"},
           Caso{{"---"}, false, "F = 0"},
           Caso{{"101"}, true, "F = X*~Y*Z"},
           Caso{{"101"}, false, "F = (~X+Y+~Z)"},
       }) {
    EXPECT_EQ(Expresion(FuncionXYZ(c.implicantes), c.sumaProductos), c.esperado) << c.esperado;
  }
}

TEST(ExpresionATexto, TermsAndMissingNames) {
  const TFunLogicaCan f = FuncionXYZ({});
  TqzString s;
  TerminoATexto(f, s, TImplicante(TqzString("0-1")), true);
  EXPECT_STREQ(s.Cadena(), "~X*Z");
  // s still holds the previous term, which must be replaced and not added to. The sum form also
  // puts the function's name in front.
  TerminoATexto(f, s, TImplicante(TqzString("0-1")), false);
  EXPECT_STREQ(s.Cadena(), "F(X+~Z)");

  // Built by the constructor alone, this function has implicants but no variable names, so writing
  // it must throw code 502.
  TFunLogicaCan sinNombres(3);
  sinNombres.Implicantes.AgregarValor(3, 1);
  sinNombres.Implicantes.AgregarValor(3, 2);
  EXPECT_EQ(ExcStdDe([&] { ExpresionATexto(sinNombres, s, true); }).codigo, 502);
  EXPECT_STREQ(sinNombres.Nombre.Cadena(), "");
}

}  // namespace

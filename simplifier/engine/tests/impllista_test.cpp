/*
 * Checks implicants, which are strings of 0, 1 and '-' for a free position, and the growing list
 * that holds them. Building and reading come first, then the two ways of merging a pair, the
 * expansion of an implicant into the rows it covers, and last the list's copying, growth and range
 * errors. TextoDe and Filas turn results into standard types so that they can be compared whole.
 */
#include "simplifier/engine/impllista.h"
#include "simplifier/engine/tests/ayuda_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string TextoDe(const TImplicante& imp) {
  TqzString s;
  imp.Texto(s);
  return s.Cadena();
}

std::vector<int> Filas(const char* texto) {
  TLista<int> filas;
  MinterminosCubiertos(TImplicante(TqzString(texto)), filas);
  // Elementos is the raw array and starts at 0, while the list's own operator() counts from 1.
  return std::vector<int>(filas.Elementos.get(), filas.Elementos.get() + filas.NumElementos);
}

TEST(TImplicante, FromNumberAndFromText) {
  struct Caso {
    int16_t numVar;
    int16_t valor;
    const char* texto;
  };
  // The last two values do not fit their number of variables; the constructor does not throw but
  // leaves all positions at 0.
  for (const Caso& c : {Caso{3, 5, "101"}, Caso{4, 5, "0101"}, Caso{1, 1, "1"}, Caso{15, 32767, "111111111111111"},
                        Caso{3, 8, "000"}, Caso{2, -1, "00"}}) {
    EXPECT_EQ(TextoDe(TImplicante(c.numVar, c.valor)), c.texto) << c.numVar << " " << c.valor;
  }
  TImplicante imp(3, -1);
  // The result tells the cases apart: -2 for a value too large for three bits, -1 for a negative
  // one, 1 when it was stored.
  EXPECT_EQ(imp.AsignarValor(8), -2);
  EXPECT_EQ(imp.AsignarValor(-3), -1);
  EXPECT_EQ(imp.AsignarValor(6), 1);
  EXPECT_EQ(TextoDe(imp), "110");

  const TImplicante t(TqzString("1-0-"));
  EXPECT_EQ(t.NumVar, 4);
  // Bits runs from the right end of the text, so Bits[0] is the lowest bit and Bits[3] the leading
  // '1'.
  EXPECT_EQ(t.Bits[0], '-');
  EXPECT_EQ(t.Bits[1], '0');
  EXPECT_EQ(t.Bits[3], '1');
  EXPECT_EQ(TextoDe(t), "1-0-");
  EXPECT_EQ(t.Marca, 0);
}

TEST(TImplicante, RefusesSizesOutsideOneToFifteen) {
  EXPECT_EQ(TextoLanzadoPor([] { TImplicante(0, 0); }), "TImplicante - Número de variables no válida. Mínimo 1.");
  EXPECT_EQ(TextoLanzadoPor([] { TImplicante(16, 0); }), "TImplicante - Número de variables no válida. Máximo 15.");
  EXPECT_EQ(TextoLanzadoPor([] { TImplicante(TqzString("")); }), "TImplicante - String no válido. Tamaño mínimo 1.");
  // Braces are needed here: with parentheses the statement would declare a function named
  // TqzString, and nothing would be thrown.
  EXPECT_EQ(TextoLanzadoPor([] { TImplicante{TqzString()}; }), "TImplicante - String no válido. Tamaño mínimo 1.");
  EXPECT_EQ(TextoLanzadoPor([] { TImplicante(TqzString("0123456789abcdef")); }),
            "TImplicante - String no válido. Tamaño máximo 15.");
}

TEST(TImplicante, ValorAndCopies) {
  // A free position leaves no single value, hence -1.
  EXPECT_EQ(TImplicante(TqzString("1-0")).Valor(), -1);
  EXPECT_EQ(TImplicante(TqzString("110")).Valor(), 6);
  TImplicante a(TqzString("1-0"));
  a.Marca = 1;
  TImplicante b(TqzString("11"));
  b = a;
  a.Bits[0] = '1';
  EXPECT_EQ(TextoDe(b), "1-0");
  EXPECT_EQ(b.Marca, 1);
  // Marca is 1 in b and 0 in the new implicant, so the comparison looks at the bits and not at the
  // mark.
  EXPECT_TRUE(b.BitsIguales(TImplicante(TqzString("1-0"))));
  EXPECT_FALSE(b.BitsIguales(a));
  EXPECT_FALSE(b.BitsIguales(TImplicante(TqzString("1-00"))));
}

TEST(TImplicante, Combinar) {
  struct Caso {
    const char* a;
    const char* b;
    const char* resultado;  // null: no combination
  };
  // A pair combines when exactly one position differs and it is 0 against 1. A '-' has to face
  // another '-', which is why "-10" and "011" fail.
  for (const Caso& c :
       {Caso{"010", "011", "01-"}, Caso{"010", "001", nullptr}, Caso{"01-", "01-", nullptr}, Caso{"-10", "-11", "-1-"},
        Caso{"-10", "011", nullptr}, Caso{"0-1", "1-1", "--1"}, Caso{"01", "011", nullptr}}) {
    // The odd text and the mark show whether salida was written: a failed call must leave both, a
    // successful one resets the mark to 0.
    TImplicante salida(TqzString("xyz"));
    salida.Marca = 1;
    const bool hecho = TImplicante(TqzString(c.a)).Combinar(TImplicante(TqzString(c.b)), salida);
    EXPECT_EQ(hecho, c.resultado != nullptr) << c.a << " " << c.b;
    EXPECT_EQ(TextoDe(salida), c.resultado ? c.resultado : "xyz");
    EXPECT_EQ(salida.Marca, c.resultado ? 0 : 1);
  }
}

TEST(TImplicante, Consenso) {
  struct Caso {
    const char* a;
    const char* b;
    const char* resultado;  // null: no consensus
  };
  // Consensus needs exactly one position with 0 against 1, which becomes '-'; elsewhere a fixed
  // bit wins over '-'. So "01-" and "1-1" give "-11", while "1-0" and "0-1" clash twice and give
  // none.
  for (const Caso& c : {Caso{"1-", "01", "-1"}, Caso{"1-0", "0-1", nullptr}, Caso{"01-", "1-1", "-11"},
                        Caso{"0-", "1-", "--"}, Caso{"11", "11", nullptr}}) {
    TImplicante salida(2, -1);
    const bool hecho = TImplicante(TqzString(c.a)).Consenso(TImplicante(TqzString(c.b)), salida);
    EXPECT_EQ(hecho, c.resultado != nullptr) << c.a << " " << c.b;
    if (c.resultado) {
      EXPECT_EQ(TextoDe(salida), c.resultado);
    }
  }
}

TEST(MinterminosCubiertos, BreadthFirstOverTheLowestFreePosition) {
  // Position 0 is split first and so changes slowest: "1-0-" becomes "1-00" and "1-01", then 8, 12
  // and 9, 13.
  EXPECT_EQ(Filas("1-0-"), (std::vector<int>{8, 12, 9, 13}));
  EXPECT_EQ(Filas("--"), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(Filas("---"), (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
  EXPECT_EQ(Filas("101"), (std::vector<int>{5}));

  TLista<int> filas;
  filas.Agregar(99);
  // Rows 1 and 3 go after the 99 already there, and the result is the length of the whole list,
  // not the two rows added.
  EXPECT_EQ(MinterminosCubiertos(TImplicante(TqzString("-1")), filas), 3);
  EXPECT_EQ(filas(1), 99);
  EXPECT_EQ(filas(3), 3);
}

TEST(TListaImp, OwnsCopiesAndGrows) {
  TListaImp lista(2);
  TImplicante imp(TqzString("01"));
  lista.Agregar(imp);
  imp.Bits[0] = '0';
  lista.Agregar(imp);
  lista.Agregar(imp);
  // The third Agregar found the list full at 2 and doubled it; from 0, below, it goes to 1.
  EXPECT_EQ(lista.Capacidad, 4);
  EXPECT_EQ(TextoDe(*lista(1)), "01");
  EXPECT_TRUE(lista.Contiene(TImplicante(TqzString("00"))));
  EXPECT_FALSE(lista.Contiene(TImplicante(TqzString("11"))));

  TListaImp vacia(0);
  vacia.Agregar(imp);
  EXPECT_EQ(vacia.Capacidad, 1);

  TListaImp valores(1);
  valores.AgregarValor(3, 5);
  valores.AgregarValor(3, 2);
  // AgregarValor grows a full list by ten places, from 1 to 11, instead of doubling it.
  EXPECT_EQ(valores.Capacidad, 11);
  EXPECT_EQ(TextoDe(*valores(2)), "010");

  TListaImp copia(7);
  // Assignment takes over the capacity too, 4 in place of 7, and leaves the unused slot null.
  copia = lista;
  lista.Vaciar();
  EXPECT_EQ(lista.NumElementos, 0);
  EXPECT_EQ(lista.Capacidad, 4);
  EXPECT_EQ(copia.NumElementos, 3);
  EXPECT_EQ(copia.Capacidad, 4);
  EXPECT_EQ(TextoDe(*copia(3)), "00");
  EXPECT_EQ(copia.Elementos[3], nullptr);
  // Self-assignment must not free the elements before copying them.
  copia = copia;
  EXPECT_EQ(copia.NumElementos, 3);
}

TEST(TListaImp, RangeErrorsAreTexts) {
  TListaImp lista(3);
  lista.AgregarValor(2, 1);
  lista.AgregarValor(2, 2);
  // The bound is the number of elements, so 3 is refused although the capacity is 3.
  for (int i : {0, 3}) EXPECT_EQ(TextoLanzadoPor([&] { lista(i); }), "TListaImp::operator() ::Índice fuera de rango.");
  // The argument is a change, not a new size: 3 - 2 leaves one place for two elements and is
  // refused, while 3 - 1 just fits.
  EXPECT_EQ(TextoLanzadoPor([&] { lista.CambiarCapacidad(-2); }),
            "TListaImp::CambiarCapacidad::La nueva capacidad no es suficiente para almacenar el contenido actual "
            "de la lista. ");
  EXPECT_EQ(lista.Capacidad, 3);
  lista.CambiarCapacidad(-1);
  EXPECT_EQ(lista.Capacidad, 2);
}

}  // namespace

/*
 * Pins down the string, list and exception types that the minimiser is built on. Each case builds
 * small values, runs an operation and compares the text, length, capacity or error code with
 * literals. Failing calls go through ExcStdDe, which hands back the code and message of what was
 * thrown. The thread through the string tests is the difference between a null string and an empty
 * one, since several operations turn one into the other. The list tests watch capacity as well as
 * contents.
 */
#include "simplifier/engine/quinemcclases.h"
#include "simplifier/engine/tests/ayuda_test.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

const TqzString NULO;

TEST(TqzString, NullAndEmptyHaveNoLengthButDiffer) {
  const TqzString vacio("");
  EXPECT_EQ(NULO.Longitud(), 0);
  EXPECT_EQ(vacio.Longitud(), 0);
  EXPECT_FALSE(NULO == vacio);
  EXPECT_TRUE(NULO == TqzString(nullptr));
  EXPECT_TRUE(TqzString("abc") == TqzString("abc"));
  EXPECT_FALSE(TqzString("abc") == TqzString("abd"));
  EXPECT_EQ(std::string(TqzString(-42).Cadena()), "-42");
  TqzString s("abc");
  s = s;
  EXPECT_STREQ(s.Cadena(), "abc");
  s = NULO;
  EXPECT_TRUE(s.EsNulo());
}

TEST(TqzString, IndexingIsOneBasedAndChecked) {
  TqzString s("abc");
  s[2] = 'X';
  EXPECT_STREQ(s.Cadena(), "aXc");
  // Positions run from 1 to the length, so for three characters 0 and 4 are the nearest bad ones
  // on each side.
  for (int i : {0, 4}) {
    const ExcLeida e = ExcStdDe([&] { s[i]; });
    EXPECT_EQ(e.codigo, 10001);
    EXPECT_EQ(e.mensaje, "TqzString::operator []->Índice fuera de rango.");
  }
  EXPECT_EQ(ExcStdDe([&] { NULO[1]; }).codigo, 10001);
}

TEST(TqzString, SubString) {
  const TqzString s("abc");
  // A count past the end is cut to what is left: two characters from position 2. A count of 0
  // gives an empty, non-null string, whereas a start outside 1 to 3 throws.
  EXPECT_STREQ(s.SubString(2, 10).Cadena(), "bc");
  EXPECT_STREQ(s.SubString(1, 2).Cadena(), "ab");
  const TqzString vacio = s.SubString(3, 0);
  EXPECT_FALSE(vacio.EsNulo());
  EXPECT_EQ(vacio.Longitud(), 0);
  for (int inicio : {0, 4}) {
    const ExcLeida e = ExcStdDe([&] { s.SubString(inicio, 1); });
    EXPECT_EQ(e.codigo, 10003);
    EXPECT_EQ(e.mensaje, "TqzString::SubString -> Índice fuera de rango.");
  }
}

TEST(TqzString, TruncarAndRellenar) {
  struct Caso {
    const char* texto;
    int posicion;
    const char* esperado;
  };
  // Cuts take effect just for positions inside the text: 2 shortens abcd to ab, while 0, the full
  // length 4 and -1 leave it whole.
  for (const Caso& c :
       {Caso{"abcd", 2, "ab"}, Caso{"abcd", 0, "abcd"}, Caso{"abcd", 4, "abcd"}, Caso{"abcd", -1, "abcd"}}) {
    TqzString s(c.texto);
    s.Truncar(c.posicion);
    EXPECT_STREQ(s.Cadena(), c.esperado) << c.posicion;
  }
  TqzString s("ab");
  s.Rellenar(3, '-');
  EXPECT_STREQ(s.Cadena(), "ab---");
  s.Rellenar(0, '*');
  EXPECT_STREQ(s.Cadena(), "ab---");
  TqzString n;
  n.Rellenar(2, 'x');
  EXPECT_STREQ(n.Cadena(), "xx");
}

TEST(TqzString, ToIntReadsLikeScanf) {
  struct Caso {
    const char* texto;
    int esperado;
  };
  // Leading blanks and a sign are accepted, reading stops at the first non-digit, and values
  // beyond the int range stick at its ends: 99999999999 gives INT_MAX.
  for (const Caso& c : {Caso{"  42", 42}, Caso{"12ab", 12}, Caso{"-7", -7}, Caso{"+8 9", 8}, Caso{"\t\n3", 3},
                        Caso{"99999999999", INT_MAX}, Caso{"-99999999999", INT_MIN}, Caso{"2147483647", INT_MAX},
                        Caso{"-2147483648", INT_MIN}}) {
    EXPECT_EQ(TqzString(c.texto).ToInt(), c.esperado) << c.texto;
  }
  const std::string mensaje = "TqzString::ToInt -> Error al convertir a entero.";
  for (const char* texto : {"ab", "", "-", " + 1"}) {
    const ExcLeida e = ExcStdDe([&] { TqzString(texto).ToInt(); });
    EXPECT_EQ(e.codigo, 10004) << texto;
    EXPECT_EQ(e.mensaje, mensaje);
  }
  // Null text shares the message of unreadable text but has code 10003 instead of 10004, so the
  // code is what tells them apart.
  const ExcLeida e = ExcStdDe([&] { NULO.ToInt(); });
  EXPECT_EQ(e.codigo, 10003);
  EXPECT_EQ(e.mensaje, mensaje);
}

TEST(TqzString, ConcatenationIsNeverNull) {
  EXPECT_STREQ((TqzString("F") + TqzString(" = 0")).Cadena(), "F = 0");
  EXPECT_STREQ((NULO + TqzString("x")).Cadena(), "x");
  const TqzString ambos = NULO + NULO;
  EXPECT_FALSE(ambos.EsNulo());
  EXPECT_EQ(ambos.Longitud(), 0);
}

TEST(TqzString, Token) {
  // A run of separators counts as one, so the empty field between b and d is skipped and d is
  // token 3. Asking for token 0 gives the first, and asking past the last gives null.
  const TqzString s("a, b,,d");
  EXPECT_STREQ(s.Token(1, " ,").Cadena(), "a");
  EXPECT_STREQ(s.Token(0, " ,").Cadena(), "a");
  EXPECT_STREQ(s.Token(2, " ,").Cadena(), "b");
  EXPECT_STREQ(s.Token(3, " ,").Cadena(), "d");
  EXPECT_TRUE(s.Token(4, " ,").EsNulo());
  EXPECT_STREQ(TqzString(",,x,,").Token(1, ",").Cadena(), "x");
  EXPECT_TRUE(TqzString(",,,").Token(1, ",").EsNulo());
  EXPECT_TRUE(NULO.Token(1, ",").EsNulo());
  EXPECT_STREQ(TqzString("a b").Token(1, nullptr).Cadena(), "a b");
}

TEST(TqzString, CleanUpHelpersSayNullOrEmpty) {
  EXPECT_STREQ(TqzString("  a   b  ").CompactarEspacios().Cadena(), "a b");
  EXPECT_STREQ(TqzString(" a\t\tb ").CompactarEspacios().Cadena(), "a\t\tb");
  // Text that was all spaces ends up empty, but text that was empty from the start comes back
  // null, so EsNulo answers differently for the two.
  const TqzString blancos = TqzString("   ").CompactarEspacios();
  EXPECT_FALSE(blancos.EsNulo());
  EXPECT_EQ(blancos.Longitud(), 0);
  EXPECT_TRUE(TqzString("").CompactarEspacios().EsNulo());
  EXPECT_TRUE(NULO.CompactarEspacios().EsNulo());

  EXPECT_STREQ(TqzString("a b\n\tc").QuitarCaracteres(" \n\t").Cadena(), "abc");
  const TqzString solo = TqzString(" \t ").QuitarCaracteres(" \n\t");
  EXPECT_FALSE(solo.EsNulo());
  EXPECT_EQ(solo.Longitud(), 0);
  EXPECT_TRUE(TqzString("").QuitarCaracteres(" ").EsNulo());
  EXPECT_TRUE(NULO.QuitarCaracteres(" ").EsNulo());

  EXPECT_EQ(TqzString("~a*b+~c").ContarCaracteres("~*+"), 4);
  EXPECT_EQ(NULO.ContarCaracteres("~"), 0);
}

TEST(TqzString, ReemplazarAndContiene) {
  struct Caso {
    const char* texto;
    const char* buscado;
    const char* reemplazo;
    const char* esperado;
  };
  // Scanning goes on after the inserted text and doesn't look at it again: abab with ab replaced
  // by abab gives four ab and stops. In aaaa the two pairs are each replaced once, giving aa. A
  // null replacement deletes.
  for (const Caso& c :
       {Caso{"1,2,...3", "...", " ", "1,2, 3"}, Caso{"aaaa", "aa", "a", "aa"}, Caso{"abab", "ab", "abab", "abababab"},
        Caso{"xyz", "q", "r", "xyz"}, Caso{"a..b", ".", nullptr, "ab"}}) {
    TqzString s(c.texto);
    s.Reemplazar(c.buscado, c.reemplazo);
    EXPECT_STREQ(s.Cadena(), c.esperado) << c.texto;
  }
  TqzString n;
  n.Reemplazar("a", "b");
  EXPECT_TRUE(n.EsNulo());

  EXPECT_TRUE(TqzString("a...b").Contiene("..."));
  EXPECT_FALSE(TqzString("a..b").Contiene("..."));
  EXPECT_TRUE(TqzString("a").Contiene(""));
  EXPECT_TRUE(NULO.Contiene(NULO));
  EXPECT_FALSE(NULO.Contiene("a"));
}

TEST(TLista, GrowsByTenFromItsCapacity) {
  TLista<int> lista;
  EXPECT_EQ(lista.Capacidad, 100);
  for (int i = 1; i <= 100; ++i) lista.Agregar(i);
  EXPECT_EQ(lista.Capacidad, 100);
  // The 101st element is the first that doesn't fit, and it adds ten slots rather than doubling.
  // Emptying the list later keeps those 110 slots.
  lista.Agregar(101);
  EXPECT_EQ(lista.Capacidad, 110);
  EXPECT_EQ(lista.NumElementos, 101);
  EXPECT_EQ(lista(101), 101);
  EXPECT_TRUE(lista.Existe(55));
  EXPECT_FALSE(lista.Existe(0));
  lista.Vaciar();
  EXPECT_EQ(lista.NumElementos, 0);
  EXPECT_EQ(lista.Capacidad, 110);

  TLista<int> vacia(0);
  vacia.Agregar(7);
  EXPECT_EQ(vacia.Capacidad, 10);
}

TEST(TLista, RangeErrorsCarryTheirCodes) {
  TLista<int> lista;
  // Values start at 0 while positions start at 1, so position 96 holds 95. The refused capacity
  // change must leave both that element and the capacity of 100 as they were.
  for (int i = 0; i < 96; ++i) lista.Agregar(i);
  const ExcLeida e = ExcStdDe([&] { lista.CambiarCapacidad(-5); });
  EXPECT_EQ(e.codigo, 501);
  EXPECT_EQ(e.mensaje,
            "TLista:CambiarCapacidad->La nueva capacidad no es suficiente para almacenar el "
            "contenido actual de la lista");
  EXPECT_EQ(lista.Capacidad, 100);
  EXPECT_EQ(lista(96), 95);
  for (int i : {0, 97, -1}) {
    const ExcLeida f = ExcStdDe([&] { lista(i); });
    EXPECT_EQ(f.codigo, 502);
    EXPECT_EQ(f.mensaje, "TLista:operator()->Índice fuera de rango");
  }
  EXPECT_EQ(ExcStdDe([] { TLista<int> negativa(-1); }).codigo, 501);
}

TEST(TLista, CopiesAreDeepAndKeepTheSourceCapacity) {
  TLista<TqzString> nombres(3);
  nombres.Agregar("X");
  nombres.Agregar("Y");
  TLista<TqzString> copia(50);
  copia = nombres;
  EXPECT_EQ(copia.Capacidad, 3);
  EXPECT_EQ(copia.NumElementos, 2);
  nombres(1) = "Z";
  EXPECT_STREQ(copia(1).Cadena(), "X");
  copia = copia;
  EXPECT_STREQ(copia(2).Cadena(), "Y");

  // W fills the third and last slot, so the next Agregar has to grow the list while its argument
  // still refers to an element inside it.
  nombres.Agregar("W");
  nombres.Agregar(nombres(1));  // grows while copying one of its own elements
  EXPECT_STREQ(nombres(4).Cadena(), "Z");

  TLista<TLista<int>> tabla(1);
  TLista<int> fila;
  fila.Agregar(3);
  tabla.Agregar(fila);
  tabla.Agregar(fila);
  fila(1) = 4;
  EXPECT_EQ(tabla(2)(1), 3);
}

TEST(TExcStd, MessageIsCutAt255AndTagsFitWithin) {
  const std::string largo(300, 'm');
  TExcStd e(7, largo.c_str());
  EXPECT_EQ(std::string(e.Mensaje), largo.substr(0, 255));
  e.Anadir("[CombinacionesNElementos]");
  EXPECT_EQ(std::string(e.Mensaje).size(), 255u);

  // 250 characters leave room for five more, so of the tag just [Mint gets in.
  TExcStd corto(1, std::string(250, 'a').c_str());
  corto.Anadir("[MinterminosDesdeExpresion]");
  EXPECT_EQ(std::string(corto.Mensaje), std::string(250, 'a') + "[Mint");

  const TExcStd copia = corto;
  EXPECT_EQ(copia.Codigo, 1);
  EXPECT_STREQ(copia.Mensaje, corto.Mensaje);
}

}  // namespace

/*
 * Checks the parser that turns an expression and a list of variable names into the rows where the
 * expression is true, together with its messages, its trace of the tree and its behaviour on very
 * large input. The trace has a fixed name in the current folder, so the Expresion fixture moves
 * the process into a fresh folder for each test. ComoLaReferencia adds a comparison: the same
 * input goes through the parser and through MinterminosReferencia, and both must give the same
 * result, exception, rows and trace. The last tests work on the tree classes and on SepararLista
 * directly.
 */
#include "simplifier/engine/evalexplog.h"

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/tests/special_files.h"
#include "simplifier/engine/tests/ayuda_test.h"
#include "simplifier/engine/tests/carpetatemporal.h"
#include "simplifier/engine/tests/evalexplogref.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Copies the stored range in its order, so a wrong order fails a comparison as much as a wrong row
// does.
std::vector<int> Numeros(const TLista<int>& lista) {
  return std::vector<int>(lista.Elementos.get(), lista.Elementos.get() + lista.NumElementos);
}

std::vector<std::string> Textos(const TLista<TqzString>& lista) {
  std::vector<std::string> textos;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) textos.emplace_back(lista(i).Cadena());
  return textos;
}

// Every test runs in a folder of its own, where the parse trace lands.
class Expresion : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(carpeta_.Ruta());
  }
  // Runs before the members are destroyed, so the process has left the folder by the time carpeta_
  // removes it.
  void TearDown() override { std::filesystem::current_path(anterior_); }

  // Runs the parser for its exception. funcion_ keeps what was stored before the throw, and tests
  // look at it afterwards.
  ExcLeida Excepcion(const char* variables, const char* expresion) {
    return ExcStdDe([&] { MinterminosDesdeExpresion("F", variables, expresion, " ,", funcion_); });
  }

  CarpetaTemporal carpeta_;
  std::filesystem::path anterior_;
  TFunLogicaCan funcion_{0};
};

// The first variable is the most significant bit: over "x y z", row 6 means x and y true and z
// false.
struct CasoFilas {
  const char* variables;
  const char* expresion;
  std::vector<int> filas;
};

TEST_F(Expresion, TrueRowsFollowPrecedenceNegationAndParentheses) {
  // In "x*y+~z" the product gives rows 6 and 7 and ~z the even rows, together 0, 2, 4, 6, 7.
  // Blanks inside an expression are dropped, so "a b" reads as the single name ab. Upper and lower
  // case are different names: "a*~A" over "a A" is true in row 2 only.
  const CasoFilas casos[] = {
      {"x y z", "x*y+~z", {0, 2, 4, 6, 7}},
      {"x y z", "x+y*z", {3, 4, 5, 6, 7}},
      {"x y z", "(x+y)*z", {3, 5, 7}},
      {"x y z", "~x*y", {2, 3}},
      {"x y z", "~(x*y)", {0, 1, 2, 3, 4, 5}},
      {"x y z", "x+y+z", {1, 2, 3, 4, 5, 6, 7}},
      {"x, y,z", "x * ( y + z )\n\t", {5, 6, 7}},
      {"a b c", "a*b*c+~a*~b*~c", {0, 7}},
      {"x y", "~~x", {2, 3}},
      {"a b", "((a))", {2, 3}},
      {"a b", "a*~a", {}},
      {"a A", "a*~A", {2}},
      {"ab", "a b", {1}},
      {"A B C D", "~A*B+C+B*~D", {2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15}},
  };
  for (const CasoFilas& caso : casos) {
    SCOPED_TRACE(caso.expresion);
    ASSERT_EQ(MinterminosDesdeExpresion("F", caso.variables, caso.expresion, " ,", funcion_), 1);
    EXPECT_EQ(Numeros(funcion_.Minterminos), caso.filas);
    EXPECT_STREQ(funcion_.Nombre.Cadena(), "F");
  }
  // The function is used again for each case, so it now holds the four variables of the last one
  // and none from before.
  EXPECT_EQ(Textos(funcion_.Variables), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(funcion_.NumVar, 4);
}

struct CasoError {
  const char* variables;
  const char* expresion;
  int32_t codigo;
  const char* mensaje;
};

TEST_F(Expresion, MalformedExpressionsThrowTaggedMessages) {
  // Codes 10001 and 10003 come from the string class, met with an empty part; 1003 is for
  // parentheses, 1001 for a name without a value and 1000 for an operator without its left side.
  // "A" fails with 1001 because only "a" was given a value.
  const CasoError casos[] = {
      {"a", "", 10001, "TqzString::operator []->Índice fuera de rango."},
      {"a", " \t\n", 10001, "TqzString::operator []->Índice fuera de rango."},
      {"a", "+a", 10001, "TqzString::operator []->Índice fuera de rango."},
      {"a", "()", 10001, "TqzString::operator []->Índice fuera de rango."},
      {"a", "~", 10003, "TqzString::SubString -> Índice fuera de rango."},
      {"a", "a*~", 10003, "TqzString::SubString -> Índice fuera de rango."},
      {"a", "(a", 1003, "TNodo::ConstruyeParse() -> Paréntesis no balanceados."},
      {"a b", "a*(b+(a)", 1003, "TNodo::ConstruyeParse() -> Paréntesis no balanceados."},
      {"a", "a+", 1001, "TNodo::Evalua() -> Operador sin valor asignado. (a+)"},
      {"a", "a+(", 1001, "TNodo::Evalua() -> Operador sin valor asignado. (()"},
      {"a", "A", 1001, "TNodo::Evalua() -> Operador sin valor asignado. (A)"},
      {"a", "a+*", 1000, "TNodo::Evalua() -> Operador binario AND no tiene operando izquierdo."},
      {"a", "a*+", 1000, "TNodo::Evalua() -> Operador binario OR no tiene operando izquierdo."},
  };
  for (const CasoError& caso : casos) {
    SCOPED_TRACE(caso.expresion);
    const ExcLeida excepcion = Excepcion(caso.variables, caso.expresion);
    EXPECT_EQ(excepcion.codigo, caso.codigo);
    // The function that was called adds its own name in brackets to whatever message came from
    // below.
    EXPECT_EQ(excepcion.mensaje, std::string(caso.mensaje) + "[MinterminosDesdeExpresion]");
  }
}

TEST_F(Expresion, TagOnlyFillsWhatIsLeftOfTheMessage) {
  const std::string prefijo = "TNodo::Evalua() -> Operador sin valor asignado. (";
  // A message holds 255 characters. Prefix and name take 249 and the closing parenthesis makes
  // 250, so just five characters of the tag fit: "[Mint".
  const std::string casiLleno(250 - prefijo.size() - 1, 'q');
  EXPECT_EQ(Excepcion("a", casiLleno.c_str()).mensaje, prefijo + casiLleno + ")[Mint");

  const std::string largo(300, 'q');
  const ExcLeida cortado = Excepcion("a", largo.c_str());
  EXPECT_EQ(cortado.codigo, 1001);
  // The name alone overruns the space, so the message loses its closing parenthesis and has no tag
  // at all.
  EXPECT_EQ(cortado.mensaje, (prefijo + largo).substr(0, 255));
}

TEST_F(Expresion, FailureLeavesTheRowsFoundSoFar) {
  // Row 0 is decided by ~a alone; row 1 needs the unknown q.
  EXPECT_EQ(Excepcion("a", "~a+q").codigo, 1001);
  // For the first row the sum is settled by its left side, so the right side is not looked at.
  // That is why a name without a value can go unnoticed until a later row.
  EXPECT_EQ(Numeros(funcion_.Minterminos), std::vector<int>{0});
  EXPECT_EQ(funcion_.NumVar, 1);
}

TEST_F(Expresion, VariableListsWithoutNamesOrBeyondFifteenAreRefused) {
  const std::string dieciseis = "a b c d e f g h i j k l m n o p";
  for (const char* variables : {"", " , ,", dieciseis.c_str()}) {
    SCOPED_TRACE(variables);
    // A good call fills the function first, so the zeros below show that the refused call cleared
    // it. The new name is stored even so.
    ASSERT_EQ(MinterminosDesdeExpresion("F", "x", "x", " ,", funcion_), 1);
    EXPECT_EQ(MinterminosDesdeExpresion("G", variables, "a", " ,", funcion_), -1);
    EXPECT_EQ(funcion_.NumVar, 0);
    EXPECT_EQ(funcion_.Minterminos.NumElementos, 0);
    EXPECT_STREQ(funcion_.Nombre.Cadena(), "G");
  }

  // Fifteen names are the most allowed. The first is bit 14, so the expression "a" is true from
  // row 16384 to 32767, which is also 16,384 rows.
  ASSERT_EQ(MinterminosDesdeExpresion("F", "a b c d e f g h i j k l m n o", "a", " ,", funcion_), 1);
  EXPECT_EQ(funcion_.Minterminos.NumElementos, 16384);
  EXPECT_EQ(funcion_.Minterminos(1), 16384);
}

TEST_F(Expresion, TraceShowsTheTreeOneNodePerLine) {
  ASSERT_EQ(MinterminosDesdeExpresion("F", "x y z", "x*~y+z", " ,", funcion_), 1);
  // The root has one blank before it and each level below one more. An operator comes before its
  // left side, and the left side before the right.
  EXPECT_EQ(LeerBytes("SalidaParse.txt"), " +\n  *\n   x\n   ~\n    y\n  z\n");

  // The trace of the call above is removed first, so a file found afterwards could only come from
  // the failed parse.
  std::filesystem::remove("SalidaParse.txt");
  Excepcion("x", "(x");
  EXPECT_FALSE(std::filesystem::exists("SalidaParse.txt"));
}

// The trace is replaced whole, as every file is: through a link, and never
// over a FIFO (which would block until read) or a file made read-only. The
// rows are found all the same, and the caller learns why the trace is not
// there.
TEST_F(Expresion, TraceGoesThroughALinkAndNeverIntoAFifoOrAReadOnlyFile) {
  namespace fs = std::filesystem;
  fs::create_directory("trazas");
  fs::create_symlink("trazas/ultima.txt", "SalidaParse.txt");
  // Starts at a value that the call has to replace, so the 0 below cannot be a leftover.
  int error = -3;
  ASSERT_EQ(MinterminosDesdeExpresion("F", "x", "~x", " ,", funcion_, &error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(fs::is_symlink("SalidaParse.txt"));
  EXPECT_EQ(LeerBytes("trazas/ultima.txt"), " ~\n  x\n");

  // Only the target changes here; the link still points to the same name, which is now a FIFO.
  fs::remove("trazas/ultima.txt");
  special_files::MakeFifo("trazas/ultima.txt");
  ASSERT_EQ(MinterminosDesdeExpresion("F", "x", "~x", " ,", funcion_, &error), 1);
  EXPECT_EQ(error, FILE_NOT_REGULAR);
  EXPECT_TRUE(fs::is_fifo("SalidaParse.txt"));

  // Removes the link and not the FIFO behind it, so that an ordinary file can take the name.
  fs::remove("SalidaParse.txt");
  EscribirBytes("SalidaParse.txt", "kept");
  fs::permissions("SalidaParse.txt", fs::perms(0444));
  ASSERT_EQ(MinterminosDesdeExpresion("F", "x", "~x", " ,", funcion_, &error), 1);
  EXPECT_EQ(error, EACCES);
  // "~x" over one variable is true in row 0 alone, and that row is found although the trace could
  // not be written.
  EXPECT_EQ(funcion_.Minterminos.NumElementos, 1);
  EXPECT_EQ(LeerBytes("SalidaParse.txt"), "kept");
}

// The dump of a long sum grows with the square of its length: it stops at
// its bound after the last whole line that fits, and the rows are all found.
TEST_F(Expresion, TraceStopsAtItsBoundAndSaysSo) {
  std::string expresion = "a";
  // Gives a+b+a+b and so on with 3,001 names. The tree leans to the right, one level for each "+",
  // and a full trace would take about nine million characters.
  for (int i = 0; i < 3000; ++i) expresion += i % 2 ? "+a" : "+b";
  ASSERT_EQ(MinterminosDesdeExpresion("F", "a b", expresion.c_str(), " ,", funcion_), 1);
  EXPECT_EQ(Numeros(funcion_.Minterminos), (std::vector<int>{1, 2, 3}));

  std::string esperado;
  std::string siguiente;
  // Level n adds 2n + 5 characters: " +" and "  a" with their line ends make 7 at the first level.
  // A level waits in siguiente and joins the expected text only once it is known to fit, so the
  // loop ends with the first level that does not fit still waiting.
  for (size_t nivel = 1; esperado.size() + siguiente.size() <= LIMITE_SALIDA_PARSE; ++nivel) {
    esperado += siguiente;
    siguiente = std::string(nivel, ' ') + "+\n" + std::string(nivel + 1, ' ') + (nivel % 2 ? "a" : "b") + "\n";
  }
  // The bound may fall between a "+" and its left operand.
  const std::string medio = siguiente.substr(0, siguiente.find('\n') + 1);
  if (esperado.size() + medio.size() <= LIMITE_SALIDA_PARSE) esperado += medio;
  EXPECT_EQ(LeerBytes("SalidaParse.txt"), esperado + TEXTO_SALIDA_CORTADA + "\n");
}

// What one reading of an expression gives: its result, rows, fault and trace.
struct Lectura {
  // Stays 0 when the parser throws, since the assignment is then never reached.
  int resultado = 0;
  ExcLeida excepcion;
  std::vector<int> filas;
  std::string traza;
};

class ComoLaReferencia : public Expresion {
 protected:
  Lectura Leer(const std::string& variables, const std::string& expresion) {
    // A trace left by an earlier reading would otherwise be taken for this one when the parser
    // fails before writing.
    std::filesystem::remove("SalidaParse.txt");
    Lectura l;
    l.excepcion = ExcStdDe(
        [&] { l.resultado = MinterminosDesdeExpresion("F", variables.c_str(), expresion.c_str(), " ,", funcion_); });
    l.filas = Numeros(funcion_.Minterminos);
    // No file gives an empty trace.
    if (std::filesystem::exists("SalidaParse.txt")) l.traza = LeerBytes("SalidaParse.txt");
    return l;
  }

  // The reference hands its trace over in a string instead of a file. Without conTraza it gets a
  // null pointer, and the traces are not compared.
  Lectura LeerReferencia(const std::string& variables, const std::string& expresion, bool conTraza = true) {
    Lectura l;
    l.excepcion = ExcStdDe([&] {
      l.resultado = MinterminosReferencia("F", variables.c_str(), expresion.c_str(), " ,", funcion_,
                                          conTraza ? &l.traza : nullptr);
    });
    l.filas = Numeros(funcion_.Minterminos);
    return l;
  }

  // What the shipped parser read, once checked against the reference.
  Lectura Comparar(const std::string& variables, const std::string& expresion, bool conTraza = true) {
    SCOPED_TRACE("[" + variables + "] " + expresion.substr(0, 80));
    // Both readings fill the same funcion_, so each copies its rows into its own Lectura before
    // the other starts.
    const Lectura nueva = Leer(variables, expresion);
    const Lectura referencia = LeerReferencia(variables, expresion, conTraza);
    EXPECT_EQ(nueva.resultado, referencia.resultado);
    EXPECT_EQ(nueva.excepcion.codigo, referencia.excepcion.codigo);
    EXPECT_EQ(nueva.excepcion.mensaje, referencia.excepcion.mensaje);
    EXPECT_EQ(nueva.filas, referencia.filas);
    if (conTraza) {
      EXPECT_EQ(nueva.traza, referencia.traza);
    }
    return nueva;
  }
};

// Parts that the split leaves odd: stray or misplaced parentheses, operators
// at either end, names made of what is left, names that are operators.
TEST_F(ComoLaReferencia, EveryOddExpressionReadsTheSame) {
  const char* const expresiones[] = {
      "",
      "a",
      "~",
      "~~a",
      "()",
      "(a)",
      "((a))",
      "(a)(b)",
      "(a)x()",
      "a)+b",
      ")a+b(",
      "a+(",
      "(a",
      "a*(b+(a)",
      "a+*",
      "a*+",
      "+a",
      "a+",
      "*a",
      "a**b",
      "a++b",
      "~(a+b)*c",
      "(a+b)*(c+~a)",
      "~a+q",
      "q+~a",
      ")(",
      "((a)",
      "(a))",
      "a(b)c",
      "(a+b",
      "~)",
      "~(",
      "a~b",
      "a+~",
      "~+a",
      "(+)",
      "(*)",
      "(~)",
      "(a)+(b",
      "a+b)",
      "(()a)",
      "((a)+(b))",
      "(a+(b*c))*~(c)",
      "a*b+c*~(a+b)+~~c",
      "~(a)(b)",
      "(a)*(b)+(c",
      "(((a+b)))*c",
      "+",
      "*",
      "a*~",
      "~~",
      "(",
      ")",
      "a)(b",
      "b*(a))+c",
  };
  // The lists are odd as well: one repeats a name, one has an operator for a name, and one has
  // names with parentheses in them.
  for (const char* variables : {"a b c", "a b a", "a + b", "c ( a)x("})
    for (const char* expresion : expresiones) Comparar(variables, expresion);
}

// Every short text over the characters that matter, drawn at random; one
// draw, a quarter of it read in each test, as each reading writes the
// trace, which takes long on a busy disk.
constexpr int TEXTOS_CORTOS = 20000, CUARTOS = 4;

class TextosCortos : public ComoLaReferencia, public ::testing::WithParamInterface<int> {};

TEST_P(TextosCortos, RandomShortTextsReadTheSame) {
  // The seed is fixed, so every quarter draws the same texts and a failure can be repeated.
  std::mt19937 azar(41);
  const std::string letras = "abq+*~()";
  for (int caso = 0; caso < TEXTOS_CORTOS; ++caso) {
    // Lengths run from 0 to 14, the empty text included. Among the letters, q is not in the list
    // of variables, so some texts fail for want of a value.
    std::string expresion(azar() % 15, ' ');
    for (char& c : expresion) c = letras[azar() % letras.size()];
    // The text is drawn before this test, so skipped cases move the generator on too and the
    // quarters fit together without gaps. Cases 0 to 4999 belong to quarter 0, 5000 to 9999 to
    // quarter 1.
    if (caso * CUARTOS / TEXTOS_CORTOS != GetParam()) continue;
    Comparar("a b", expresion);
    // Stops at the first difference rather than filling the log with thousands of them.
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuartos, TextosCortos, ::testing::Range(0, CUARTOS));

// Well-formed expressions of a few thousand characters, now and then with a
// character changed.
std::string ExpresionAlAzar(std::mt19937& azar, int profundidad) {
  // From depth 7 on only a name is possible, which ends the recursion and keeps one call to at
  // most 128 names. The result may be regrouped by precedence, as a sum inside a product gets no
  // parentheses of its own; both parsers read the same text, so that does not matter.
  const int forma = profundidad > 6 ? 0 : static_cast<int>(azar() % 5);
  switch (forma) {
    case 0: return std::string(1, static_cast<char>('a' + azar() % 10));
    case 1: return "~" + ExpresionAlAzar(azar, profundidad + 1);
    case 2: return "(" + ExpresionAlAzar(azar, profundidad + 1) + ")";
    default:
      return ExpresionAlAzar(azar, profundidad + 1) + (forma == 3 ? "+" : "*") + ExpresionAlAzar(azar, profundidad + 1);
  }
}

TEST_F(ComoLaReferencia, LongerRandomExpressionsReadTheSame) {
  std::mt19937 azar(8);
  for (int caso = 0; caso < 60; ++caso) {
    std::string expresion;
    while (expresion.size() < 2000) expresion += (expresion.empty() ? "" : "+") + ExpresionAlAzar(azar, 0);
    // Every second expression has one character replaced, which can unbalance it, strand an
    // operator or bring in the unknown q.
    if (caso % 2) expresion[azar() % expresion.size()] = "+*~()q"[azar() % 6];
    Comparar("a b c d e f g h i j", expresion);
  }
}

// Operators that alternate thousands deep over fifteen names take the rows
// a share at a time; the one name without a value is first reached on row
// 21844, in the second half, after the 8192 true rows of the first.
const std::string QUINCE_NOMBRES = "a b c d e f g h i j k l m n o";

// After "~a*b+" comes a*(b+(c*(d+( and so on, through a to n again and again, with fondo at the
// bottom.
std::string Profundo(const char* fondo) {
  std::string expresion = "~a*b+";
  for (int nivel = 0; nivel < 6000; ++nivel) {
    expresion += static_cast<char>('a' + nivel % 14);
    // A product goes deeper only when its name is true, a sum only when its name is false. The
    // bottom is thus reached with a true, b false, c true and so on down to n false. With o also
    // false that is row 21844, the lowest one possible.
    expresion += nivel % 2 ? "+(" : "*(";
  }
  return expresion + fondo + std::string(6000, ')');
}

TEST_F(ComoLaReferencia, DeepTreesOverFifteenNamesReadTheSame) { Comparar(QUINCE_NOMBRES, Profundo("a"), false); }

TEST_F(ComoLaReferencia, DeepTreesOverFifteenNamesStopAtTheNameWithoutAValue) {
  const Lectura l = Comparar(QUINCE_NOMBRES, Profundo("q"), false);
  EXPECT_EQ(l.excepcion.mensaje, "TNodo::Evalua() -> Operador sin valor asignado. (q)[MinterminosDesdeExpresion]");
  // These are the rows of ~a*b: a false and b true, from 8192 to 16383.
  ASSERT_EQ(l.filas.size(), 8192u);
  EXPECT_EQ(l.filas.front(), 8192);
  EXPECT_EQ(l.filas.back(), 16383);
}

// A megabyte of one shape, and what it must give over "a b" (a the most
// significant); a test of its own each, as each takes long under the
// sanitizers.
struct Megabyte {
  const char* nombre;
  // A function and not a text, so a megabyte is built only by the test that uses it and not for
  // the whole table at the start.
  std::string (*expresion)();
  std::vector<int> filas;
  const char* traza;  // nullptr: not looked at
  // Prints the name alone when the test framework shows the parameter.
  friend void PrintTo(const Megabyte& m, std::ostream* os) { *os << m.nombre; }
};

constexpr size_t MEGA = size_t{1} << 20;

// The number of signs settles the last two: 2^20 negations are even and leave b, rows 1 and 3,
// while one more turns it round to rows 0 and 2.
const Megabyte MEGABYTES[] = {
    {"Suma",
     [] {
       std::string suma = "a";
       while (suma.size() < MEGA) suma += "+a";
       return suma;
     },
     {2, 3},
     nullptr},
    {"Producto",
     [] {
       std::string producto = "a";
       while (producto.size() < MEGA) producto += "*b";
       return producto;
     },
     {3},
     nullptr},
    {"Alternas",
     [] {
       // Each piece has three characters and one opening parenthesis, so a third of the length is
       // the number to close. The length is a multiple of four on every fourth piece, which gives
       // one "a*(" and then three "b+(".
       std::string alternas;
       while (alternas.size() < MEGA / 2) alternas += alternas.size() % 4 ? "b+(" : "a*(";
       return alternas + "a" + std::string(alternas.size() / 3, ')');
     },
     {2, 3},
     nullptr},
    {"Parentesis", [] { return std::string(MEGA / 2, '(') + "a" + std::string(MEGA / 2, ')'); }, {2, 3}, " a\n"},
    {"NegacionesPares", [] { return std::string(MEGA, '~') + "b"; }, {1, 3}, nullptr},
    {"NegacionesImpares", [] { return std::string(MEGA + 1, '~') + "b"; }, {0, 2}, nullptr},
};

class ExpresionMegabyte : public Expresion, public ::testing::WithParamInterface<Megabyte> {};

TEST_P(ExpresionMegabyte, GivesItsRows) {
  const std::string expresion = GetParam().expresion();
  ASSERT_EQ(MinterminosDesdeExpresion("F", "a b", expresion.c_str(), " ,", funcion_), 1);
  EXPECT_EQ(Numeros(funcion_.Minterminos), GetParam().filas);
  if (GetParam().traza) {
    EXPECT_EQ(LeerBytes("SalidaParse.txt"), GetParam().traza);
  }
}

INSTANTIATE_TEST_SUITE_P(Formas, ExpresionMegabyte, ::testing::ValuesIn(MEGABYTES),
                         [](const ::testing::TestParamInfo<Megabyte>& caso) { return caso.param.nombre; });

TEST_F(Expresion, MegabyteExpressionsFailAsShortOnesDo) {
  // With a true and b false, row 2 finds every term false and only then comes to q, at the far end
  // of the megabyte.
  std::string sinValor = "~a";
  while (sinValor.size() < MEGA) sinValor += "+b";
  sinValor += "+q";
  const ExcLeida excepcion = Excepcion("a b", sinValor.c_str());
  EXPECT_EQ(excepcion.codigo, 1001);
  EXPECT_EQ(excepcion.mensaje, "TNodo::Evalua() -> Operador sin valor asignado. (q)[MinterminosDesdeExpresion]");
  EXPECT_EQ(Numeros(funcion_.Minterminos), (std::vector<int>{0, 1}));  // rows 0 and 1 never reach q

  const std::string abierto = std::string(MEGA, '(') + "a";
  EXPECT_EQ(Excepcion("a", abierto.c_str()).codigo, 1003);
  // Closing parentheses alone are not reported as unbalanced: the whole text is taken for a name
  // without a value, and the message is cut at 255 characters.
  const std::string cerrado = "a" + std::string(MEGA, ')');
  EXPECT_EQ(Excepcion("a", cerrado.c_str()).mensaje,
            ("TNodo::Evalua() -> Operador sin valor asignado. (" + cerrado).substr(0, 255));
}

TEST(Nodo, ConstruyeNodoRefusesARightPartWithoutBinaryOperator) {
  TNodo hoja("");
  // With no operator, the left part becomes the text of a leaf.
  EXPECT_EQ(hoja.ConstruyeNodo("", "x", ""), 1);
  EXPECT_STREQ(hoja.Texto.Cadena(), "x");
  EXPECT_EQ(TextoLanzadoPor([&] { hoja.ConstruyeNodo("", "x", "y"); }),
            "TNodo::ConstruyeParse() -> Expresión derecha debería ser vacia.");

  TNodo negacion("");
  const ExcLeida excepcion = ExcStdDe([&] { negacion.ConstruyeNodo("~", "x", "y"); });
  EXPECT_EQ(excepcion.codigo, 1004);
  EXPECT_EQ(excepcion.mensaje, "TNodo::ConstruyeParse() -> Expresión derecha debería ser vacia.");
  // The refusal comes before the node is changed: it has neither the operator as its text nor a
  // child.
  EXPECT_STREQ(negacion.Texto.Cadena(), "");
  EXPECT_FALSE(negacion.Izquierdo);
}

TEST(Nodo, NegationWithTwoOperandsCannotBeEvaluated) {
  TNodo negacion("~");
  negacion.Izquierdo = std::make_unique<TNodo>("a");
  negacion.Derecho = std::make_unique<TNodo>("b");
  // Both names get a value, so the exception can only be about the number of operands and not
  // about a missing value.
  negacion.AsignarVariable("a", true);
  negacion.AsignarVariable("b", true);
  const ExcLeida excepcion = ExcStdDe([&] { negacion.Evalua(); });
  EXPECT_EQ(excepcion.codigo, 1000);
  EXPECT_EQ(excepcion.mensaje, "TNodo::Evalua() -> Operador unario con dos operandos.");
}

TEST(Nodo, VeryDeepTreesParseEvaluateAndFree) {
  TLista<TqzString> variables;
  variables.Agregar("a");
  TParseExpLog arbol("F", variables);
  // An odd number of negations, so the result is the opposite of a. The tree is a single chain of
  // over ten thousand nodes, and it is freed at the end of the test, which must not exhaust the
  // stack either.
  const std::string expresion = std::string(10001, '~') + "a";
  ASSERT_EQ(arbol.ConstruyeParse(expresion.c_str()), 1);
  arbol.Raiz.AsignarVariable("a", true);
  EXPECT_FALSE(arbol.Raiz.Evalua());
  // The same tree is used again, so the second result has to follow the new value and not the one
  // worked out before.
  arbol.Raiz.AsignarVariable("a", false);
  EXPECT_TRUE(arbol.Raiz.Evalua());
}

struct CasoLista {
  const char* texto;
  bool comprobar;
  std::vector<std::string> items;
  // 0 when a repeated item was looked for and found, otherwise 1. The items are all kept either
  // way, the repeat included.
  int resultado;
};

TEST(SepararLista, SplitsAtRunsOfDelimitersAndFindsRepeatedItems) {
  // Items are compared as text, so "1" and "01" are different, and so are "a" and "A". Runs of
  // delimiters, at the ends too, make no empty items. A tab is not among the delimiters given here
  // and stays inside its item.
  const CasoLista casos[] = {
      {"a, b,,d", true, {"a", "b", "d"}, 1},
      {"x, y, x", true, {"x", "y", "x"}, 0},
      {"x, y, x", false, {"x", "y", "x"}, 1},
      {"", true, {}, 1},
      {" ,, ", true, {}, 1},
      {"1, 01", true, {"1", "01"}, 1},
      {"a A", true, {"a", "A"}, 1},
      {"a\tb c", true, {"a\tb", "c"}, 1},
  };
  for (const CasoLista& caso : casos) {
    SCOPED_TRACE(caso.texto);
    TLista<TqzString> lista;
    // An item put in beforehand shows that the list is emptied first, even when the text holds no
    // items.
    lista.Agregar("antes");
    EXPECT_EQ(SepararLista(caso.texto, " ,", lista, caso.comprobar), caso.resultado);
    EXPECT_EQ(Textos(lista), caso.items);
  }
}

}  // namespace

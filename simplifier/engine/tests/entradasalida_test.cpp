/*
 * Checks the writer and the reader of function description files, comparing whole files byte for
 * byte and failures by their code. A function starts as plain values in Datos; Funcion builds the
 * engine's object from them, EscribirFuncion saves it, LeerFuncion loads it, and the two forms of
 * Contenido bring both ends to a Leido that can be compared. Each test has a folder, a path and a
 * function of its own, leida_, which reads fill. Several tests put a fresh function there before a
 * read, so that nothing from an earlier case can pass for its result.
 */
#include "simplifier/engine/entradasalida.h"

#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"
#include "platform/text1252/text1252.h"
#include "simplifier/engine/tests/carpetatemporal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fixed start of a written file, in Windows-1252, where \xF3 is the single byte of an accented
// o. The constants below are built from it, so it has to be defined before them.
const std::string CABECERA =
    "# QXV Quine-McCluskey Fichero de descripci\xF3n de funci\xF3n l\xF3gica\n"
    "# Descripci\xF3n de Funci\xF3n L\xF3gica Generada con Tolbane v.1.0.9\n"
    "\n"
    "\n"
    "# Cabecera de descripci\xF3n de funci\xF3n l\xF3gica: \"NombreFunci\xF3n\" + Nombre\n";

// Variables go from the most significant to the least, and rows stand in the order in which they
// are to be stored. The name may be null.
struct Datos {
  const char* nombre;
  std::vector<std::string> variables;
  std::vector<int> minterminos;
  std::vector<int> indiferencias;
};

// The object starts without variables, so their number is set before positions 1 to n are given
// names. The vector counts from 0 and the engine from 1, hence the i + 1.
TFunLogicaCan Funcion(const Datos& datos) {
  TFunLogicaCan f(0);
  f.Nombre = datos.nombre;
  f.CambiarNumVar(static_cast<int32_t>(datos.variables.size()));
  for (size_t i = 0; i < datos.variables.size(); ++i)
    f.CambiarNombreVar(datos.variables[i].c_str(), static_cast<int32_t>(i + 1));
  for (int m : datos.minterminos) f.AgregarMinterm(m);
  for (int d : datos.indiferencias) f.AgregarIndiferencia(d);
  return f;
}

// What the file holds of a function, in stored order; a null name reads as "(null)".
struct Leido {
  // A null name and an empty one stay apart here, so a test can tell which of the two a function
  // holds.
  std::string nombre;
  std::vector<std::string> variables;
  std::vector<int> minterminos;
  std::vector<int> indiferencias;
  bool operator==(const Leido&) const = default;
};

// The engine's lists are read from 1 to their count, so an empty list adds nothing.
Leido Contenido(const TFunLogicaCan& f) {
  Leido leido{f.Nombre.EsNulo() ? "(null)" : f.Nombre.Cadena(), {}, {}, {}};
  for (int32_t i = 1; i <= f.NumVar; ++i) leido.variables.emplace_back(f.Variables(i).Cadena());
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) leido.minterminos.push_back(f.Minterminos(i));
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i) leido.indiferencias.push_back(f.Indiferencias(i));
  return leido;
}

// What a function must hold after a trip through a file. A null name is written as an empty value,
// and that reads back as an empty name, not as a null one.
Leido Contenido(const Datos& datos) {
  return {datos.nombre ? datos.nombre : "", datos.variables, datos.minterminos, datos.indiferencias};
}

// Counts up or down with both ends included: Serie(4, 0) gives 4, 3, 2, 1, 0. The end is tested
// after the push, so equal ends give one number and the result is never empty.
std::vector<int> Serie(int desde, int hasta) {
  std::vector<int> numeros;
  for (int n = desde;; n += desde <= hasta ? 1 : -1) {
    numeros.push_back(n);
    if (n == hasta) return numeros;
  }
}

// Commas go between numbers only, with none at the end; an empty list gives an empty text.
std::string Texto(const std::vector<int>& numeros) {
  std::string texto;
  for (int n : numeros) {
    if (!texto.empty()) texto += ',';
    texto += std::to_string(n);
  }
  return texto;
}

// Expects bare \n line ends. A text that already had \r\n would come out with \r\r\n.
std::string ConCrLf(const std::string& texto) {
  std::string resultado;
  for (char c : texto) resultado += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return resultado;
}

class FicheroFuncion : public ::testing::Test {
 protected:
  // Returns the bytes found on disk rather than a status. A failed save is reported here, and the
  // test goes on to compare whatever the file holds.
  std::string Escribir(const Datos& datos) {
    EXPECT_EQ(EscribirFuncion(ruta_.c_str(), Funcion(datos)), 1);
    return LeerBytes(ruta_);
  }

  // Puts raw bytes at ruta_ and returns the reader's code. leida_ keeps what it held before, so a
  // test that needs a blank start assigns a new function first.
  int Leer(const std::string& bytes) {
    EscribirBytes(ruta_, bytes);
    return LeerFuncion(ruta_.c_str(), leida_);
  }

  CarpetaTemporal carpeta_;
  // Members are initialised in the order of declaration: carpeta_ must stay above, because this
  // path lies inside its folder.
  std::string ruta_ = carpeta_.Ruta("funcion.txt");
  TFunLogicaCan leida_{0};
};

// Three variables give rows 0 to 7, so every number here is in range, and neither list is long
// enough to be broken across lines.
const Datos PEQUENA = {"F", {"X", "Y", "Z"}, {1, 3, 7}, {5}};

// The list of variables ends with a blank before its line end, while the lists of numbers do not.
// The file closes with an empty line.
const std::string FICHERO_PEQUENA = CABECERA +
                                    "NombreFunci\xF3n = F\n"
                                    "\n"
                                    "# Lista de variables independientes. Primero la MSB\n"
                                    "ListaVariables = X Y Z \n"
                                    "\n"
                                    "# Lista de mint\xE9rminos de la funci\xF3n (minterms 1 de la funci\xF3n)\n"
                                    "ListaMinterminos = 1,3,7\n"
                                    "\n"
                                    "# Lista de mint\xE9rminos indiferentes (minterms X de la funci\xF3n)\n"
                                    "ListaIndiferencias = 5\n"
                                    "\n";

TEST_F(FicheroFuncion, WriterProducesTheExactText) { EXPECT_EQ(Escribir(PEQUENA), FICHERO_PEQUENA); }

TEST_F(FicheroFuncion, WriterBreaksListsAfterEveryHundredthNumber) {
  // Serie(204, 0) holds 205 numbers, which makes lines of 100, 100 and 5. Serie(255, 156) holds
  // exactly 100 and gets no ",..." because nothing follows the hundredth.
  const Datos larga = {"Larga", {"a", "b", "c", "d", "e", "f", "g", "h"}, Serie(204, 0), Serie(255, 156)};
  const std::string esperado = CABECERA +
                               "NombreFunci\xF3n = Larga\n\n"
                               "# Lista de variables independientes. Primero la MSB\n"
                               "ListaVariables = a b c d e f g h \n\n"
                               "# Lista de mint\xE9rminos de la funci\xF3n (minterms 1 de la funci\xF3n)\n"
                               "ListaMinterminos = " +
                               Texto(Serie(204, 105)) + ",...\n" + Texto(Serie(104, 5)) + ",...\n" +
                               Texto(Serie(4, 0)) +
                               "\n\n"
                               "# Lista de mint\xE9rminos indiferentes (minterms X de la funci\xF3n)\n"
                               "ListaIndiferencias = " +
                               Texto(Serie(255, 156)) + "\n\n";
  EXPECT_EQ(Escribir(larga), esperado);
}

TEST_F(FicheroFuncion, WriterLeavesEmptyValuesAfterTheEqualsSign) {
  // The blank after the equals sign matters for the name: the reader refuses a name line that ends
  // right at the sign, but takes one with a blank there as an empty name.
  const std::string texto = Escribir({nullptr, {"A"}, {}, {}});
  EXPECT_NE(texto.find("NombreFunci\xF3n = \n\n"), std::string::npos);
  EXPECT_NE(texto.find("ListaMinterminos = \n\n"), std::string::npos);
  EXPECT_NE(texto.find("ListaIndiferencias = \n\n"), std::string::npos);
}

// Neither a FIFO or a device a link names nor a file made read-only is
// replaced by a file.
TEST_F(FicheroFuncion, WriterReportsFilesItCannotCreateOrReplace) {
  namespace fs = std::filesystem;
  const TFunLogicaCan f = Funcion(PEQUENA);
  // The folder "no" does not exist, and the writer reports that instead of making it.
  EXPECT_EQ(EscribirFuncion(carpeta_.Ruta("no/existe.txt").c_str(), f), -1);
  special_files::MakeFifo(carpeta_.Ruta("tuberia"));
  // The target of a link is looked up from the folder of the link, so the bare name means the FIFO
  // beside it.
  fs::create_symlink("tuberia", carpeta_.Ruta("enlace.txt"));
  EXPECT_EQ(EscribirFuncion(carpeta_.Ruta("enlace.txt").c_str(), f), -1);
  // is_fifo follows the link, so this shows that the FIFO at its end is still there.
  EXPECT_TRUE(fs::is_fifo(carpeta_.Ruta("enlace.txt")));
  // Where the device cannot be made, this part is left out and the rest of the test still runs.
  if (special_files::MakeFullDevice(carpeta_.Ruta("lleno"))) {
    EXPECT_EQ(EscribirFuncion(carpeta_.Ruta("lleno").c_str(), f), -1);
    EXPECT_TRUE(special_files::IsCharacterDevice(carpeta_.Ruta("lleno")));
  }
  const std::string fija = carpeta_.Ruta("fija.txt");
  EscribirBytes(fija, "kept");
  // The folder stays writable, so a new file could still be renamed over this one. The refusal has
  // to come from the mode of the file itself.
  fs::permissions(fija, fs::perms(0444));
  EXPECT_EQ(EscribirFuncion(fija.c_str(), f), -1);
  EXPECT_EQ(LeerBytes(fija), "kept");

  // Two variables that were never given names make the writer throw instead of returning a code,
  // and it must do so before anything appears at the path.
  TFunLogicaCan sinNombres(2);
  EXPECT_THROW(EscribirFuncion(ruta_.c_str(), sinNombres), TExcStd);
  EXPECT_FALSE(std::filesystem::exists(ruta_));
}

TEST_F(FicheroFuncion, ReaderTakesWhatTheFormatAllows) {
  const std::string variables = "ListaVariables = X Y Z\n";
  const std::string resto = "ListaMinterminos = 1,3,7\nListaIndiferencias = 5\n";
  const std::string nombre = "NombreFunci\xF3n = F\n";
  // Headers are looked for in order: a ListaVariables line before the name, or a ListaMinterminos
  // line before the variables, is passed over. The name ends at a second "=", so "F = G" gives F.
  // Three dots carry a list on to the next line, even in the middle of it or when a line end
  // splits them. Repeats are judged as text first: "7, 07, 1" passes and gives rows 7 and 1, the
  // first mention setting the order.
  const struct {
    const char* caso;
    std::string bytes;
    Leido leido;
  } casos[] = {
      {"written file", FICHERO_PEQUENA, Contenido(PEQUENA)},
      {"written on Windows", ConCrLf(FICHERO_PEQUENA), Contenido(PEQUENA)},
      {"last line without end", nombre + variables + "ListaMinterminos = 1,3,7\nListaIndiferencias = 5",
       Contenido(PEQUENA)},
      {"name up to a second =", "NombreFunci\xF3n = F = G\n" + variables + resto, Contenido(PEQUENA)},
      {"name of blanks", "NombreFunci\xF3n =   \n" + variables + resto, {"", {"X", "Y", "Z"}, {1, 3, 7}, {5}}},
      {"name line indented", "  NombreFunci\xF3n x = F\n" + variables + resto, Contenido(PEQUENA)},
      {"no blanks around =",
       nombre + "ListaVariables=X Y\nListaMinterminos=1\nListaIndiferencias=\n",
       {"F", {"X", "Y"}, {1}, {}}},
      {"commas and blanks",
       nombre + "ListaVariables = X,Y ,, Z\nListaMinterminos = 1 , 3,,7\n"
                "ListaIndiferencias = ,5,\n",
       Contenido(PEQUENA)},
      {"other lines skipped",
       "# c\n\nListaVariables = Q\n" + nombre + "x = y\nListaMinterminos = 6\n" + variables + "\n# c\n" + resto,
       Contenido(PEQUENA)},
      {"continued mid-line",
       nombre + "ListaVariables = X...\nY,...\nZ\nListaMinterminos = 1...\n3,7\n"
                "ListaIndiferencias = ...\n5\n",
       Contenido(PEQUENA)},
      {"dots split across lines", nombre + variables + "ListaMinterminos = 1,...,..\n.\n3,7\nListaIndiferencias = 5\n",
       Contenido(PEQUENA)},
      {"same row twice as text",
       nombre + variables + "ListaMinterminos = 7, 07, 1\nListaIndiferencias = 5\n",
       {"F", {"X", "Y", "Z"}, {7, 1}, {5}}},
      {"leading number is enough",
       nombre + variables + "ListaMinterminos = 7z\nListaIndiferencias = \n",
       {"F", {"X", "Y", "Z"}, {7}, {}}},
      {"no minterms",
       nombre + variables + "ListaMinterminos = \nListaIndiferencias = 5\n",
       {"F", {"X", "Y", "Z"}, {}, {5}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Without a fresh function, a reader that left a field alone could pass on the result of the
    // case before.
    leida_ = TFunLogicaCan(0);
    // Contents mean nothing after a failed read, so the first failure ends the test.
    ASSERT_EQ(Leer(caso.bytes), 1);
    EXPECT_EQ(Contenido(leida_), caso.leido);
  }
}

TEST_F(FicheroFuncion, ReaderCodesNameEveryFailure) {
  const std::string nombre = "NombreFunci\xF3n = F\n";
  const std::string variables = "ListaVariables = X Y Z\n";
  const std::string minterminos = "ListaMinterminos = 1,3,7\n";
  // Makes a comment line of 70,001 characters. The reader gives up on it with -2 although a valid
  // name line follows.
  const std::string largo(70000, 'c');
  // The code tells where reading stopped: -4, -6 and -8 for a list header that was not found, -5,
  // -7 and -9 for a list that was found but is wrong. Three variables allow rows 0 to 7, so 8 and
  // -1 are refused; a to p are sixteen names, one too many. "1, 3, 1" repeats the same text, and a
  // list whose last line promises more with "..." is wrong when the file ends there.
  const struct {
    std::string bytes;
    int codigo;
  } casos[] = {
      {"", -2},
      {"NombreFunci\xF3n=F\n" + variables + minterminos, -2},
      {"#" + largo + "\n" + nombre + variables, -2},
      {"NombreFunci\xF3n =\n" + variables, -3},
      {"NombreFunci\xF3n =\r\n" + variables, -3},
      {"NombreFunci\xF3n\n" + variables, -3},
      {nombre + "# no variables\n", -4},
      {"ListaVariables = X\n" + nombre, -4},
      {nombre + "ListaVariables = X, Y, X\n", -5},
      {nombre + "ListaVariables = \n", -5},
      {nombre + "ListaVariables = a b c d e f g h i j k l m n o p\n", -5},
      {nombre + "ListaVariables = X ...\n", -5},
      {nombre + variables, -6},
      {nombre + variables + "ListaMinterminos = x\n", -7},
      {nombre + variables + "ListaMinterminos = 8\n", -7},
      {nombre + variables + "ListaMinterminos = -1\n", -7},
      {nombre + variables + "ListaMinterminos = 99999999999\n", -7},
      {nombre + variables + "ListaMinterminos = 1, 3, 1\n", -7},
      {nombre + variables + "ListaMinterminos = 1,...", -7},
      {nombre + variables + minterminos, -8},
      {nombre + variables + minterminos + "# ListaIndiferencias = 5\n", -8},
      {nombre + variables + minterminos + "ListaIndiferencias = 5, 5\n", -9},
      {nombre + variables + minterminos + "ListaIndiferencias = 8\n", -9},
      {nombre + variables + minterminos + "ListaIndiferencias = y\n", -9},
      {nombre + variables + minterminos + "ListaIndiferencias = 5,...\n", -9},
  };
  for (const auto& caso : casos) {
    // Cut to 120 characters to keep the 70,001 character case out of the log.
    SCOPED_TRACE(caso.bytes.substr(0, 120));
    EXPECT_EQ(Leer(caso.bytes), caso.codigo);
  }
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta("falta.txt").c_str(), leida_), -1);
  // The path of the folder itself: it exists, but cannot be read as a file.
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta().c_str(), leida_), -1);
  // A FIFO would block the reading until something wrote to it.
  special_files::MakeFifo(carpeta_.Ruta("tuberia"));
  std::filesystem::create_symlink("tuberia", carpeta_.Ruta("enlace.txt"));
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta("tuberia").c_str(), leida_), -1);
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta("enlace.txt").c_str(), leida_), -1);
}

// A legal list may name a row again in other words ("1", "01", "1x"); the
// repeat is ignored, however many items that makes.
TEST_F(FicheroFuncion, ReaderAcceptsListsThatNameARowAgain) {
  // A thousand different texts, "0x0" to "0x999", that all name row 0, since a number ends at the
  // first character that is not a digit.
  std::string muchosCeros;
  for (int i = 0; i < 1000; ++i) muchosCeros += "0x" + std::to_string(i) + " ";
  std::string dosVeces;
  std::vector<int> todas;
  // Each row comes twice, as in "7,07,", which makes 65,536 items for 32,768 rows. A line is
  // carried on after 50 rows, that is 100 items. The last row, 32767, does not end such a line, so
  // the list does not finish on dots.
  for (int i = 0; i < 32768; ++i) {
    dosVeces += std::to_string(i) + ",0" + std::to_string(i) + (i % 50 == 49 ? ",...\n" : ",");
    todas.push_back(i);
  }
  const std::vector<std::string> quince = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"};
  const struct {
    std::vector<std::string> variables;
    std::string minterminos;
    std::string indiferencias;
    std::vector<int> filas;
    std::vector<int> filasIndiferentes;
  } casos[] = {
      {{"A"}, "0 1 01", "", {0, 1}, {}},
      {{"A"}, "1, 01, 001, 0001", "0 00", {1}, {0}},
      {{"X", "Y", "Z"}, "7 07 7z 3 003", "1 01 1x 01x", {7, 3}, {1}},
      {{"A"}, muchosCeros, muchosCeros, {0}, {0}},
      {quince, dosVeces, "", todas, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.minterminos.substr(0, 40));
    std::string variables;
    for (const std::string& v : caso.variables) variables += v + " ";
    leida_ = TFunLogicaCan(0);
    ASSERT_EQ(Leer("NombreFunci\xF3n = F\nListaVariables = " + variables + "\nListaMinterminos = " + caso.minterminos +
                   "\nListaIndiferencias = " + caso.indiferencias + "\n"),
              1);
    // Rows stay in the order of their first mention: "7 07 7z 3 003" gives 7 and then 3.
    EXPECT_EQ(Contenido(leida_), (Leido{"F", caso.variables, caso.filas, caso.filasIndiferentes}));
  }
}

// Lists beyond anything a legal list needs are refused before they are
// built; a hostile file cannot keep the reader busy.
TEST_F(FicheroFuncion, ReaderRefusesListsNoFunctionCanHold) {
  const std::string cabeza = "NombreFunci\xF3n = F\nListaVariables = A B C D E F G H I J K L M N O\n";
  // 40,000 numbers over 400 lines, with just 0 to 99 among them, so texts already repeat on the
  // second line. The code then depends only on which of the two lists holds them.
  std::string lineas;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 100; ++j) lineas += std::to_string(j) + ",";
    lineas += "...\n";
  }
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = " + lineas + "1\n"), -7);
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = 1\nListaIndiferencias = " + lineas + "1\n"), -9);

  std::string todas;
  // The largest list without repeats: every row of fifteen variables. It must still be accepted,
  // so the bound cannot be set below it. It ends on a comma, which adds no item.
  for (int i = 0; i < 32768; ++i) todas += std::to_string(i) + (i % 100 == 99 ? ",...\n" : ",");
  ASSERT_EQ(Leer(cabeza + "ListaMinterminos = " + todas + "\nListaIndiferencias = \n"), 1);
  EXPECT_EQ(leida_.Minterminos.NumElementos, 32768);

  // Twenty lines of 60,000 blanks between the numbers 1 and 2. The list has only two items, so it
  // is refused for its length and not for its count.
  const std::string blancos(60000, ' ');
  std::string largo;
  for (int i = 0; i < 20; ++i) largo += blancos + "...\n";
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = 1 " + largo + "2\n"), -7);

  std::string sinFin;
  // Five thousand spellings of row 1 for a function that has two rows. The test above has a
  // thousand such spellings accepted, so the bound lies between the two.
  for (int i = 0; i < 5000; ++i) sinFin += "1x" + std::to_string(i) + " ";
  EXPECT_EQ(Leer("NombreFunci\xF3n = F\nListaVariables = A\nListaMinterminos = " + sinFin + "\n"), -7);
}

// A file larger than any function needs is refused unread; one at the bound
// is read (up to its last list here).
TEST_F(FicheroFuncion, ReaderRefusesAFileLargerThanAnyFunctionNeeds) {
  // Four complete lines. The reader has its last list after them, so what fills the file up to the
  // wanted size does not change the result.
  const std::string cabeza =
      "NombreFunci\xF3n = F\nListaVariables = X Y\nListaMinterminos = 1\nListaIndiferencias = 2\n";
  // The first two sizes differ by one byte, which pins the bound exactly: the size itself is
  // allowed and one more is not.
  const struct {
    off_t tamano;
    int codigo;
  } casos[] = {
      {static_cast<off_t>(LONGITUD_MAXIMA_FICHERO), 1},
      {static_cast<off_t>(LONGITUD_MAXIMA_FICHERO) + 1, -10},
      {sparse_file::TWO_GIGABYTES, -10},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tamano);
    ASSERT_TRUE(sparse_file::Make(ruta_, caso.tamano, cabeza));
    EXPECT_EQ(LeerFuncion(ruta_.c_str(), leida_), caso.codigo);
  }
}

// A NUL would hide the rest of its line: the list it falls in is refused.
TEST_F(FicheroFuncion, ANulInAListRefusesThatList) {
  // Built by count because a literal holding a NUL would be cut there when turned into a string.
  const std::string nulo(1, '\0');
  const std::string nombre = "NombreFunci\xF3n = F\n";
  const std::string variables = "ListaVariables = X Y Z\n";
  const std::string minterminos = "ListaMinterminos = 1,3,7\n";
  // Each case puts the NUL in a different list or, for the third, in a line that carries a list
  // on. The code must name the list that holds it.
  const struct {
    std::string bytes;
    int codigo;
  } casos[] = {
      {nombre + "ListaVariables = X" + nulo + " Y Z\n", -5},
      {nombre + variables + "ListaMinterminos = 1,3" + nulo + ",7\n", -7},
      {nombre + variables + "ListaMinterminos = 1,...\n3" + nulo + ",7\n", -7},
      {nombre + variables + minterminos + "ListaIndiferencias = 5 " + nulo + "6\n", -9},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    EXPECT_EQ(Leer(caso.bytes), caso.codigo);
  }
  // Outside the lists a NUL does no harm: the comment line that holds it is skipped like any
  // other.
  ASSERT_EQ(Leer(nombre + "# a note" + nulo + "\n" + variables + minterminos + "ListaIndiferencias = 5\n"), 1);
}

// Linux editors write UTF-8: such a file reads as its Windows-1252 twin. The
// choice is made for the whole file, so a Windows-1252 file whose bytes
// happen to form UTF-8 in one line is not misread.
TEST_F(FicheroFuncion, Utf8AndWindows1252FilesReadTheSame) {
  // The literal is split after \xF1 because the next letter, a, is a hexadecimal digit and would
  // be read as part of the escape.
  const std::string cp1252 =
      "# Funci\xF3n de prueba\nNombreFunci\xF3n = Se\xF1"
      "al \x80\nListaVariables = \xC1ngulo, Cami\xF3n\n"
      "ListaMinterminos = 1,3\nListaIndiferencias = 2\n";
  const Leido esperado{
      "Se\xF1"
      "al \x80",
      {"\xC1ngulo", "Cami\xF3n"},
      {1, 3},
      {2}};
  const std::string utf8 = Cp1252AUtf8(cp1252);
  // The same text four ways: Windows-1252, UTF-8, UTF-8 after the three bytes of a byte order
  // mark, and UTF-8 with Windows line ends. All must give Windows-1252 strings in memory.
  for (const std::string& bytes : {cp1252, utf8, "\xEF\xBB\xBF" + utf8, ConCrLf(utf8)}) {
    leida_ = TFunLogicaCan(0);
    ASSERT_EQ(Leer(bytes), 1);
    EXPECT_EQ(Contenido(leida_), esperado);
  }

  // \xC3\xA9 alone would be a UTF-8 character, but the \xE9 before the line end is not valid
  // UTF-8. The whole file is therefore taken as Windows-1252, and the name stays two characters
  // long.
  ASSERT_EQ(Leer("# \xC3\xA9 \xE9\nNombreFunci\xF3n = \xC3\xA9\nListaVariables = A\nListaMinterminos = 1\n"
                 "ListaIndiferencias =\n"),
            1);
  EXPECT_EQ(Contenido(leida_), (Leido{"\xC3\xA9", {"A"}, {1}, {}}));
}

// The old file stays whole when the new one cannot be written out in full,
// and no part of the new one is left behind.
TEST_F(FicheroFuncion, AFailedSaveLeavesTheOldFileWhole) {
  const std::string antiguo = Escribir(PEQUENA);
  std::vector<std::string> quince;
  for (char c = 'a'; c <= 'o'; ++c) quince.emplace_back(1, c);
  // All 32,768 rows make about 185,000 characters of numbers, far over the limit of 16,384 bytes
  // set below, so the save must fail part of the way through.
  const TFunLogicaCan grande = Funcion({"Grande", quince, Serie(0, 32767), {}});
  const std::string otra = carpeta_.Ruta("nueva.txt");

  rlimit anterior{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anterior), 0);
  rlimit pequeno = anterior;
  // Only the soft limit is lowered; the hard one stays as it was, so the process may raise the
  // soft limit again afterwards.
  pequeno.rlim_cur = 16384;
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // the writer can report.
  const auto senal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);
  // Results are kept and checked only after the limit and the signal are put back. A check that
  // left the test here would leave both changed for the tests after it.
  const int sobreAntiguo = EscribirFuncion(ruta_.c_str(), grande);
  const int sobreNada = EscribirFuncion(otra.c_str(), grande);
  setrlimit(RLIMIT_FSIZE, &anterior);
  std::signal(SIGXFSZ, senal);

  EXPECT_EQ(sobreAntiguo, -2);
  EXPECT_EQ(sobreNada, -2);
  EXPECT_EQ(LeerBytes(ruta_), antiguo);
  // The listing must show the old file alone, which rules out both a new file at the second path
  // and a temporary one left beside either.
  std::vector<std::string> quedan;
  for (const auto& entrada : std::filesystem::directory_iterator(carpeta_.Ruta()))
    quedan.push_back(entrada.path().filename().string());
  EXPECT_EQ(quedan, std::vector<std::string>{"funcion.txt"});

  // The same save works once the limit is back, so the limit alone made it fail.
  ASSERT_EQ(EscribirFuncion(ruta_.c_str(), grande), 1);
  ASSERT_EQ(LeerFuncion(ruta_.c_str(), leida_), 1);
  EXPECT_EQ(leida_.Minterminos.NumElementos, 32768);
}

// A link stays a link, and the file it names, not there yet, is made; a
// killed save's leftover goes at the next save.
TEST_F(FicheroFuncion, WriterGoesThroughALinkAndClearsAKilledSavesLeftover) {
  namespace fs = std::filesystem;
  fs::create_directory(carpeta_.Ruta("guardadas"));
  // The link is made before its target exists. The save has to create the file inside the folder
  // the link points to, not replace the link.
  fs::create_symlink("guardadas/f.txt", ruta_);
  const std::string resto = special_files::LeaveAbandonedTemporary(carpeta_.Ruta("guardadas/f.txt"));
  EXPECT_EQ(Escribir(PEQUENA), FICHERO_PEQUENA);
  EXPECT_TRUE(fs::is_symlink(ruta_));
  EXPECT_EQ(LeerBytes(carpeta_.Ruta("guardadas/f.txt")), FICHERO_PEQUENA);
  // This name was left beside the target, not beside the link, so the cleaning has to happen in
  // the folder of the real file.
  EXPECT_FALSE(fs::exists(resto));
}

TEST_F(FicheroFuncion, ReaderKeepsWhatItSetBeforeAFailure) {
  leida_ = Funcion(PEQUENA);
  // The reader does not touch this list, neither when it fails nor when it succeeds, so the entry
  // serves as a mark through both reads below.
  leida_.Implicantes.AgregarValor(3, 5);
  // Two variables allow rows 0 to 3, so 9 is refused. By then the new name and variables are in
  // place and the old rows are gone.
  ASSERT_EQ(Leer("NombreFunci\xF3n = G\nListaVariables = A B\nListaMinterminos = 9\n"), -7);
  EXPECT_EQ(Contenido(leida_), (Leido{"G", {"A", "B"}, {}, {}}));
  EXPECT_EQ(leida_.Implicantes.NumElementos, 1);

  ASSERT_EQ(Leer(FICHERO_PEQUENA), 1);
  EXPECT_EQ(leida_.Implicantes.NumElementos, 1);
}

TEST_F(FicheroFuncion, WrittenFunctionsReadBackEqual) {
  std::vector<int> dispersos;
  // Steps of 97 give 338 rows, enough to break the list across lines. Rows 97 and 194 are also in
  // the second list of that case, and both mentions must survive.
  for (int m = 0; m < 32768; m += 97) dispersos.push_back(m);
  const std::vector<std::string> quince = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"};
  // The odd names check that the reader does not mistake part of a name for syntax: "x.." is short
  // of the three dots that carry a list on, "a#b" holds the comment sign, and \xC3\xA9 looks like
  // UTF-8 inside a Windows-1252 file.
  const Datos casos[] = {
      PEQUENA,
      {"Larga", {"a", "b", "c", "d", "e", "f", "g", "h"}, Serie(204, 0), Serie(255, 156)},
      {"Quince", quince, dispersos, Serie(1, 200)},
      {"Sin indiferencias", {"CLOCK", "\xD1"}, {3}, {}},
      {"Se\xF1"
       "al de reloj",
       {"\xC1ngulo", "x..", "a#b", "\xC3\xA9"},
       {3},
       {}},
      {"", {"A"}, {1}, {0}},
      {nullptr, {"A"}, {}, {1}},
  };
  for (const Datos& caso : casos) {
    SCOPED_TRACE(caso.nombre ? caso.nombre : "(null)");
    const std::string bytes = Escribir(caso);
    // Each file is also read with Windows line ends, which must not change names or rows.
    for (const std::string& copia : {bytes, ConCrLf(bytes)}) {
      leida_ = TFunLogicaCan(0);
      ASSERT_EQ(Leer(copia), 1);
      EXPECT_EQ(Contenido(leida_), Contenido(caso));
    }
  }
}

TEST(TextoErrorLectura, EveryCodeHasItsText) {
  // These are the codes of the reader; the writer uses -2 for a save that failed. Codes without a
  // text of their own, among them 1 for success and -11 just past the last, share one general
  // text.
  const struct {
    int codigo;
    const char* texto;
  } casos[] = {
      {-1, "El fichero no se puede abrir para lectura."},
      {-2, "Falta cabecera \"NombreFunci\xF3n\" en fichero."},
      {-3, "Falta el nombre de funci\xF3n en el fichero."},
      {-4, "Falta cabecera \"ListaVariables\" en la definici\xF3n de funci\xF3n."},
      {-5, "Lista de variables no v\xE1lida."},
      {-6, "Falta cabecera \"ListaMinterminos\" en la definici\xF3n de funci\xF3n."},
      {-7, "La lista de mint\xE9rminos no es correcta."},
      {-8, "Falta cabecera \"ListaIndiferencias\" en la definici\xF3n de funci\xF3n."},
      {-9, "La lista de indiferencias no es correcta."},
      {0,
       "El c\xF3"
       "digo de error no se reconoce."},
      {1,
       "El c\xF3"
       "digo de error no se reconoce."},
      {-10, "El fichero es demasiado grande para ser una descripci\xF3n de funci\xF3n."},
      {-11,
       "El c\xF3"
       "digo de error no se reconoce."},
  };
  for (const auto& caso : casos) EXPECT_STREQ(TextoErrorLectura(caso.codigo).Cadena(), caso.texto) << caso.codigo;
}

}  // namespace

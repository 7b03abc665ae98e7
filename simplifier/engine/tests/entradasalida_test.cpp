#include "simplifier/engine/entradasalida.h"

#include "simplifier/engine/tests/carpetatemporal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string CABECERA =
    "# QXV Quine-McCluskey Fichero de descripci\xF3n de funci\xF3n l\xF3gica\n"
    "# Descripci\xF3n de Funci\xF3n L\xF3gica Generada con Tolbane v.1.0.9\n"
    "\n"
    "\n"
    "# Cabecera de descripci\xF3n de funci\xF3n l\xF3gica: \"NombreFunci\xF3n\" + Nombre\n";

struct Datos {
  const char* nombre;
  std::vector<std::string> variables;
  std::vector<int> minterminos;
  std::vector<int> indiferencias;
};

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
  std::string nombre;
  std::vector<std::string> variables;
  std::vector<int> minterminos;
  std::vector<int> indiferencias;
  bool operator==(const Leido&) const = default;
};

Leido Contenido(const TFunLogicaCan& f) {
  Leido leido{f.Nombre.EsNulo() ? "(null)" : f.Nombre.Cadena(), {}, {}, {}};
  for (int32_t i = 1; i <= f.NumVar; ++i) leido.variables.emplace_back(f.Variables(i).Cadena());
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) leido.minterminos.push_back(f.Minterminos(i));
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i) leido.indiferencias.push_back(f.Indiferencias(i));
  return leido;
}

Leido Contenido(const Datos& datos) {
  return {datos.nombre ? datos.nombre : "", datos.variables, datos.minterminos, datos.indiferencias};
}

std::vector<int> Serie(int desde, int hasta) {
  std::vector<int> numeros;
  for (int n = desde;; n += desde <= hasta ? 1 : -1) {
    numeros.push_back(n);
    if (n == hasta) return numeros;
  }
}

std::string Texto(const std::vector<int>& numeros) {
  std::string texto;
  for (int n : numeros) {
    if (!texto.empty()) texto += ',';
    texto += std::to_string(n);
  }
  return texto;
}

std::string ConCrLf(const std::string& texto) {
  std::string resultado;
  for (char c : texto) resultado += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return resultado;
}

class FicheroFuncion : public ::testing::Test {
 protected:
  std::string Escribir(const Datos& datos) {
    EXPECT_EQ(EscribirFuncion(ruta_.c_str(), Funcion(datos)), 1);
    return LeerBytes(ruta_);
  }

  int Leer(const std::string& bytes) {
    EscribirBytes(ruta_, bytes);
    return LeerFuncion(ruta_.c_str(), leida_);
  }

  CarpetaTemporal carpeta_;
  std::string ruta_ = carpeta_.Ruta("funcion.txt");
  TFunLogicaCan leida_{0};
};

const Datos PEQUENA = {"F", {"X", "Y", "Z"}, {1, 3, 7}, {5}};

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
  const std::string texto = Escribir({nullptr, {"A"}, {}, {}});
  EXPECT_NE(texto.find("NombreFunci\xF3n = \n\n"), std::string::npos);
  EXPECT_NE(texto.find("ListaMinterminos = \n\n"), std::string::npos);
  EXPECT_NE(texto.find("ListaIndiferencias = \n\n"), std::string::npos);
}

TEST_F(FicheroFuncion, WriterReportsFilesItCannotCreateOrFill) {
  const TFunLogicaCan f = Funcion(PEQUENA);
  EXPECT_EQ(EscribirFuncion(carpeta_.Ruta("no/existe.txt").c_str(), f), -1);
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(EscribirFuncion("/dev/full", f), -2);
  }

  TFunLogicaCan sinNombres(2);
  EXPECT_THROW(EscribirFuncion(ruta_.c_str(), sinNombres), TExcStd);
  EXPECT_FALSE(std::filesystem::exists(ruta_));
}

TEST_F(FicheroFuncion, ReaderTakesWhatTheFormatAllows) {
  const std::string variables = "ListaVariables = X Y Z\n";
  const std::string resto = "ListaMinterminos = 1,3,7\nListaIndiferencias = 5\n";
  const std::string nombre = "NombreFunci\xF3n = F\n";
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
    leida_ = TFunLogicaCan(0);
    ASSERT_EQ(Leer(caso.bytes), 1);
    EXPECT_EQ(Contenido(leida_), caso.leido);
  }
}

TEST_F(FicheroFuncion, ReaderCodesNameEveryFailure) {
  const std::string nombre = "NombreFunci\xF3n = F\n";
  const std::string variables = "ListaVariables = X Y Z\n";
  const std::string minterminos = "ListaMinterminos = 1,3,7\n";
  const std::string largo(70000, 'c');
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
    SCOPED_TRACE(caso.bytes.substr(0, 120));
    EXPECT_EQ(Leer(caso.bytes), caso.codigo);
  }
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta("falta.txt").c_str(), leida_), -1);
  EXPECT_EQ(LeerFuncion(carpeta_.Ruta().c_str(), leida_), -1);
}

// A list longer than the table can hold must repeat or overflow, so it is
// refused before it is built; a hostile file cannot keep the reader busy.
TEST_F(FicheroFuncion, ReaderRefusesListsNoFunctionCanHold) {
  const std::string cabeza = "NombreFunci\xF3n = F\nListaVariables = A B C D E F G H I J K L M N O\n";
  std::string lineas;
  for (int i = 0; i < 400; ++i) {
    for (int j = 0; j < 100; ++j) lineas += std::to_string(j) + ",";
    lineas += "...\n";
  }
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = " + lineas + "1\n"), -7);
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = 1\nListaIndiferencias = " + lineas + "1\n"), -9);

  std::string todas;
  for (int i = 0; i < 32768; ++i) todas += std::to_string(i) + (i % 100 == 99 ? ",...\n" : ",");
  ASSERT_EQ(Leer(cabeza + "ListaMinterminos = " + todas + "\nListaIndiferencias = \n"), 1);
  EXPECT_EQ(leida_.Minterminos.NumElementos, 32768);

  const std::string blancos(60000, ' ');
  std::string largo;
  for (int i = 0; i < 20; ++i) largo += blancos + "...\n";
  EXPECT_EQ(Leer(cabeza + "ListaMinterminos = 1 " + largo + "2\n"), -7);
}

TEST_F(FicheroFuncion, ReaderKeepsWhatItSetBeforeAFailure) {
  leida_ = Funcion(PEQUENA);
  leida_.Implicantes.AgregarValor(3, 5);
  ASSERT_EQ(Leer("NombreFunci\xF3n = G\nListaVariables = A B\nListaMinterminos = 9\n"), -7);
  EXPECT_EQ(Contenido(leida_), (Leido{"G", {"A", "B"}, {}, {}}));
  EXPECT_EQ(leida_.Implicantes.NumElementos, 1);

  ASSERT_EQ(Leer(FICHERO_PEQUENA), 1);
  EXPECT_EQ(leida_.Implicantes.NumElementos, 1);
}

TEST_F(FicheroFuncion, WrittenFunctionsReadBackEqual) {
  std::vector<int> dispersos;
  for (int m = 0; m < 32768; m += 97) dispersos.push_back(m);
  const std::vector<std::string> quince = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"};
  const Datos casos[] = {
      PEQUENA,
      {"Larga", {"a", "b", "c", "d", "e", "f", "g", "h"}, Serie(204, 0), Serie(255, 156)},
      {"Quince", quince, dispersos, Serie(1, 200)},
      {"Sin indiferencias", {"CLOCK", "\xD1"}, {3}, {}},
      {"", {"A"}, {1}, {0}},
      {nullptr, {"A"}, {}, {1}},
  };
  for (const Datos& caso : casos) {
    SCOPED_TRACE(caso.nombre ? caso.nombre : "(null)");
    const std::string bytes = Escribir(caso);
    for (const std::string& copia : {bytes, ConCrLf(bytes)}) {
      leida_ = TFunLogicaCan(0);
      ASSERT_EQ(Leer(copia), 1);
      EXPECT_EQ(Contenido(leida_), Contenido(caso));
    }
  }
}

TEST(TextoErrorLectura, EveryCodeHasItsText) {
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
      {-10,
       "El c\xF3"
       "digo de error no se reconoce."},
  };
  for (const auto& caso : casos) EXPECT_STREQ(TextoErrorLectura(caso.codigo).Cadena(), caso.texto) << caso.codigo;
}

}  // namespace

#include "simplifier/engine/entradasalida.h"

#include "platform/filewrite/bounded_read.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/regular_file.h"
#include "platform/text1252/text1252.h"
#include "simplifier/engine/evalexplog.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

const char* const NOMBRE_FUNCION = "NombreFunci\xF3n";

// A long list is broken after every hundredth number into lines ending in ",...".
void AnadirNumeros(std::string& texto, const TLista<int>& numeros) {
  for (int32_t i = 1; i <= numeros.NumElementos; ++i) {
    texto += std::to_string(numeros(i));
    if (i < numeros.NumElementos) {
      texto += ',';
      if (i % 100 == 0) texto += "...\n";
    }
  }
}

std::string TextoFichero(const TFunLogicaCan& f) {
  std::string texto =
      "# QXV Quine-McCluskey Fichero de descripci\xF3n de funci\xF3n l\xF3gica\n"
      "# Descripci\xF3n de Funci\xF3n L\xF3gica Generada con Tolbane v.1.0.9\n\n\n"
      "# Cabecera de descripci\xF3n de funci\xF3n l\xF3gica: \"NombreFunci\xF3n\" + Nombre\n";
  texto += NOMBRE_FUNCION;
  texto += " = ";
  texto += f.Nombre.Cadena();
  texto += "\n\n# Lista de variables independientes. Primero la MSB\nListaVariables = ";
  for (int32_t i = 1; i <= f.NumVar; ++i) {
    texto += f.Variables(i).Cadena();
    texto += ' ';
  }
  texto += "\n\n# Lista de mint\xE9rminos de la funci\xF3n (minterms 1 de la funci\xF3n)\nListaMinterminos = ";
  AnadirNumeros(texto, f.Minterminos);
  texto += "\n\n# Lista de mint\xE9rminos indiferentes (minterms X de la funci\xF3n)\nListaIndiferencias = ";
  AnadirNumeros(texto, f.Indiferencias);
  texto += "\n\n";
  return texto;
}

// Lines end in LF or CR LF; the last one may have no end at all. A line
// longer than the limit ends the reading as the end of the file would. A
// file in UTF-8 (what Linux editors write) is taken to Windows-1252 line by
// line; the engine's texts stay Windows-1252 either way.
class LectorLineas {
 public:
  LectorLineas(std::istream& entrada, bool utf8) : entrada_(entrada), utf8_(utf8) {}

  // Whether the last line read held a NUL, where the text seen stops.
  bool ConNulo() const { return conNulo_; }

  bool Leer(TqzString& linea) {
    if (agotado_) return false;
    std::string texto;
    std::streambuf& buffer = *entrada_.rdbuf();
    for (;;) {
      const int c = buffer.sbumpc();
      if (c == std::char_traits<char>::eof()) {
        if (texto.empty()) return Agotar();
        break;
      }
      if (c == '\n') break;
      if (texto.size() > LONGITUD_MAXIMA)  // room for a CR before the LF
        return Agotar();
      texto += static_cast<char>(c);
    }
    if (!texto.empty() && texto.back() == '\r') texto.pop_back();
    if (texto.size() > LONGITUD_MAXIMA) return Agotar();
    if (utf8_) {
      if (primera_ && texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);  // the mark some editors put first
      texto = Utf8ACp1252(texto);
    }
    primera_ = false;
    conNulo_ = texto.find('\0') != std::string::npos;
    linea = TqzString(texto.c_str());
    return true;
  }

 private:
  static constexpr size_t LONGITUD_MAXIMA = 65535;

  bool Agotar() {
    agotado_ = true;
    return false;
  }

  std::istream& entrada_;
  bool utf8_;
  bool primera_ = true;
  bool agotado_ = false;
  bool conNulo_ = false;
};

// A file is UTF-8 when its bytes are well-formed UTF-8 and some of them lie
// beyond ASCII; anything else is read as the Windows-1252 that the writer
// produces (whose own header is never valid UTF-8). Leaves the stream at
// its start.
bool EsUtf8(std::istream& entrada) {
  Utf8Checker comprobador;
  char trozo[1 << 16];
  while (entrada.read(trozo, sizeof trozo) || entrada.gcount() > 0)
    comprobador.Add(std::string_view(trozo, static_cast<size_t>(entrada.gcount())));
  entrada.clear();
  entrada.seekg(0);
  return comprobador.Valid() && !comprobador.AsciiOnly();
}

// Every "..." from desde on becomes one blank.
void QuitarContinuaciones(std::string& valor, size_t desde) {
  std::string cola;
  for (size_t i = desde; i < valor.size();) {
    if (valor.compare(i, 3, "...") == 0) {
      cola += ' ';
      i += 3;
    } else {
      cola += valor[i++];
    }
  }
  valor.resize(desde);
  valor += cola;
}

// Far beyond any list a person writes (32,768 rows of five digits), and small
// enough that a hostile file cannot make the reader hold gigabytes.
constexpr size_t LONGITUD_MAXIMA_LISTA = size_t{1} << 20;

static_assert(LONGITUD_MAXIMA_FICHERO >= 2 * LONGITUD_MAXIMA_LISTA, "both lists at their longest fit in a file");

// A legal list may name a row more than once in other words ("1", "01",
// "1x" are three items and one row), so it may hold more items than the
// table has rows; it never needs this many, and a hostile one stays cheap.
int32_t MaximoItems(const TFunLogicaCan& f) { return std::max(16 * f.NumFilas(), int32_t{1024}); }

// Items of a value split at blanks and commas, counted without building them.
int32_t ContarItems(const std::string& valor) {
  int32_t n = 0;
  bool dentro = false;
  for (char c : valor) {
    const bool separador = c == ' ' || c == ',';
    if (!separador && !dentro) ++n;
    dentro = !separador;
  }
  return n;
}

// Finds the keyword's line and splits its value, continuation lines joined.
// Returns 1, faltaClave at the end of the file before the keyword, or
// listaMala for a value cut by the end of the file, with a repeated item,
// with more items than maxItems, or with a NUL (which would hide the rest
// of its line).
int LeerLista(LectorLineas& lector, const char* clave, int faltaClave, int listaMala, int32_t maxItems,
              TLista<TqzString>& items) {
  const TqzString buscada(clave);
  TqzString linea;
  do {
    if (!lector.Leer(linea)) return faltaClave;
  } while (linea.Longitud() < 4 || !(linea.Token(1, "=").CompactarEspacios() == buscada));
  if (lector.ConNulo()) return listaMala;

  std::string valor = linea.Token(2, "=").CompactarEspacios().Cadena();
  // No "..." survives a replacement, so only the last two characters can
  // start one together with the appended line.
  size_t desde = 0;
  for (size_t punto; (punto = valor.find("...", desde)) != std::string::npos;) {
    QuitarContinuaciones(valor, punto);
    if (!lector.Leer(linea) || lector.ConNulo()) return listaMala;
    desde = valor.size() < 2 ? 0 : valor.size() - 2;
    valor += linea.Cadena();
    if (valor.size() > LONGITUD_MAXIMA_LISTA) return listaMala;
  }
  if (ContarItems(valor) > maxItems) return listaMala;
  return SepararLista(valor.c_str(), " ,", items, true) == 1 ? 1 : listaMala;
}

// A list of rows, the minterms or the don't cares of f; an item that is no
// row of the table makes the list bad.
int LeerNumeros(LectorLineas& lector, const char* clave, int faltaClave, int listaMala, TFunLogicaCan& f,
                bool minterminos) {
  TLista<TqzString> items;
  const int resultado = LeerLista(lector, clave, faltaClave, listaMala, MaximoItems(f), items);
  if (resultado != 1) return resultado;
  // Room for every item at once: the list would otherwise grow ten slots at
  // a time.
  TLista<int>& filas = minterminos ? f.Minterminos : f.Indiferencias;
  const auto agregar = minterminos ? &TFunLogicaCan::AgregarMinterm : &TFunLogicaCan::AgregarIndiferencia;
  const int32_t libres = filas.Capacidad - filas.NumElementos;
  if (items.NumElementos > libres) filas.CambiarCapacidad(items.NumElementos - libres);
  try {
    for (int32_t i = 1; i <= items.NumElementos; ++i) (f.*agregar)(items(i).ToInt());
  } catch (...) {
    return listaMala;
  }
  return 1;
}

}  // namespace

int EscribirFuncion(const char* fichero, const TFunLogicaCan& f, int* error) {
  const std::string texto = TextoFichero(f);
  if (!fichero) return -1;
  FileReplacement reemplazo;
  int resultado = 1;
  if (!reemplazo.Begin(fichero)) {
    resultado = -1;
  } else {
    reemplazo.Write(texto);
    if (!reemplazo.Commit(FileSync::FILE_AND_FOLDER)) resultado = -2;
  }
  if (error) *error = reemplazo.Error();
  return resultado;
}

int LeerFuncion(const char* fichero, TFunLogicaCan& f) {
  if (!fichero) return -1;
  RegularFileStream entrada(fichero);
  if (!entrada) return -1;
  if (FileExceeds(entrada, LONGITUD_MAXIMA_FICHERO)) return -10;
  LectorLineas lector(entrada, EsUtf8(entrada));

  const TqzString claveNombre(NOMBRE_FUNCION);
  TqzString linea;
  do {
    if (!lector.Leer(linea)) return -2;
  } while (linea.Longitud() < 3 || !(linea.Token(1, " ") == claveNombre));
  const TqzString nombre = linea.Token(2, "=");
  if (nombre.EsNulo()) return -3;
  f.Nombre = nombre.CompactarEspacios();

  TLista<TqzString> items;
  int resultado = LeerLista(lector, "ListaVariables", -4, -5, TFunLogicaCan::MAX_VARIABLES, items);
  if (resultado != 1) return resultado;
  if (items.NumElementos == 0 || items.NumElementos > TFunLogicaCan::MAX_VARIABLES) return -5;
  f.CambiarNumVar(items.NumElementos);
  for (int32_t i = 1; i <= items.NumElementos; ++i) f.CambiarNombreVar(items(i), i);

  // An empty list is accepted: a function without minterms is saved so.
  resultado = LeerNumeros(lector, "ListaMinterminos", -6, -7, f, true);
  if (resultado != 1) return resultado;
  return LeerNumeros(lector, "ListaIndiferencias", -8, -9, f, false);
}

TqzString TextoErrorLectura(int codigo) {
  switch (codigo) {
    case -1: return "El fichero no se puede abrir para lectura.";
    case -2: return "Falta cabecera \"NombreFunci\xF3n\" en fichero.";
    case -3: return "Falta el nombre de funci\xF3n en el fichero.";
    case -4: return "Falta cabecera \"ListaVariables\" en la definici\xF3n de funci\xF3n.";
    case -5: return "Lista de variables no v\xE1lida.";
    case -6: return "Falta cabecera \"ListaMinterminos\" en la definici\xF3n de funci\xF3n.";
    case -7: return "La lista de mint\xE9rminos no es correcta.";
    case -8: return "Falta cabecera \"ListaIndiferencias\" en la definici\xF3n de funci\xF3n.";
    case -9: return "La lista de indiferencias no es correcta.";
    case -10: return "El fichero es demasiado grande para ser una descripci\xF3n de funci\xF3n.";
    default:
      return "El c\xF3"
             "digo de error no se reconoce.";
  }
}

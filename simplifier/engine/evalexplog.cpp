#include "simplifier/engine/evalexplog.h"

#include "platform/filewrite/file_replacement.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// A tree is as deep as its expression has operators, so no walk below
// recurses: each keeps its own stack, and a long expression cannot exhaust
// the host's.

namespace {

struct Pendiente {
  TNodo* nodo;
  TqzString texto;
};

// '~', '*' or '+' for an operator node (its text is exactly that
// character); '\0' for a leaf.
char Operador(const TNodo& nodo) {
  const char* const texto = nodo.Texto.Cadena();
  const bool unCaracter = texto[0] != '\0' && texto[1] == '\0';
  return unCaracter && (texto[0] == '~' || texto[0] == '*' || texto[0] == '+') ? texto[0] : '\0';
}

// Visits node, left subtree, right subtree; a visit that returns false skips
// the node's children.
template <typename Nodo, typename Visita>
void Preorden(Nodo& raiz, int profundidad, Visita visita) {
  std::vector<std::pair<Nodo*, int>> pila{{&raiz, profundidad}};
  while (!pila.empty()) {
    const auto [nodo, nivel] = pila.back();
    pila.pop_back();
    if (!visita(*nodo, nivel)) continue;
    if (nodo->Derecho) pila.emplace_back(nodo->Derecho.get(), nivel + 1);
    if (nodo->Izquierdo) pila.emplace_back(nodo->Izquierdo.get(), nivel + 1);
  }
}

// Sets the node up for one operator and queues its operands, the left one
// to be parsed first.
void Preparar(TNodo& nodo, const TqzString& operador, TqzString izquierda, TqzString derecha,
              std::vector<Pendiente>& pendientes) {
  if (operador.Longitud() == 0) {
    if (derecha.Longitud() != 0)
      throw "TNodo::ConstruyeParse() -> Expresi\xF3n derecha deber\xED" "a ser vacia.";
    nodo.Texto = std::move(izquierda);
    return;
  }
  const bool negacion = std::string_view(operador.Cadena()) == "~";
  if (negacion && derecha.Longitud() != 0)
    throw TExcStd(1004,
                  "TNodo::ConstruyeParse() -> Expresi\xF3n derecha deber\xED"
                  "a ser vacia.");
  nodo.Texto = operador;
  nodo.Izquierdo = std::make_unique<TNodo>(izquierda);
  if (negacion) {
    pendientes.push_back({nodo.Izquierdo.get(), std::move(izquierda)});
    return;
  }
  nodo.Derecho = std::make_unique<TNodo>(derecha);
  pendientes.push_back({nodo.Derecho.get(), std::move(derecha)});
  pendientes.push_back({nodo.Izquierdo.get(), std::move(izquierda)});
}

// "+" binds loosest and "*" next, and the first one found at the top level
// splits the text, so both group to the right.
void Analizar(Pendiente& actual, std::vector<Pendiente>& pendientes) {
  const TqzString& t = actual.texto;
  const char* const s = t.Cadena();
  const int32_t longitud = t.Longitud();
  char operador = '\0';
  int32_t posicion = 0;
  for (int32_t i = 1; i < longitud; ++i) {
    const char c = s[i - 1];
    if (c == '+' && operador != '+') {
      operador = '+';
      posicion = i;
    } else if (c == '*' && operador == '\0') {
      operador = '*';
      posicion = i;
    } else if (c == '(') {
      int32_t nivel = 1;
      int32_t j = i + 1;
      for (; j <= longitud; ++j) {
        if (s[j - 1] == '(') ++nivel;
        else if (s[j - 1] == ')' && --nivel == 0) break;
      }
      if (j > longitud) throw TExcStd(1003, "TNodo::ConstruyeParse() -> Par\xE9ntesis no balanceados.");
      i = j;
    }
  }
  if (posicion > 0) {
    const char texto[] = {operador, '\0'};
    Preparar(*actual.nodo, texto, t.SubString(1, posicion - 1), t.SubString(posicion + 1, longitud - posicion),
             pendientes);
  } else if (t[1] == '~') {
    Preparar(*actual.nodo, "~", t.SubString(2, longitud - 1), "", pendientes);
  } else if (t[1] == '(' && t[longitud] == ')') {
    pendientes.push_back({actual.nodo, t.SubString(2, longitud - 2)});
  } else {
    actual.nodo->Texto = std::move(actual.texto);
  }
}

void Completar(std::vector<Pendiente>& pendientes) {
  while (!pendientes.empty()) {
    Pendiente actual = std::move(pendientes.back());
    pendientes.pop_back();
    Analizar(actual, pendientes);
  }
}

void ComprobarOperandos(const TNodo& nodo, char operador) {
  if (operador == '~') {
    if (nodo.Derecho) throw TExcStd(1000, "TNodo::Evalua() -> Operador unario con dos operandos.");
    if (!nodo.Izquierdo) throw TExcStd(1000, "TNodo::Evalua() -> Operador unario sin operando.");
    return;
  }
  const bool y = operador == '*';
  if (!nodo.Izquierdo)
    throw TExcStd(1000, y ? "TNodo::Evalua() -> Operador binario AND no tiene operando izquierdo."
                          : "TNodo::Evalua() -> Operador binario OR no tiene operando izquierdo.");
  if (!nodo.Derecho)
    throw TExcStd(1000, y ? "TNodo::Evalua() -> Operador binario AND no tiene operando derecho."
                          : "TNodo::Evalua() -> Operador binario OR no tiene operando derecho.");
}

// The nodes that take a variable's value: those named like it, though not
// below one that already is.
std::vector<TNodo*> NodosDeNombre(TNodo& raiz, const TqzString& nombre) {
  std::vector<TNodo*> nodos;
  Preorden(raiz, 0, [&](TNodo& nodo, int) {
    if (!(nodo.Texto == nombre)) return true;
    nodos.push_back(&nodo);
    return false;
  });
  return nodos;
}

bool ValorHoja(const TNodo& hoja) {
  if (hoja.Valor == 0 || hoja.Valor == 1) return hoja.Valor == 1;
  const std::string mensaje =
      std::string("TNodo::Evalua() -> Operador sin valor asignado. (") + hoja.Texto.Cadena() + ")";
  throw TExcStd(1001, mensaje.c_str());
}

// Passes whole lines to the file until the next one would take it past
// the limit; from then on it refuses everything, so the stream fails and
// the dump stops.
class TTrazaLimitada : public std::streambuf {
 public:
  TTrazaLimitada(std::ostream& destino, size_t limite) : destino_(destino), limite_(limite) {}
  bool Cortada() const { return cortada_; }

 protected:
  int_type overflow(int_type c) override {
    if (cortada_ || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    linea_ += traits_type::to_char_type(c);
    if (linea_.size() > limite_ - escritos_) return Cortar();
    if (linea_.back() == '\n') {
      destino_.write(linea_.data(), static_cast<std::streamsize>(linea_.size()));
      escritos_ += linea_.size();
      linea_.clear();
    }
    return c;
  }

 private:
  int_type Cortar() {
    cortada_ = true;
    linea_.clear();
    return traits_type::eof();
  }

  std::ostream& destino_;
  size_t limite_;
  size_t escritos_ = 0;
  std::string linea_;
  bool cortada_ = false;
};

}  // namespace

TNodo::TNodo(const TqzString& texto) : Texto(texto) {}

TNodo::~TNodo() {
  if (Izquierdo || Derecho) BorrarSubarboles();
}

void TNodo::BorrarSubarboles() {
  std::vector<std::unique_ptr<TNodo>> sueltos;
  sueltos.push_back(std::move(Izquierdo));
  sueltos.push_back(std::move(Derecho));
  while (!sueltos.empty()) {
    // Children are detached first, so each node dies without a subtree.
    std::unique_ptr<TNodo> nodo = std::move(sueltos.back());
    sueltos.pop_back();
    if (!nodo) continue;
    sueltos.push_back(std::move(nodo->Izquierdo));
    sueltos.push_back(std::move(nodo->Derecho));
  }
}

int TNodo::ConstruyeParse(const TqzString& texto) {
  std::vector<Pendiente> pendientes{{this, texto}};
  Completar(pendientes);
  return 1;
}

int TNodo::ConstruyeNodo(const TqzString& operador, const TqzString& izquierda, const TqzString& derecha) {
  std::vector<Pendiente> pendientes;
  Preparar(*this, operador, izquierda, derecha, pendientes);
  Completar(pendientes);
  return 1;
}

void TNodo::AsignarVariable(const TqzString& nombre, bool valor) {
  for (TNodo* nodo : NodosDeNombre(*this, nombre)) nodo->Valor = valor ? 1 : 0;
}

bool TNodo::Evalua() const {
  // fase 0: not started; 1: left operand known; 2: right operand known.
  std::vector<std::pair<const TNodo*, int>> pila{{this, 0}};
  bool valor = false;
  while (!pila.empty()) {
    const TNodo* nodo = pila.back().first;
    int& fase = pila.back().second;
    const char operador = Operador(*nodo);
    if (fase == 0 && operador == '\0') {
      valor = ValorHoja(*nodo);
      pila.pop_back();
    } else if (fase == 0) {
      ComprobarOperandos(*nodo, operador);
      fase = 1;
      pila.emplace_back(nodo->Izquierdo.get(), 0);
    } else if (operador == '~') {
      valor = !valor;
      pila.pop_back();
    } else if (fase == 1 && valor == (operador == '*')) {
      // The left operand does not decide: AND after true, OR after false.
      fase = 2;
      pila.emplace_back(nodo->Derecho.get(), 0);
    } else {
      pila.pop_back();
    }
  }
  return valor;
}

void TNodo::Volcar(std::ostream& salida, int profundidad) const {
  Preorden(*this, profundidad + 1, [&](const TNodo& nodo, int nivel) {
    if (!salida) return false;  // a failed stream takes nothing more: skip the subtree
    salida << std::string(static_cast<size_t>(nivel), ' ') << nodo.Texto.Cadena() << '\n';
    return true;
  });
}

TParseExpLog::TParseExpLog(const TqzString& textoRaiz, const TLista<TqzString>& variables)
    : Raiz(textoRaiz), Variables(variables) {}

int TParseExpLog::ConstruyeParse(const TqzString& texto) { return Raiz.ConstruyeParse(texto); }

int MinterminosDesdeExpresion(const char* nombre, const char* variables, const char* expresion,
                              const char* delimitadores, TFunLogicaCan& f) {
  f.Vaciar();
  f.Nombre = TqzString(nombre);
  try {
    TLista<TqzString> nombres;
    SepararLista(variables, delimitadores, nombres, false);
    const int32_t n = nombres.NumElementos;
    if (n == 0 || n > TFunLogicaCan::MAX_VARIABLES) return -1;
    f.CambiarNumVar(n);
    for (int32_t j = 1; j <= n; ++j) f.CambiarNombreVar(nombres(j), j);

    TParseExpLog parse(f.Nombre, nombres);
    if (parse.ConstruyeParse(TqzString(expresion).QuitarCaracteres(" \n\t")) != 1) return -1;
    // A trace for the user; a folder that cannot take it costs nothing else.
    // A long expression's tree is deep, and its dump grows with the square of
    // its length, so the dump stops at a bound and says so. It is made again
    // at will, so it is not synced.
    std::ostringstream traza;
    {
      TTrazaLimitada limitada(traza, LIMITE_SALIDA_PARSE);
      std::ostream salida(&limitada);
      parse.Raiz.Volcar(salida, 0);
      if (limitada.Cortada()) traza << TEXTO_SALIDA_CORTADA << '\n';
    }
    ReplaceFileContents("SalidaParse.txt", traza.str(), FileSync::NONE);

    // Up to 2^15 rows: each variable's nodes are found once, and the rows,
    // rising and distinct, need no duplicate test.
    std::vector<std::vector<TNodo*>> nodos;
    for (int32_t j = 1; j <= n; ++j) nodos.push_back(NodosDeNombre(parse.Raiz, nombres(j)));
    for (int32_t fila = 0; fila < f.NumFilas(); ++fila) {
      for (int32_t j = 1; j <= n; ++j)
        for (TNodo* nodo : nodos[static_cast<size_t>(j - 1)]) nodo->Valor = (fila >> (n - j)) & 1;
      if (parse.Raiz.Evalua()) f.Minterminos.Agregar(fila);
    }
    return 1;
  } catch (TExcStd& excepcion) {
    excepcion.Anadir("[MinterminosDesdeExpresion]");
    throw;
  } catch (const char*) {
    throw;
  } catch (...) {
    return -1;
  }
}

int SepararLista(const char* texto, const char* delimitadores, TLista<TqzString>& lista, bool comprobar) {
  lista.Vaciar();
  const std::string_view s = texto ? texto : "";
  const std::string_view conjunto = delimitadores ? delimitadores : "";
  // Growing ten slots at a time would copy a long list over and over.
  int32_t cuenta = 0;
  for (size_t inicio = s.find_first_not_of(conjunto); inicio != std::string_view::npos; ++cuenta)
    inicio = s.find_first_not_of(conjunto, std::min(s.find_first_of(conjunto, inicio), s.size()));
  if (cuenta > lista.Capacidad) lista.CambiarCapacidad(cuenta - lista.Capacidad);
  for (size_t inicio = s.find_first_not_of(conjunto); inicio != std::string_view::npos;) {
    const size_t fin = std::min(s.find_first_of(conjunto, inicio), s.size());
    lista.Agregar(TqzString(std::string(s.substr(inicio, fin - inicio)).c_str()));
    inicio = s.find_first_not_of(conjunto, fin);
  }
  if (!comprobar) return 1;
  std::unordered_set<std::string_view> vistos;
  for (int32_t i = 1; i <= lista.NumElementos; ++i)
    if (!vistos.insert(lista(i).Cadena()).second) return 0;
  return 1;
}

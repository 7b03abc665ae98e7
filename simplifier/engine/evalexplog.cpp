#include "simplifier/engine/evalexplog.h"

#include "platform/filewrite/file_replacement.h"
#include "simplifier/engine/filasexpresion.h"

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

// What the split of any part of the text needs, found once for the whole
// text, so that no part is copied or scanned again. With P(x) the
// parentheses opened minus those closed before position x (0-based), a scan
// of a part from b stays outside parentheses exactly at the positions x
// where P(x) is the least of P(b..x); each such position leads to the next
// one, the first y > x with P(y) <= P(x).
class TIndiceTexto {
 public:
  explicit TIndiceTexto(std::string_view texto)
      : longitud_(static_cast<int32_t>(texto.size())),
        hojas_(longitud_ + 1),
        minimos_(2 * static_cast<size_t>(hojas_)),
        primerMas_(texto.size()),
        primerPor_(texto.size()) {
    int32_t balance = 0;
    for (int32_t x = 0; x <= longitud_; ++x) {
      minimos_[static_cast<size_t>(hojas_ + x)] = balance;
      if (x < longitud_) balance += texto[x] == '(' ? 1 : texto[x] == ')' ? -1 : 0;
    }
    for (int32_t i = hojas_ - 1; i > 0; --i)
      minimos_[static_cast<size_t>(i)] =
          std::min(minimos_[2 * static_cast<size_t>(i)], minimos_[2 * static_cast<size_t>(i) + 1]);
    // From the right: the positions still waiting for a lower or equal P,
    // nearest on top.
    std::vector<int32_t> pila{longitud_};
    for (int32_t x = longitud_ - 1; x >= 0; --x) {
      while (!pila.empty() && P(pila.back()) > P(x)) pila.pop_back();
      const int32_t siguiente = pila.empty() ? longitud_ : pila.back();
      const bool fuera = siguiente < longitud_;
      primerMas_[x] = texto[x] == '+' ? x : fuera ? primerMas_[siguiente] : NINGUNO;
      primerPor_[x] = texto[x] == '*' ? x : fuera ? primerPor_[siguiente] : NINGUNO;
      pila.push_back(x);
    }
  }

  // Whether the scan of the part [b, e), which looks at b .. e - 2, meets a
  // "(" whose ")" is not in the part: the least P there is below P at the
  // part's last two bounds.
  bool ParentesisSinCerrar(int32_t b, int32_t e) const {
    return e - b >= 2 && Minimo(b, e - 2) < std::min(P(e - 1), P(e));
  }

  // The position of the operator that splits the part [b, e): the first "+"
  // outside parentheses, else the first "*", among b .. e - 2; -1 for none.
  int32_t Division(int32_t b, int32_t e) const {
    if (e - b < 2) return -1;
    if (primerMas_[b] <= e - 2) return primerMas_[b];
    if (primerPor_[b] <= e - 2) return primerPor_[b];
    return -1;
  }

 private:
  static constexpr int32_t NINGUNO = INT32_MAX;

  int32_t P(int32_t x) const { return minimos_[static_cast<size_t>(hojas_ + x)]; }

  // The least P over b .. u, both included.
  int32_t Minimo(int32_t b, int32_t u) const {
    int32_t menor = INT32_MAX;
    for (size_t i = static_cast<size_t>(hojas_ + b), j = static_cast<size_t>(hojas_ + u) + 1; i < j; i /= 2, j /= 2) {
      if (i & 1) menor = std::min(menor, minimos_[i++]);
      if (j & 1) menor = std::min(menor, minimos_[--j]);
    }
    return menor;
  }

  int32_t longitud_;
  int32_t hojas_;
  std::vector<int32_t> minimos_;                // a tree of minima over P, its leaves from hojas_ on
  std::vector<int32_t> primerMas_, primerPor_;  // first "+" / "*" outside parentheses from x on
};

struct Parte {
  TNodo* nodo;
  int32_t inicio, fin;
};

TqzString Trozo(std::string_view texto) {
  TqzString trozo;
  trozo.Datos = std::make_unique<char[]>(texto.size() + 1);
  std::copy(texto.begin(), texto.end(), trozo.Datos.get());
  trozo.Datos[texto.size()] = '\0';
  return trozo;
}

// "+" binds loosest and "*" next, and the first one found outside
// parentheses splits the part, so both group to the right. Parts are
// parsed left before right, so the first fault in that order is thrown.
void ConstruirArbol(TNodo& raiz, const TqzString& texto) {
  const std::string_view s(texto.Cadena(), static_cast<size_t>(texto.Longitud()));
  const TIndiceTexto indice(s);
  std::vector<Parte> pendientes{{&raiz, 0, static_cast<int32_t>(s.size())}};
  while (!pendientes.empty()) {
    const Parte parte = pendientes.back();
    pendientes.pop_back();
    TNodo& nodo = *parte.nodo;
    const int32_t b = parte.inicio, e = parte.fin;
    if (indice.ParentesisSinCerrar(b, e))
      throw TExcStd(1003, "TNodo::ConstruyeParse() -> Par\xE9ntesis no balanceados.");
    if (const int32_t division = indice.Division(b, e); division >= 0) {
      nodo.Texto = s[static_cast<size_t>(division)] == '+' ? "+" : "*";
      nodo.Izquierdo = std::make_unique<TNodo>(TqzString());
      nodo.Derecho = std::make_unique<TNodo>(TqzString());
      pendientes.push_back({nodo.Derecho.get(), division + 1, e});
      pendientes.push_back({nodo.Izquierdo.get(), b, division});
    } else if (b == e) {
      static_cast<void>(TqzString()[1]);  // an empty part fails as reading its first character does
    } else if (s[static_cast<size_t>(b)] == '~') {
      // A lone "~" fails as taking its operand from the second character does.
      if (e - b == 1) static_cast<void>(TqzString("~").SubString(2, 0));
      nodo.Texto = "~";
      nodo.Izquierdo = std::make_unique<TNodo>(TqzString());
      pendientes.push_back({nodo.Izquierdo.get(), b + 1, e});
    } else if (s[static_cast<size_t>(b)] == '(' && s[static_cast<size_t>(e - 1)] == ')') {
      pendientes.push_back({&nodo, b + 1, e - 1});
    } else {
      nodo.Texto = Trozo(s.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
    }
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
  ConstruirArbol(*this, texto);
  return 1;
}

int TNodo::ConstruyeNodo(const TqzString& operador, const TqzString& izquierda, const TqzString& derecha) {
  if (operador.Longitud() == 0) {
    if (derecha.Longitud() != 0)
      throw "TNodo::ConstruyeParse() -> Expresi\xF3n derecha deber\xED" "a ser vacia.";
    Texto = izquierda;
    return 1;
  }
  const bool negacion = std::string_view(operador.Cadena()) == "~";
  if (negacion && derecha.Longitud() != 0)
    throw TExcStd(1004,
                  "TNodo::ConstruyeParse() -> Expresi\xF3n derecha deber\xED"
                  "a ser vacia.");
  Texto = operador;
  Izquierdo = std::make_unique<TNodo>(izquierda);
  if (!negacion) Derecho = std::make_unique<TNodo>(derecha);
  Izquierdo->ConstruyeParse(izquierda);
  if (Derecho) Derecho->ConstruyeParse(derecha);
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
                              const char* delimitadores, TFunLogicaCan& f, int* errorTraza) {
  if (errorTraza) *errorTraza = 0;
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
    // A trace for the user; a folder that cannot take it costs nothing else,
    // and the caller says so.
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
    ReplaceFileContents("SalidaParse.txt", traza.str(), FileSync::NONE, errorTraza);

    // The rows come rising and distinct, so they need no duplicate test.
    FilasVerdaderas(parse.Raiz, nombres, f.Minterminos);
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

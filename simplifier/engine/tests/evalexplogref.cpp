/*
 * Turns a logic expression into a tree of TNodo and evaluates that tree for each row of the truth
 * table to collect the minterms. The parse keeps a stack of texts still to be split, each tied to
 * the node it will fill; a step splits a text at its weakest operator, drops a pair of parentheses
 * or leaves the text in the node. MinterminosReferencia sizes and names the variables of f before
 * it parses, then looks up the nodes of each name and writes their values ahead of every
 * evaluation.
 */
#include "simplifier/engine/tests/evalexplogref.h"

#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// nodo is borrowed: the node belongs to its parent's unique_ptr or to the caller, so it stays put
// when the vector of pending work reallocates.
struct Pendiente {
  TNodo* nodo;
  TqzString texto;
};

void Preparar(TNodo& nodo, const TqzString& operador, TqzString izquierda, TqzString derecha,
              std::vector<Pendiente>& pendientes) {
  const bool negacion = std::string_view(operador.Cadena()) == "~";
  nodo.Texto = operador;
  nodo.Izquierdo = std::make_unique<TNodo>(izquierda);
  if (negacion) {
    pendientes.push_back({nodo.Izquierdo.get(), std::move(izquierda)});
    return;
  }
  nodo.Derecho = std::make_unique<TNodo>(derecha);
  pendientes.push_back({nodo.Derecho.get(), std::move(derecha)});
  // Pushed last so that it is popped first: the whole left side is parsed before the right one.
  pendientes.push_back({nodo.Izquierdo.get(), std::move(izquierda)});
}

void Analizar(Pendiente& actual, std::vector<Pendiente>& pendientes) {
  const TqzString& t = actual.texto;
  const char* const s = t.Cadena();
  const int32_t longitud = t.Longitud();
  char operador = '\0';
  int32_t posicion = 0;
  for (int32_t i = 1; i < longitud; ++i) {
    const char c = s[i - 1];
    // The first '+' outside parentheses wins even over an earlier '*', so '*' binds tighter:
    // "A*B+C" splits at position 4 into "A*B" and "C". "A+B+C" splits into "A" and "B+C".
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
    // The same node goes back with the inner text, so parentheses leave no node of their own.
    pendientes.push_back({actual.nodo, t.SubString(2, longitud - 2)});
  } else {
    actual.nodo->Texto = std::move(actual.texto);
  }
}

// The nodes that TNodo::AsignarVariable reaches with the name.
std::vector<TNodo*> NodosDeNombre(TNodo& raiz, const TqzString& nombre) {
  std::vector<TNodo*> nodos;
  for (std::vector<TNodo*> pila{&raiz}; !pila.empty();) {
    TNodo* nodo = pila.back();
    pila.pop_back();
    if (nodo->Texto == nombre) {
      nodos.push_back(nodo);
      continue;
    }
    if (nodo->Derecho) pila.push_back(nodo->Derecho.get());
    if (nodo->Izquierdo) pila.push_back(nodo->Izquierdo.get());
  }
  return nodos;
}

}  // namespace

int ConstruyeParseReferencia(TNodo& nodo, const TqzString& texto) {
  std::vector<Pendiente> pendientes{{&nodo, texto}};
  while (!pendientes.empty()) {
    // Moved out before the pop, since Analizar pushes onto this same vector and a reference into
    // it could dangle.
    Pendiente actual = std::move(pendientes.back());
    pendientes.pop_back();
    Analizar(actual, pendientes);
  }
  return 1;
}

int MinterminosReferencia(const char* nombre, const char* variables, const char* expresion, const char* delimitadores,
                          TFunLogicaCan& f, std::string* traza) {
  if (traza) traza->clear();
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
    ConstruyeParseReferencia(parse.Raiz, TqzString(expresion).QuitarCaracteres(" \n\t"));
    if (traza) {
      std::ostringstream salida;
      parse.Raiz.Volcar(salida, 0);
      *traza = salida.str();
    }

    // Each row assigns every name, in order, to the nodes that
    // TNodo::AsignarVariable would reach, found once.
    std::vector<std::vector<TNodo*>> nodos;
    for (int32_t j = 1; j <= n; ++j) nodos.push_back(NodosDeNombre(parse.Raiz, nombres(j)));
    for (int32_t fila = 0; fila < f.NumFilas(); ++fila) {
      // The first name takes the highest bit: with three names, row 5 gives 1, 0, 1. A name listed
      // twice keeps the bit of its last place.
      for (int32_t j = 1; j <= n; ++j)
        for (TNodo* nodo : nodos[static_cast<size_t>(j - 1)]) nodo->Valor = (fila >> (n - j)) & 1;
      if (parse.Raiz.Evalua()) f.AgregarMinterm(fila);
    }
    return 1;
  } catch (TExcStd& excepcion) {
    excepcion.Anadir("[MinterminosDesdeExpresion]");
    throw;
  } catch (const char*) {
    // Without this handler the catch-all below would turn a thrown text into -1.
    throw;
  } catch (...) {
    return -1;
  }
}

// Logic expressions over named variables ("~A*B+C"): a tree of operators and
// names, evaluated on every row of a truth table. Also the list splitter that
// the function file reader and the forms share.
#pragma once

#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/quinemcclases.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

// An operator ("~", "*", "+") or a variable name. "~" keeps its operand on the left.
class TNodo {
 public:
  explicit TNodo(const TqzString& texto);
  TNodo(const TNodo&) = delete;
  TNodo& operator=(const TNodo&) = delete;
  ~TNodo();

  void BorrarSubarboles();
  // Both return 1 or throw: TExcStd for a malformed text, a plain text for
  // ConstruyeNodo without operator but with a right part.
  int ConstruyeParse(const TqzString& texto);
  int ConstruyeNodo(const TqzString& operador, const TqzString& izquierda, const TqzString& derecha);
  void AsignarVariable(const TqzString& nombre, bool valor);
  bool Evalua() const;
  // One line per node, indented by its depth; the node itself is at depth + 1.
  void Volcar(std::ostream& salida, int profundidad) const;

  int32_t Valor = -1;
  TqzString Texto;
  std::unique_ptr<TNodo> Izquierdo;
  std::unique_ptr<TNodo> Derecho;
};

class TParseExpLog {
 public:
  TParseExpLog(const TqzString& textoRaiz, const TLista<TqzString>& variables);

  int ConstruyeParse(const TqzString& texto);

  TNodo Raiz;
  TLista<TqzString> Variables;
};

// The trace of a parsed tree stops before this many bytes, with the line
// below as its last.
inline constexpr size_t LIMITE_SALIDA_PARSE = size_t{4} << 20;
inline constexpr const char* TEXTO_SALIDA_CORTADA = "[Volcado cortado: el \xE1rbol no cabe en 4 MB]";

// Fills f (emptied first) with the rows where the expression is true; the
// first name is the most significant variable. Returns 1, or -1 when there is
// no name, more than 15 names, or an unexpected failure. A TExcStd from the
// expression leaves tagged "[MinterminosDesdeExpresion]". The parsed tree is
// traced to "SalidaParse.txt" in the current directory; errorTraza, when
// given, receives why it could not be (an errno value or one of
// file_error.h's), or 0.
int MinterminosDesdeExpresion(const char* nombre, const char* variables, const char* expresion,
                              const char* delimitadores, TFunLogicaCan& f, int* errorTraza = nullptr);

// Splits the text at runs of delimiters into the list (emptied first); empty
// items never occur. With comprobar, returns 0 when two items are equal byte
// for byte; otherwise 1.
int SepararLista(const char* texto, const char* delimitadores, TLista<TqzString>& lista, bool comprobar);

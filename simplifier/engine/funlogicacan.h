// A logic function in canonical form: its rows, names and last result.
// Row numbers put variable 1 (the first name) in the most significant bit.
#pragma once

#include "simplifier/engine/impllista.h"
#include "simplifier/engine/quinemcclases.h"

#include <cstdint>
#include <vector>

// Tells in constant time whether a row list holds a row. The list stays the
// record: the lists are public, and code that empties one or appends to it
// directly is followed, the index being rebuilt when the list no longer
// looks as it was left. A copy starts empty and is built when first asked.
class TIndiceFilas {
 public:
  TIndiceFilas() = default;
  TIndiceFilas(const TIndiceFilas&) {}
  TIndiceFilas& operator=(const TIndiceFilas&) {
    vistos_ = -1;
    return *this;
  }

  bool Contiene(const TLista<int>& lista, int32_t fila, int32_t numFilas);
  // After fila was appended to the list.
  void Anotar(const TLista<int>& lista, int32_t fila);

 private:
  bool Sigue(const TLista<int>& lista, int32_t numFilas) const;
  void Reconstruir(const TLista<int>& lista, int32_t numFilas);

  std::vector<int32_t> posicion_;  // 1-based position of each row's first entry; 0 when absent
  int32_t vistos_ = -1;            // entries of the list when it was last seen
};

class TFunLogicaCan {
 public:
  // Implicant row values are 16-bit, so a function spans at most 15 variables.
  static constexpr int32_t MAX_VARIABLES = 15;
  static constexpr const char* MINTERM_FUERA_DE_RANGO =
      "TFunLogicaCan::AgregarMinterm::N\xFAmero de mint\xE9rmino fuera de rango";
  static constexpr const char* INDIFERENCIA_FUERA_DE_RANGO =
      "TFunLogicaCan::AgregarMinterm::N\xFAmero de indiferencia fuera de rango";

  explicit TFunLogicaCan(int32_t numVar);

  bool EsMinterm(int32_t fila) const;
  bool EsIndiferencia(int32_t fila) const;
  void AgregarMinterm(int32_t fila);
  void AgregarIndiferencia(int32_t fila);
  int32_t NumFilas() const;
  void CambiarNumVar(int32_t n);
  void CambiarNombreVar(const TqzString& nombre, int32_t i);
  TqzString& NombreVar(int32_t i);
  void Vaciar();

  TLista<int> Minterminos;
  TLista<int> Indiferencias;
  TLista<TqzString> Variables;
  int32_t NumVar;
  TqzString Nombre;
  TListaImp Implicantes;

 private:
  TIndiceFilas indiceMinterminos_;
  TIndiceFilas indiceIndiferencias_;
};

void TerminoATexto(const TFunLogicaCan& f, TqzString& salida, const TImplicante& implicante, bool sumaProductos);
void ExpresionATexto(const TFunLogicaCan& f, TqzString& salida, bool sumaProductos);

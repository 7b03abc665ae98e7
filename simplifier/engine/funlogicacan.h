// A logic function in canonical form: its rows, names and last result.
// Row numbers put variable 1 (the first name) in the most significant bit.
#pragma once

#include "simplifier/engine/impllista.h"
#include "simplifier/engine/quinemcclases.h"

#include <cstdint>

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
};

void TerminoATexto(const TFunLogicaCan& f, TqzString& salida, const TImplicante& implicante, bool sumaProductos);
void ExpresionATexto(const TFunLogicaCan& f, TqzString& salida, bool sumaProductos);

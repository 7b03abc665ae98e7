// Implicants (rows of '0', '1' and '-') and the owning list of implicants.
// Bit 0 is the least significant variable; texts read most significant first.
#pragma once

#include "simplifier/engine/quinemcclases.h"

#include <cstdint>
#include <memory>

class TImplicante {
 public:
  // Row values are 16-bit, so an implicant spans at most 15 variables.
  static constexpr int16_t MAX_VARIABLES = 15;

  // A negative valor gives an all-'0' target for Combinar, Consenso or assignment.
  TImplicante(int16_t numVar, int16_t valor);
  explicit TImplicante(const TqzString& texto);
  TImplicante(const TImplicante& otro);
  TImplicante& operator=(const TImplicante& otro);

  bool BitsIguales(const TImplicante& otro) const;
  bool Combinar(const TImplicante& otro, TImplicante& salida) const;
  bool Consenso(const TImplicante& otro, TImplicante& salida) const;
  int AsignarValor(int16_t valor);
  int Valor() const;
  void Texto(TqzString& salida) const;

  std::unique_ptr<char[]> Bits;
  int16_t Marca = 0;
  int16_t NumVar = 0;
};

int MinterminosCubiertos(const TImplicante& implicante, TLista<int>& salida);

class TListaImp {
 public:
  explicit TListaImp(int32_t capacidad = 100);
  TListaImp(const TListaImp& otra);
  TListaImp& operator=(const TListaImp& otra);
  ~TListaImp() = default;

  void CambiarCapacidad(int32_t delta);
  TImplicante* operator()(int32_t i) const;
  void Agregar(const TImplicante& implicante);
  void AgregarValor(int16_t numVar, int16_t valor);
  void Vaciar();
  bool Contiene(const TImplicante& implicante) const;

  std::unique_ptr<std::unique_ptr<TImplicante>[]> Elementos;
  int32_t NumElementos = 0;
  int32_t Capacidad = 0;

 private:
  void Anexar(std::unique_ptr<TImplicante> implicante);
};

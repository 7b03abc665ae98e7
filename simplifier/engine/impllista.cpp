/*
 * Stores implicants as arrays of '0', '1' and '-' indexed by bit weight, merges pairs of them and
 * expands them into rows. Bits has no terminator, so NumVar is its only length. The merging
 * methods write into an implicant supplied by the caller, and that result counts only when they
 * return true. The list owns its implicants: copying a list copies each of them, and the pointer
 * from operator() stays the list's property.
 */
#include "simplifier/engine/impllista.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::unique_ptr<char[]> BitsCopia(const char* bits, int16_t numVar) {
  auto copia = std::make_unique<char[]>(static_cast<size_t>(numVar));
  std::memcpy(copia.get(), bits, static_cast<size_t>(numVar));
  return copia;
}

}  // namespace

TImplicante::TImplicante(int16_t numVar, int16_t valor) : NumVar(numVar) {
  if (numVar < 1) throw "TImplicante - N\xFAmero de variables no v\xE1lida. M\xEDnimo 1.";
  if (numVar > MAX_VARIABLES) throw "TImplicante - N\xFAmero de variables no v\xE1lida. M\xE1ximo 15.";
  Bits = std::make_unique<char[]>(static_cast<size_t>(numVar));
  std::memset(Bits.get(), '0', static_cast<size_t>(numVar));
  if (valor >= 0) AsignarValor(valor);
}

TImplicante::TImplicante(const TqzString& texto) {
  const int32_t longitud = texto.Longitud();
  if (longitud < 1) throw "TImplicante - String no v\xE1lido. Tama\xF1o m\xEDnimo 1.";
  if (longitud > MAX_VARIABLES) throw "TImplicante - String no v\xE1lido. Tama\xF1o m\xE1ximo 15.";
  NumVar = static_cast<int16_t>(longitud);
  Bits = std::make_unique<char[]>(static_cast<size_t>(NumVar));
  // The text is stored reversed: "10-" gives Bits[0] = '-', Bits[1] = '0' and Bits[2] = '1'.
  for (int16_t i = 0; i < NumVar; ++i) Bits[i] = texto.Cadena()[longitud - 1 - i];
}

TImplicante::TImplicante(const TImplicante& otro)
    : Bits(BitsCopia(otro.Bits.get(), otro.NumVar)), Marca(otro.Marca), NumVar(otro.NumVar) {}

TImplicante& TImplicante::operator=(const TImplicante& otro) {
  if (this != &otro) {
    // The new array is complete before the old one is released, so a failed allocation leaves this
    // implicant unchanged.
    Bits = BitsCopia(otro.Bits.get(), otro.NumVar);
    Marca = otro.Marca;
    NumVar = otro.NumVar;
  }
  return *this;
}

bool TImplicante::BitsIguales(const TImplicante& otro) const {
  return NumVar == otro.NumVar && std::memcmp(Bits.get(), otro.Bits.get(), static_cast<size_t>(NumVar)) == 0;
}

// Joins two implicants that differ in exactly one position, '0' against '1': "101" and "100" give
// "10-". A '-' facing a digit is refused, as are identical implicants. On false, salida is
// untouched.
bool TImplicante::Combinar(const TImplicante& otro, TImplicante& salida) const {
  if (NumVar != otro.NumVar) return false;
  int posicion = -1;
  for (int i = 0; i < NumVar; ++i) {
    if (Bits[i] == otro.Bits[i]) continue;
    const bool opuestos = (Bits[i] == '0' && otro.Bits[i] == '1') || (Bits[i] == '1' && otro.Bits[i] == '0');
    if (!opuestos || posicion >= 0) return false;
    posicion = i;
  }
  if (posicion < 0) return false;
  salida = otro;
  salida.Bits[posicion] = '-';
  salida.Marca = 0;
  return true;
}

// Forms the consensus term: exactly one position must clash, and it becomes free while the digits
// fixed on either side are kept. "11-" and "0-1" clash in the top position and give "-11".
bool TImplicante::Consenso(const TImplicante& otro, TImplicante& salida) const {
  // salida is overwritten even when the answer is false. It must not be this implicant, whose bits
  // are still to be read.
  salida = otro;
  if (NumVar != otro.NumVar) return false;
  int cuenta = 0;
  int posicion = -1;
  for (int i = 0; i < NumVar; ++i) {
    const char a = Bits[i];
    const char b = otro.Bits[i];
    if ((a == '1' && b == '0') || (a == '0' && b == '1')) {
      ++cuenta;
      posicion = i;
    } else if ((a == '0' || a == '1') && b == '-') {
      salida.Bits[i] = a;
    }
  }
  if (cuenta != 1) return false;
  salida.Bits[posicion] = '-';
  salida.Marca = 0;
  return true;
}

int TImplicante::AsignarValor(int16_t valor) {
  if (valor < 0) return -1;
  // The width test comes first to keep the shift small. With 3 variables the largest value is 7; 8
  // returns -2 and leaves Bits as they were.
  if (NumVar > MAX_VARIABLES || valor > (1 << NumVar) - 1) return -2;
  for (int i = 0; i < NumVar; ++i) Bits[i] = ((valor >> i) & 1) ? '1' : '0';
  return 1;
}

int TImplicante::Valor() const {
  int valor = 0;
  for (int i = 0; i < NumVar; ++i) {
    // A free position stands for several rows, so there is no single value to return.
    if (Bits[i] == '-') return -1;
    if (Bits[i] == '1') valor += 1 << i;
  }
  return valor;
}

void TImplicante::Texto(TqzString& salida) const {
  std::string texto(static_cast<size_t>(NumVar), '0');
  for (int i = 0; i < NumVar; ++i) texto[NumVar - 1 - i] = Bits[i];
  salida = TqzString(texto.c_str());
}

// Same rows, in the same order, as expanding the lowest '-' first into '0'
// then '1', breadth first: the lowest free position varies slowest.
int MinterminosCubiertos(const TImplicante& implicante, TLista<int>& salida) {
  std::vector<int> libres;
  int base = 0;
  for (int i = 0; i < implicante.NumVar; ++i) {
    if (implicante.Bits[i] == '-') libres.push_back(i);
    else if (implicante.Bits[i] == '1') base |= 1 << i;
  }
  const int k = static_cast<int>(libres.size());
  for (int t = 0; t < (1 << k); ++t) {
    int fila = base;
    // The top bit of t drives the lowest free position. "1--" has base 4 and free positions 0 and
    // 1, so t = 0 .. 3 gives rows 4, 6, 5, 7.
    for (int j = 0; j < k; ++j)
      if ((t >> (k - 1 - j)) & 1) fila |= 1 << libres[j];
    salida.Agregar(fila);
  }
  // Rows are appended without emptying salida, so this counts entries that were there before too.
  return salida.NumElementos;
}

TListaImp::TListaImp(int32_t capacidad) { CambiarCapacidad(capacidad); }

TListaImp::TListaImp(const TListaImp& otra) { *this = otra; }

TListaImp& TListaImp::operator=(const TListaImp& otra) {
  return AsignarLista(*this, otra, [](const std::unique_ptr<TImplicante>& implicante) {
    return std::make_unique<TImplicante>(*implicante);
  });
}

// delta is a change in slots, not the new total; a negative one shrinks the array as long as the
// present entries still fit.
void TListaImp::CambiarCapacidad(int32_t delta) {
  if (!CambiarArreglo(Elementos, NumElementos, Capacidad, delta))
    throw "TListaImp::CambiarCapacidad::La nueva capacidad no es suficiente para almacenar el "
              "contenido actual de la lista. ";
}

TImplicante* TListaImp::operator()(int32_t i) const {
  if (i < 1 || i > NumElementos) throw "TListaImp::operator() ::\xCDndice fuera de rango.";
  return Elementos[i - 1].get();
}

// Writes without checking capacity, so callers must make room first.
void TListaImp::Anexar(std::unique_ptr<TImplicante> implicante) {
  Elementos[NumElementos] = std::move(implicante);
  ++NumElementos;
}

void TListaImp::Agregar(const TImplicante& implicante) {
  auto copia = std::make_unique<TImplicante>(implicante);
  // Doubling keeps repeated additions cheap: 100 slots become 200, and an empty array starts with
  // 1.
  if (NumElementos >= Capacidad) CambiarCapacidad(Capacidad > 0 ? Capacidad : 1);
  Anexar(std::move(copia));
}

void TListaImp::AgregarValor(int16_t numVar, int16_t valor) {
  auto nuevo = std::make_unique<TImplicante>(numVar, valor);
  if (NumElementos >= Capacidad) CambiarCapacidad(10);
  Anexar(std::move(nuevo));
}

void TListaImp::Vaciar() {
  // Destroys the implicants, so pointers taken earlier from operator() become invalid; the slots
  // stay for reuse.
  for (int32_t i = 0; i < NumElementos; ++i) Elementos[i].reset();
  NumElementos = 0;
}

// Compares width and bits in a linear scan; Marca plays no part.
bool TListaImp::Contiene(const TImplicante& implicante) const {
  for (int32_t i = 0; i < NumElementos; ++i)
    if (Elementos[i]->BitsIguales(implicante)) return true;
  return false;
}

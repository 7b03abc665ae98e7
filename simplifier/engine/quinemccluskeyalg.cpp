// The Quine-McCluskey method, stage by stage as the textbook runs it:
//  1. Write every minterm (or, for a product of sums, every zero) and every
//     don't care as a row of bits: the first list of `QuineMcCluskey`.
//  2. Combine rows that differ in one bit into a term with a '-' there, mark
//     both, and repeat on the new terms until nothing combines
//     (`TRonda::Combinar`). The textbook groups the terms by their count of
//     ones and compares neighbouring groups; here every term with d '-' has a
//     slot of its own (`TIndiceNiveles`), so a term's partners, one bit
//     flipped, are looked up instead of searched for, and a term already
//     made is one bit in a bitmap. The new list comes out in the order that
//     trying every pair would give, which the log and the displays show.
//  3. The terms never marked are the prime implicants.
//  4. The prime implicant chart: which primes cover each row
//     (`TCobertura`), kept per row rather than per prime.
//  5. Essential primes: a row covered by a single prime takes that prime.
//  6. The rows left are covered greedily, by the prime that covers most of
//     them still uncovered, the first in prime order on a tie (the textbook's
//     exact cover, Petrick's method, is exponential and not used).
#include "simplifier/engine/quinemccluskeyalg.h"
#include "simplifier/engine/quinemccluskeycomun.h"

#include <bit>
#include <cstdint>
#include <vector>

using namespace qmc;

namespace {

// An implicant as bit masks: libre holds the '-' positions, valor the '1's.
// comprimido is valor with the '-' positions squeezed out, so that all
// implicants of one mask sit in a dense block of their level's index.
struct TCompacto {
  uint16_t libre;
  uint16_t valor;
  uint16_t comprimido;
};

// Every implicant with d '-' of an n-variable function has one slot in a
// table of C(n, d) * 2^(n - d) entries: its mask's rank among the masks
// with d bits, times the block size, plus its squeezed value.
class TIndiceNiveles {
 public:
  explicit TIndiceNiveles(int numVar) : numVar_(numVar), inicio_(size_t{1} << numVar), porNivel_(numVar + 1, 0) {
    for (uint32_t mascara = 0; mascara < inicio_.size(); ++mascara) {
      const int nivel = std::popcount(mascara);
      inicio_[mascara] = porNivel_[nivel]++ << (numVar - nivel);
    }
  }

  size_t Tamano(int nivel) const { return size_t{porNivel_[nivel]} << (numVar_ - nivel); }
  size_t Posicion(const TCompacto& imp) const { return size_t{inicio_[imp.libre]} + imp.comprimido; }

 private:
  int numVar_;
  std::vector<uint32_t> inicio_;  // of each mask's block within its level
  std::vector<uint32_t> porNivel_;
};

TImplicante ImplicanteDe(const TCompacto& imp, int numVar) {
  TImplicante resultado(static_cast<int16_t>(numVar), static_cast<int16_t>(imp.valor));
  for (int i = 0; i < numVar; ++i)
    if (imp.libre & (1u << i)) resultado.Bits[i] = '-';
  return resultado;
}

TListaImp ListaDe(const std::vector<TCompacto>& lista, int numVar) {
  TListaImp resultado(static_cast<int32_t>(lista.size()));
  for (const TCompacto& imp : lista) resultado.Agregar(ImplicanteDe(imp, numVar));
  return resultado;
}

void Escribir(TBitacora& bitacora, const TSeccion& seccion, const std::vector<TCompacto>& lista, int numVar) {
  bitacora.Seccion(seccion, static_cast<int32_t>(lista.size()));
  const size_t porLinea = static_cast<size_t>(numVar) + 1;
  std::vector<char> bloque;
  bloque.reserve(porLinea * 4096);
  for (const TCompacto& imp : lista) {
    for (int i = numVar - 1; i >= 0; --i) {
      const uint32_t bit = 1u << i;
      bloque.push_back((imp.libre & bit) ? '-' : (imp.valor & bit) ? '1' : '0');
    }
    bloque.push_back('\n');
    if (bloque.size() + porLinea > bloque.capacity()) {
      bitacora.Escribir(bloque.data(), bloque.size());
      bloque.clear();
    }
  }
  bitacora.Escribir(bloque.data(), bloque.size());
}

// Calls f for every row the implicant covers.
template <typename F>
void ParaCadaFila(const TCompacto& imp, F&& f) {
  uint32_t sub = 0;
  do {
    f(imp.valor | sub);
    sub = (sub - imp.libre) & imp.libre;
  } while (sub != 0);
}

struct TPareja {
  int32_t q;
  int bit;
  int posicion;  // of the bit among the implicant's fixed positions
};

class TRonda {
 public:
  TRonda(const TIndiceNiveles& indice, int numVar) : indice_(indice), numVar_(numVar) {}

  // One round of combining: fills siguiente in the order that trying
  // every pair p < q would, and marks the implicants that combined.
  int32_t Combinar(const std::vector<TCompacto>& actual, std::vector<uint8_t>& marca, std::vector<TCompacto>& siguiente,
                   int r, TProgresoQMC* progreso) {
    const auto tamano = static_cast<int32_t>(actual.size());
    siguiente.clear();
    marca.assign(actual.size(), 0);
    if (tamano == 0) return 0;
    const int nivel = std::popcount(uint32_t{actual[0].libre});
    Indexar(actual, nivel);
    if (nivel < numVar_) presente_.assign((indice_.Tamano(nivel + 1) + 63) / 64, 0);

    int32_t combinados = 0;
    const uint32_t todos = (1u << numVar_) - 1;
    for (int32_t p = 0; p < tamano; ++p) {
      if (p + ADELANTO < tamano) Anticipar(actual[p + ADELANTO], todos);
      const TCompacto& a = actual[p];
      const size_t base = indice_.Posicion(a) - a.comprimido;
      parejas_.clear();
      int posicion = 0;
      for (uint32_t fijos = todos & ~uint32_t{a.libre}; fijos != 0; fijos &= fijos - 1, ++posicion) {
        const size_t hueco = base + (a.comprimido ^ (1u << posicion));
        const int32_t q = primero_[hueco];
        if (q > p) Insertar({q, std::countr_zero(fijos), posicion});
        if (q >= 0 && hayRepetidos_)
          for (int32_t otro = otro_[q]; otro >= 0; otro = otro_[otro])
            if (otro > p) Insertar({otro, std::countr_zero(fijos), posicion});
      }
      for (const TPareja& pareja : parejas_) {
        const uint32_t bajo = (1u << pareja.posicion) - 1;
        const TCompacto nuevo{
            static_cast<uint16_t>(a.libre | (1u << pareja.bit)),
            static_cast<uint16_t>(a.valor & ~(1u << pareja.bit)),
            static_cast<uint16_t>((a.comprimido & bajo) | ((a.comprimido >> (pareja.posicion + 1)) << pareja.posicion)),
        };
        const size_t hueco = indice_.Posicion(nuevo);
        uint64_t& palabra = presente_[hueco / 64];
        const uint64_t bit = uint64_t{1} << (hueco % 64);
        if (!(palabra & bit)) {
          palabra |= bit;
          siguiente.push_back(nuevo);
        }
        marca[p] = 1;
        marca[pareja.q] = 1;
        ++combinados;
      }
      if (progreso && numVar_ > 12 && (p + 1) % 100 == 0) ProgresoBusqueda(*progreso, p + 1, tamano, r, numVar_);
    }
    return combinados;
  }

 private:
  // The list is in no particular slot order, so the partner slots of an
  // implicant are scattered; asking for them a few implicants ahead keeps
  // the lookups from waiting on memory one by one.
  static constexpr int32_t ADELANTO = 8;

  void Anticipar(const TCompacto& a, uint32_t todos) const {
    const int32_t* base = primero_.data() + (indice_.Posicion(a) - a.comprimido);
    const int fijos = std::popcount(todos & ~uint32_t{a.libre});
    for (int posicion = 0; posicion < fijos; ++posicion) __builtin_prefetch(base + (a.comprimido ^ (1u << posicion)));
  }

  // First index of every slot, and a chain through equal implicants (a row
  // that is both a minterm and a don't care), ascending.
  void Indexar(const std::vector<TCompacto>& actual, int nivel) {
    primero_.assign(indice_.Tamano(nivel), -1);
    otro_.assign(actual.size(), -1);
    hayRepetidos_ = false;
    for (auto i = static_cast<int32_t>(actual.size()) - 1; i >= 0; --i) {
      int32_t& cabeza = primero_[indice_.Posicion(actual[i])];
      otro_[i] = cabeza;
      hayRepetidos_ = hayRepetidos_ || cabeza >= 0;
      cabeza = i;
    }
  }

  void Insertar(const TPareja& pareja) {
    auto it = parejas_.end();
    while (it != parejas_.begin() && (it - 1)->q > pareja.q) --it;
    parejas_.insert(it, pareja);
  }

  const TIndiceNiveles& indice_;
  int numVar_;
  std::vector<int32_t> primero_;
  std::vector<int32_t> otro_;
  bool hayRepetidos_ = false;       // the chains are walked only when there are any
  std::vector<uint64_t> presente_;  // one bit per slot of the next level
  std::vector<TPareja> parejas_;
};

// The rows to cover, which primes cover each, and how many uncovered terms
// each prime still holds.
class TCobertura {
 public:
  TCobertura(const std::vector<int32_t>& terminos, const std::vector<TCompacto>& primos, int numVar)
      : primos_(primos),
        veces_(size_t{1} << numVar, 0),
        cubierta_(size_t{1} << numVar, 0),
        inicio_((size_t{1} << numVar) + 1, 0),
        pendientes_(primos.size(), 0) {
    for (int32_t fila : terminos) ++veces_[fila];
    for (size_t k = 0; k < primos.size(); ++k) {
      ParaCadaFila(primos[k], [&](uint32_t fila) {
        if (veces_[fila]) {
          ++inicio_[fila + 1];
          pendientes_[k] += veces_[fila];
        }
      });
    }
    for (size_t i = 1; i < inicio_.size(); ++i) inicio_[i] += inicio_[i - 1];
    cubridores_.resize(inicio_.back());
    std::vector<uint32_t> libre(inicio_.begin(), inicio_.end() - 1);
    for (size_t k = 0; k < primos.size(); ++k)
      ParaCadaFila(primos[k], [&](uint32_t fila) {
        if (veces_[fila]) cubridores_[libre[fila]++] = static_cast<int32_t>(k);
      });
  }

  bool Cubierta(int32_t fila) const { return cubierta_[fila] != 0; }
  const int32_t* Primero(int32_t fila) const { return cubridores_.data() + inicio_[fila]; }
  const int32_t* Fin(int32_t fila) const { return cubridores_.data() + inicio_[fila + 1]; }
  int64_t Pendientes(int32_t k) const { return pendientes_[k]; }

  void Elegir(int32_t k) {
    ParaCadaFila(primos_[k], [&](uint32_t fila) {
      if (!veces_[fila] || cubierta_[fila]) return;
      cubierta_[fila] = 1;
      for (const int32_t* c = Primero(fila); c != Fin(fila); ++c) pendientes_[*c] -= veces_[fila];
    });
  }

 private:
  const std::vector<TCompacto>& primos_;
  std::vector<int32_t> veces_;
  std::vector<uint8_t> cubierta_;
  std::vector<uint32_t> inicio_;
  std::vector<int32_t> cubridores_;
  std::vector<int64_t> pendientes_;
};

}  // namespace

int QuineMcCluskey(const TFunLogicaCan& f, TListaImp& resultado, const char* fichero, bool sumaProductos,
                   TProgresoQMC* progreso, int* errorBitacora) {
  TBitacora bitacora(fichero);
  if (!bitacora.Abierta(errorBitacora)) return 0;
  resultado.Vaciar();
  ComprobarFuncion(f);
  const int numVar = static_cast<int>(f.NumVar);
  const int32_t filas = f.NumFilas();

  std::vector<int32_t> terminos;
  std::vector<TCompacto> actual;
  auto agregar = [&](int32_t fila) {
    const auto valor = static_cast<uint16_t>(fila);
    actual.push_back({0, valor, valor});
  };
  if (sumaProductos) {
    for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) terminos.push_back(f.Minterminos(i));
  } else {
    std::vector<uint8_t> definida(static_cast<size_t>(filas), 0);
    for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i) definida[f.Minterminos(i)] = 1;
    for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i) definida[f.Indiferencias(i)] = 1;
    for (int32_t fila = 0; fila < filas; ++fila)
      if (!definida[fila]) terminos.push_back(fila);
  }
  for (int32_t fila : terminos) agregar(fila);
  if (progreso) progreso->MostrarProgreso(1, TEXTO_CONVIRTIENDO);
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i) agregar(f.Indiferencias(i));
  if (progreso) progreso->MostrarProgreso(2, TEXTO_PREPARANDO);
  Escribir(bitacora, SECCION_TERMINOS, actual, numVar);

  const TIndiceNiveles indice(numVar);
  TRonda ronda(indice, numVar);
  std::vector<TCompacto> siguiente;
  std::vector<TCompacto> primos;
  std::vector<uint8_t> marca;
  int r = 0;
  int32_t combinados = 0;
  do {
    ++r;
    combinados = ronda.Combinar(actual, marca, siguiente, r, progreso);
    for (size_t i = 0; i < actual.size(); ++i)
      if (!marca[i]) primos.push_back(actual[i]);
    if (combinados > 0) actual.swap(siguiente);
    Escribir(bitacora, SECCION_ITERACION, actual, numVar);
    if (progreso) {
      progreso->MostrarIteracion(r, ListaDe(actual, numVar), TituloIteracion(r));
      progreso->MostrarProgreso(Interpolar(3, 50, 1, numVar, r), TEXTO_BUSCANDO);
    }
  } while (combinados > 0);

  Escribir(bitacora, SECCION_PRIMOS, primos, numVar);
  if (progreso) progreso->MostrarIteracion(r, ListaDe(primos, numVar), TITULO_PRIMOS);

  TCobertura cobertura(terminos, primos, numVar);
  std::vector<TCompacto> elegidos;
  auto elegir = [&](int32_t k) {
    elegidos.push_back(primos[k]);
    resultado.Agregar(ImplicanteDe(primos[k], numVar));
    cobertura.Elegir(k);
  };
  const auto numTerminos = static_cast<int32_t>(terminos.size());
  for (int32_t i = 1; i <= numTerminos; ++i) {
    const int32_t fila = terminos[i - 1];
    if (cobertura.Cubierta(fila)) continue;
    const auto cuenta = cobertura.Fin(fila) - cobertura.Primero(fila);
    if (cuenta == 0) throw TEXTO_SIN_CUBRIR;
    if (cuenta == 1) elegir(*cobertura.Primero(fila));
    if (progreso) progreso->MostrarProgreso(Interpolar(51, 75, 1, numTerminos, i), TEXTO_ESENCIALES);
  }
  Escribir(bitacora, SECCION_ESENCIALES, elegidos, numVar);
  if (progreso) progreso->MostrarIteracion(r + 1, resultado, TITULO_ESENCIALES);

  for (int32_t i = 1; i <= numTerminos; ++i) {
    const int32_t fila = terminos[i - 1];
    if (cobertura.Cubierta(fila)) continue;
    int32_t mejor = *cobertura.Primero(fila);
    for (const int32_t* k = cobertura.Primero(fila); k != cobertura.Fin(fila); ++k)
      if (cobertura.Pendientes(*k) > cobertura.Pendientes(mejor)) mejor = *k;
    elegir(mejor);
    if (progreso && i % 2 == 0) progreso->MostrarProgreso(Interpolar(76, 97, 1, numTerminos, i), TEXTO_COBERTURA);
  }
  Escribir(bitacora, SECCION_COBERTURA, elegidos, numVar);
  if (progreso) {
    progreso->MostrarIteracion(r + 2, resultado, TITULO_COBERTURA);
    progreso->MostrarProgreso(98, TEXTO_FIN);
  }
  return bitacora.Cerrar(errorBitacora);
}

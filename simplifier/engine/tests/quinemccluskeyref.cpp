/*
 * Minimises a logic function by brute force, giving the tests a simple run to compare with.
 * Control goes one way: gather the terms, merge pairs round by round until no pair merges, build
 * the coverage of each surviving prime, then take the essential primes and cover the rest
 * greedily. Each stage is logged and reported in a fixed order, since the tests compare log bytes
 * and progress calls as well as the result.
 */
#include "simplifier/engine/tests/quinemccluskeyref.h"

#include "simplifier/engine/quinemccluskeycomun.h"

using namespace qmc;

namespace {

void Seccion(TBitacora& bitacora, const TSeccion& seccion, const TListaImp& lista) {
  bitacora.Seccion(seccion, lista.NumElementos);
  TqzString texto;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) {
    lista(i)->Texto(texto);
    bitacora.Escribir(texto.Cadena(), static_cast<size_t>(texto.Longitud()));
    bitacora.Escribir("\n", 1);
  }
}

}  // namespace

int QuineMcCluskeyReferencia(const TFunLogicaCan& f, TListaImp& resultado, const char* fichero, bool sumaProductos,
                             TProgresoQMC* progreso, int* errorBitacora) {
  TBitacora bitacora(fichero);
  // Leaves before resultado is emptied, so a log that can't be opened keeps the caller's list.
  if (!bitacora.Abierta(errorBitacora)) return 0;

  const int32_t numMin = f.Minterminos.NumElementos;
  TLista<int> terminos(numMin + 1);
  TLista<int> cubierto(numMin + 1);
  TListaImp actual(numMin);
  TListaImp siguiente(numMin);
  TListaImp primos(numMin / 2);
  TLista<TLista<int>> cobertura(numMin / 3);
  resultado.Vaciar();
  ComprobarFuncion(f);
  // At most 15 variables pass the check above, so the highest row, 32767, still fits in 16 bits.
  const auto numVar = static_cast<int16_t>(f.NumVar);
  TImplicante combinado(numVar, -1);

  // Adds the row both as an implicant to merge and as a term that must be covered. Don't-cares go
  // to actual alone further down, so they can widen primes but need no cover.
  auto agregarTermino = [&](int fila) {
    actual.AgregarValor(numVar, static_cast<int16_t>(fila));
    terminos.Agregar(fila);
    cubierto.Agregar(0);
  };
  if (sumaProductos) {
    for (int32_t i = 1; i <= numMin; ++i) agregarTermino(f.Minterminos(i));
  } else {
    // A product of sums minimises the zeros: rows that are neither ones nor don't-cares.
    for (int32_t fila = 0; fila < f.NumFilas(); ++fila)
      if (!f.EsMinterm(fila) && !f.EsIndiferencia(fila)) agregarTermino(fila);
  }
  if (progreso) progreso->MostrarProgreso(1, TEXTO_CONVIRTIENDO);
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i)
    actual.AgregarValor(numVar, static_cast<int16_t>(f.Indiferencias(i)));
  if (progreso) progreso->MostrarProgreso(2, TEXTO_PREPARANDO);
  Seccion(bitacora, SECCION_TERMINOS, actual);

  int r = 0;
  int combinados = 0;
  do {
    ++r;
    combinados = 0;
    const int32_t tamano = actual.NumElementos;
    for (int32_t p = 1; p <= tamano; ++p) {
      for (int32_t q = p + 1; q <= tamano; ++q) {
        if (!actual(p)->Combinar(*actual(q), combinado)) continue;
        if (!siguiente.Contiene(combinado)) siguiente.Agregar(combinado);
        // Both are marked even when the merged term was already listed; a term that merged with
        // another isn't prime and must not reach primos.
        actual(p)->Marca = 1;
        actual(q)->Marca = 1;
        ++combinados;
      }
      if (progreso && numVar > 12 && p % 100 == 0) ProgresoBusqueda(*progreso, p, tamano, r, numVar);
    }
    for (int32_t i = 1; i <= tamano; ++i)
      if (actual(i)->Marca == 0) primos.Agregar(*actual(i));
    // When nothing merged, actual is kept, so the last round logs the previous list once more.
    if (combinados > 0) {
      actual = siguiente;
      siguiente.Vaciar();
    }
    Seccion(bitacora, SECCION_ITERACION, actual);
    if (progreso) {
      progreso->MostrarIteracion(r, actual, TituloIteracion(r));
      progreso->MostrarProgreso(Interpolar(3, 50, 1, numVar, r), TEXTO_BUSCANDO);
    }
  } while (combinados > 0);

  Seccion(bitacora, SECCION_PRIMOS, primos);
  if (progreso) progreso->MostrarIteracion(r, primos, TITULO_PRIMOS);

  TLista<int> filas;
  for (int32_t k = 1; k <= primos.NumElementos; ++k) {
    filas.Vaciar();
    MinterminosCubiertos(*primos(k), filas);
    cobertura.Agregar(filas);
  }
  const int32_t numTerminos = terminos.NumElementos;
  // Marking what the prime covers lets later turns of the two loops below skip those terms.
  auto elegir = [&](int32_t k) {
    resultado.Agregar(*primos(k));
    for (int32_t j = 1; j <= numTerminos; ++j)
      if (cobertura(k).Existe(terminos(j))) cubierto(j) = 1;
  };

  for (int32_t i = 1; i <= numTerminos; ++i) {
    if (cubierto(i)) continue;
    int32_t cuenta = 0;
    int32_t unico = 0;
    // Two primes are enough to show that neither is forced by this term, so the search stops
    // there; unico is used just when cuenta is 1.
    for (int32_t k = 1; k <= primos.NumElementos && cuenta < 2; ++k) {
      if (cobertura(k).Existe(terminos(i))) {
        ++cuenta;
        unico = k;
      }
    }
    if (cuenta == 0) throw TEXTO_SIN_CUBRIR;
    if (cuenta == 1) elegir(unico);
    if (progreso) progreso->MostrarProgreso(Interpolar(51, 75, 1, numTerminos, i), TEXTO_ESENCIALES);
  }
  Seccion(bitacora, SECCION_ESENCIALES, resultado);
  if (progreso) progreso->MostrarIteracion(r + 1, resultado, TITULO_ESENCIALES);

  for (int32_t i = 1; i <= numTerminos; ++i) {
    if (cubierto(i)) continue;
    int32_t mejor = 0;
    // Starting below zero lets the first prime that covers the term win, and the strict comparison
    // keeps the earlier prime on a tie. mejor can't stay 0, because the loop above throws for a
    // term without a prime.
    int32_t mejorCuenta = -1;
    for (int32_t k = 1; k <= primos.NumElementos; ++k) {
      if (!cobertura(k).Existe(terminos(i))) continue;
      int32_t cuenta = 0;
      for (int32_t j = 1; j <= numTerminos; ++j)
        if (!cubierto(j) && cobertura(k).Existe(terminos(j))) ++cuenta;
      if (cuenta > mejorCuenta) {
        mejor = k;
        mejorCuenta = cuenta;
      }
    }
    elegir(mejor);
    if (progreso && i % 2 == 0) progreso->MostrarProgreso(Interpolar(76, 97, 1, numTerminos, i), TEXTO_COBERTURA);
  }
  Seccion(bitacora, SECCION_COBERTURA, resultado);
  if (progreso) {
    progreso->MostrarIteracion(r + 2, resultado, TITULO_COBERTURA);
    progreso->MostrarProgreso(98, TEXTO_FIN);
  }
  return bitacora.Cerrar(errorBitacora);
}

/*
 * Looks for static hazards in a set of implicants, and splits a function into the data functions
 * of a multiplexer. For the split, the function is rewritten with the control variables first, so
 * that rows sharing a control value are neighbours; each such block is then minimised as a
 * function of the other variables. The subset generator stands apart and works on any list of
 * texts.
 */
#include "simplifier/engine/riesgosmux.h"

#include "simplifier/engine/quinemccluskeyalg.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Makes room at once: growing ten by ten would copy a large list again and
// again.
template <typename T>
void Reservar(TLista<T>& lista, int64_t total) {
  // CambiarCapacidad is given the growth, not the new capacity: from 10 to 64 it gets 54. A total
  // past INT32_MAX reserves nothing, and the list is left to grow as it fills.
  if (total > lista.Capacidad && total <= INT32_MAX)
    lista.CambiarCapacidad(static_cast<int32_t>(total - lista.Capacidad));
}

// What AgregarMinterm does, with the duplicate test kept in a bitmap.
void AgregarFila(TLista<int>& lista, std::vector<uint8_t>& presente, int32_t fila, const char* fueraDeRango) {
  // This also catches the -1 that reordenar gives for a row outside f.
  if (fila < 0 || fila >= static_cast<int32_t>(presente.size())) throw fueraDeRango;
  if (presente[fila]) return;
  presente[fila] = 1;
  lista.Agregar(fila);
}

// The first variable is the highest bit: row 5 of four variables is "0101". FilaDeTexto reads it
// back.
std::string TextoFila(uint32_t fila, int numVar) {
  std::string texto(static_cast<size_t>(numVar), '0');
  for (int j = 0; j < numVar; ++j)
    if ((fila >> (numVar - 1 - j)) & 1) texto[j] = '1';
  return texto;
}

int32_t FilaDeTexto(const TqzString& texto) {
  int32_t fila = 0;
  for (const char* c = texto.Cadena(); *c; ++c) fila = (fila << 1) | (*c == '1' ? 1 : 0);
  return fila;
}

// Each division is exact, because after step i the value is C(n - k + i, i): for C(5, 2) it goes
// 1, 4, 10. The loop stops once past INT32_MAX, so a larger result only means "too many", which
// Reservar ignores.
int64_t Binomial(int n, int k) {
  int64_t resultado = 1;
  for (int i = 1; i <= k && resultado <= INT32_MAX; ++i) resultado = resultado * (n - k + i) / i;
  return resultado;
}

}  // namespace

int BuscarRiesgos(const TFunLogicaCan& f, TListaImp& problemas, TListaImp& aAnadir) {
  const TListaImp implicantes = f.Implicantes;
  const int32_t k = implicantes.NumElementos;
  // Returning here leaves both output lists as the caller passed them.
  if (k == 0) return 0;
  problemas.Vaciar();
  aAnadir.Vaciar();
  for (int32_t i = 1; i <= k; ++i) {
    for (int32_t j = i + 1; j <= k; ++j) {
      TImplicante consenso(*implicantes(j));
      // In a sum of products, ~X*Z and X*Y have the consensus Y*Z. Without that term the output
      // may drop for a moment when X changes while Y and Z are 1, so the pair is reported unless
      // the list already contains it.
      if (implicantes(i)->Consenso(*implicantes(j), consenso) && !implicantes.Contiene(consenso)) {
        problemas.Agregar(*implicantes(i));
        problemas.Agregar(*implicantes(j));
        aAnadir.Agregar(consenso);
      }
    }
  }
  return 1;
}

int ImplementarConMux(const TFunLogicaCan& f, const TLista<TqzString>& controles, TLista<TqzString>& salCtrl,
                      TLista<TqzString>& salDato, TLista<TqzString>& salValor, TLista<TqzString>& salEtiq,
                      TLista<TqzString>& salExpr, int* coste, int* errorBitacora) {
  for (TLista<TqzString>* salida : {&salCtrl, &salDato, &salValor, &salEtiq, &salExpr}) salida->Vaciar();
  if (errorBitacora) *errorBitacora = 0;
  int costeLocal = 0;
  // Bound to a local when the caller wants no cost, so the sums below need no null test.
  int& total = coste ? *coste : costeLocal;
  total = 0;

  const int32_t n = f.NumVar;
  const int32_t k = controles.NumElementos;
  TLista<TqzString> datos;
  for (int32_t i = 1; i <= n; ++i)
    if (!controles.Existe(f.Variables(i))) datos.Agregar(f.Variables(i));
  for (int32_t c = 1; c <= k; ++c)
    if (!f.Variables.Existe(controles(c))) return 0;

  TFunLogicaCan g(n);
  g.CambiarNumVar(n);
  for (int32_t c = 1; c <= k; ++c) g.CambiarNombreVar(controles(c), c);
  for (int32_t d = 1; d <= datos.NumElementos; ++d) g.CambiarNombreVar(datos(d), k + d);
  // posiciones[i - 1] is where variable i of g stands in f. For X, Y, Z with control Z, g is Z, X,
  // Y and the positions are 3, 1, 2; row 6 of f (110) becomes row 3 of g (011).
  std::vector<int32_t> posiciones;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j)
      if (f.Variables(j) == g.Variables(i)) posiciones.push_back(j);
  if (static_cast<int32_t>(posiciones.size()) < n) return 0;

  // Bit n - j of a row of g is bit n - posiciones[j] of the row of f.
  auto reordenar = [&](int32_t fila) {
    // The shifts below read only n bits, so a row out of range would otherwise turn into some
    // valid row.
    if (fila < 0 || fila >= f.NumFilas()) return int32_t{-1};
    int32_t nueva = 0;
    for (int32_t j = 1; j <= n; ++j) nueva |= ((fila >> (n - posiciones[j - 1])) & 1) << (n - j);
    return nueva;
  };
  const int32_t filas = g.NumFilas();
  std::vector<uint8_t> esMinterm(static_cast<size_t>(filas), 0);
  std::vector<uint8_t> esIndiferencia(static_cast<size_t>(filas), 0);
  Reservar(g.Minterminos, f.Minterminos.NumElementos);
  Reservar(g.Indiferencias, f.Indiferencias.NumElementos);
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i)
    AgregarFila(g.Minterminos, esMinterm, reordenar(f.Minterminos(i)), TFunLogicaCan::MINTERM_FUERA_DE_RANGO);
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i)
    AgregarFila(g.Indiferencias, esIndiferencia, reordenar(f.Indiferencias(i)),
                TFunLogicaCan::INDIFERENCIA_FUERA_DE_RANGO);

  for (TLista<TqzString>* salida : {&salCtrl, &salDato, &salValor}) Reservar(*salida, filas);
  for (int32_t v = 0; v < filas; ++v) {
    const TqzString texto(TextoFila(static_cast<uint32_t>(v), n).c_str());
    TqzString control = texto;
    control.Truncar(k);
    salCtrl.Agregar(control);
    salDato.Agregar(k < n ? texto.SubString(k + 1, n - k) : texto);
    // A row in both lists shows as "1", yet the block below adds it to both lists of h.
    salValor.Agregar(esMinterm[v] ? "1" : esIndiferencia[v] ? "X" : "0");
  }

  int32_t inicio = 1;
  while (inicio <= filas) {
    // Lists count from 1, so position fila holds row fila - 1. With three variables and one
    // control the blocks are positions 1 to 4 and 5 to 8.
    int32_t fin = inicio;
    while (fin < filas && salCtrl(fin + 1) == salCtrl(inicio)) ++fin;
    TFunLogicaCan h(datos.NumElementos);
    h.CambiarNumVar(datos.NumElementos);
    for (int32_t d = 1; d <= datos.NumElementos; ++d) h.CambiarNombreVar(datos(d), d);
    // The name has to match the "F = " removed from the expression below.
    h.Nombre = "F";
    std::vector<uint8_t> enMinterminos(static_cast<size_t>(h.NumFilas()), 0);
    std::vector<uint8_t> enIndiferencias(static_cast<size_t>(h.NumFilas()), 0);
    for (int32_t fila = inicio; fila <= fin; ++fila) {
      const int32_t filaDato = FilaDeTexto(salDato(fila));
      if (esMinterm[fila - 1])
        AgregarFila(h.Minterminos, enMinterminos, filaDato, TFunLogicaCan::MINTERM_FUERA_DE_RANGO);
      if (esIndiferencia[fila - 1])
        AgregarFila(h.Indiferencias, enIndiferencias, filaDato, TFunLogicaCan::INDIFERENCIA_FUERA_DE_RANGO);
    }
    TListaImp resultado;
    // Every block logs to the same name, so the last one's log remains. On failure the outputs
    // keep what the earlier blocks added.
    if (QuineMcCluskey(h, resultado, "tmp.tmp", true, nullptr, errorBitacora) != 1) return 0;
    h.Implicantes = resultado;
    TqzString expresion;
    ExpresionATexto(h, expresion, true);
    expresion.Reemplazar("F = ", "");
    salEtiq.Agregar(salCtrl(fin));
    salExpr.Agregar(expresion);
    // The cost counts operator characters: ~X*Y+Z adds 3.
    total += expresion.ContarCaracteres("~*+");
    inicio = fin + 1;
  }
  return 1;
}

void CombinacionesNElementos(const TLista<TqzString>& elementos, int k, TLista<TLista<TqzString>>& salida) {
  try {
    salida.Vaciar();
    const int n = elementos.NumElementos;
    // An impossible size gives an empty list, not an error.
    if (k < 1 || k > n) return;
    Reservar(salida, Binomial(n, k));
    std::vector<int> indices(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) indices[i] = i + 1;
    while (true) {
      TLista<TqzString> subconjunto(k);
      for (int indice : indices) subconjunto.Agregar(elementos(indice));
      salida.Agregar(subconjunto);
      // Finds the rightmost index that can still rise; index i stops at n - k + 1 + i. With n = 4
      // and k = 2, {1, 4} has its last index at the limit, so the first becomes 2 and the next
      // restarts just after it: {2, 3}. The end comes after {3, 4}.
      int i = k - 1;
      while (i >= 0 && indices[i] == n - k + 1 + i) --i;
      if (i < 0) break;
      ++indices[i];
      for (int j = i + 1; j < k; ++j) indices[j] = indices[j - 1] + 1;
    }
  } catch (TExcStd& e) {
    e.Anadir("[CombinacionesNElementos]");
    throw;
  }
}

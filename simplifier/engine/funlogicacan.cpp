/*
 * Holds a logic function as row lists, variable names and implicants, and writes the implicants
 * out as a sum of products or a product of sums. Adding a row goes in a fixed order: check the
 * range, ask the row index whether the row is listed, append it, then note its position. The index
 * spares a scan of the list on each addition, and is compared with the list before an answer is
 * taken from it. Text output reads the implicants and names and changes neither.
 */
#include "simplifier/engine/funlogicacan.h"

#include <string>

namespace {

void ComprobarNumVar(int32_t n, const char* mensaje) {
  if (n < 0 || n > TFunLogicaCan::MAX_VARIABLES) throw mensaje;
}

bool TodoLibre(const TImplicante& implicante) {
  for (int i = 0; i < implicante.NumVar; ++i)
    if (implicante.Bits[i] != '-') return false;
  return true;
}

// One term; a sum term complements the literals of a '1'.
std::string Termino(const TFunLogicaCan& f, const TImplicante& implicante, bool sumaProductos) {
  const char* const union_ = sumaProductos ? "*" : "+";
  const char literalNegado = sumaProductos ? '0' : '1';
  std::string texto;
  // Counts down so that the first name is written first. With names A, B, C and the text "1-0", i
  // = 2 gives Variables(1), i = 1 is skipped and i = 0 gives Variables(3): "A*~C" as a product,
  // "(~A+C)" as a sum. The implicant must span as many variables as f.
  for (int i = implicante.NumVar - 1; i >= 0; --i) {
    const char bit = implicante.Bits[i];
    if (bit != '0' && bit != '1') continue;
    if (!texto.empty()) texto += union_;
    if (bit == literalNegado) texto += '~';
    texto += f.Variables(f.NumVar - i).Cadena();
  }
  return sumaProductos ? texto : "(" + texto + ")";
}

}  // namespace

bool TIndiceFilas::Sigue(const TLista<int>& lista, int32_t numFilas) const {
  // The table size is compared too, since a change of NumVar changes the number of rows.
  if (vistos_ != lista.NumElementos || posicion_.size() != static_cast<size_t>(numFilas)) return false;
  if (vistos_ == 0) return true;
  // The last entry still sits where the index put it: a list emptied and
  // refilled to the same length behind its back is seen here.
  const int32_t ultima = lista.Elementos[vistos_ - 1];
  // A row outside the table has no slot in posicion_, so the matching counts decide.
  if (ultima < 0 || ultima >= numFilas) return true;
  const int32_t p = posicion_[ultima];
  // If the last row is a repeat, p points at its first copy, so the values are compared instead of
  // expecting p == vistos_.
  return p >= 1 && p <= vistos_ && lista.Elementos[p - 1] == ultima;
}

void TIndiceFilas::Reconstruir(const TLista<int>& lista, int32_t numFilas) {
  posicion_.assign(static_cast<size_t>(numFilas), 0);
  for (int32_t i = 0; i < lista.NumElementos; ++i) {
    const int32_t fila = lista.Elementos[i];
    // The first copy wins and rows outside the table are skipped: the list 5, 2, 5 gives row 5
    // position 1 and row 2 position 2.
    if (fila >= 0 && fila < numFilas && posicion_[fila] == 0) posicion_[fila] = i + 1;
  }
  vistos_ = lista.NumElementos;
}

// fila indexes posicion_ directly, so callers must have checked that it lies in 0 .. numFilas - 1.
bool TIndiceFilas::Contiene(const TLista<int>& lista, int32_t fila, int32_t numFilas) {
  if (!Sigue(lista, numFilas)) Reconstruir(lista, numFilas);
  const int32_t p = posicion_[fila];
  if (p == 0) return false;
  // Sigue looks at the last entry alone, so an entry changed in the middle of the list shows up
  // here and forces a rebuild.
  if (lista.Elementos[p - 1] == fila) return true;
  Reconstruir(lista, numFilas);
  return posicion_[fila] != 0;
}

// Needs a preceding Contiene call, which sizes posicion_, and the row as the newest entry, so that
// the count is also its 1-based position.
void TIndiceFilas::Anotar(const TLista<int>& lista, int32_t fila) {
  vistos_ = lista.NumElementos;
  posicion_[fila] = vistos_;
}

// Sets the count without adding names; CambiarNumVar also fills Variables.
TFunLogicaCan::TFunLogicaCan(int32_t numVar) : NumVar(numVar) {
  ComprobarNumVar(numVar, "TFunLogicaCan::TFunLogicaCan::N\xFAmero de variables fuera de rango");
}

bool TFunLogicaCan::EsMinterm(int32_t fila) const { return Minterminos.Existe(fila); }

bool TFunLogicaCan::EsIndiferencia(int32_t fila) const { return Indiferencias.Existe(fila); }

void TFunLogicaCan::AgregarMinterm(int32_t fila) {
  if (fila < 0 || fila > NumFilas() - 1) throw TFunLogicaCan::MINTERM_FUERA_DE_RANGO;
  if (indiceMinterminos_.Contiene(Minterminos, fila, NumFilas())) return;
  Minterminos.Agregar(fila);
  indiceMinterminos_.Anotar(Minterminos, fila);
}

void TFunLogicaCan::AgregarIndiferencia(int32_t fila) {
  if (fila < 0 || fila > NumFilas() - 1) throw TFunLogicaCan::INDIFERENCIA_FUERA_DE_RANGO;
  if (indiceIndiferencias_.Contiene(Indiferencias, fila, NumFilas())) return;
  Indiferencias.Agregar(fila);
  indiceIndiferencias_.Anotar(Indiferencias, fila);
}

int32_t TFunLogicaCan::NumFilas() const {
  // NumVar is public and may hold any value. Zero rows keeps the shift in range and makes both
  // Agregar methods refuse every row.
  if (NumVar < 0 || NumVar > MAX_VARIABLES) return 0;
  return int32_t{1} << NumVar;
}

void TFunLogicaCan::CambiarNumVar(int32_t n) {
  ComprobarNumVar(n, "TFunLogicaCan::CambiarNumVar::N\xFAmero de variables fuera de rango");
  NumVar = n;
  // Variable 1 is the top bit, so a row number means something else once the count changes; the
  // old rows and names are dropped.
  Minterminos.Vaciar();
  Indiferencias.Vaciar();
  Variables.Vaciar();
  // Blank names give positions 1 .. n an entry that CambiarNombreVar can then overwrite.
  for (int32_t i = 0; i < n; ++i) Variables.Agregar(" ");
}

void TFunLogicaCan::CambiarNombreVar(const TqzString& nombre, int32_t i) {
  if (i < 1 || i > NumVar) throw "TFunLogicaCan::CambiarNombreVar::N\xFAmero de variable fuera de rango";
  Variables(i) = nombre;
}

TqzString& TFunLogicaCan::NombreVar(int32_t i) {
  if (i < 1 || i > NumVar) throw "TFunLogicaCan::NombreVar::N\xFAmero de variable fuera de rango";
  return Variables(i);
}

void TFunLogicaCan::Vaciar() {
  Minterminos.Vaciar();
  Indiferencias.Vaciar();
  Variables.Vaciar();
  Implicantes.Vaciar();
  NumVar = 0;
  Nombre = "";
}

void TerminoATexto(const TFunLogicaCan& f, TqzString& salida, const TImplicante& implicante, bool sumaProductos) {
  std::string texto = Termino(f, implicante, sumaProductos);
  if (!sumaProductos) texto = f.Nombre.Cadena() + texto;
  salida = TqzString(texto.c_str());
}

void ExpresionATexto(const TFunLogicaCan& f, TqzString& salida, bool sumaProductos) {
  const TListaImp& lista = f.Implicantes;
  std::string texto = std::string(f.Nombre.Cadena()) + " = ";
  if (lista.NumElementos == 0) {
    // An empty sum is false and an empty product is true.
    texto += sumaProductos ? "0" : "1";
  } else if (lista.NumElementos == 1 && TodoLibre(*lista(1))) {
    // A single implicant with every position free covers the whole table, so the function is
    // constant; Termino would give "" or "()" for it.
    texto += sumaProductos ? "1" : "0";
  } else {
    for (int32_t i = 1; i <= lista.NumElementos; ++i) {
      if (i > 1) texto += sumaProductos ? " + " : " * ";
      texto += Termino(f, *lista(i), sumaProductos);
    }
  }
  salida = TqzString(texto.c_str());
}

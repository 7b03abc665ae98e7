/*
 * Writes a run's log, checks a function before it is minimised and works out the progress figures.
 * Text goes to a replacement file begun in the constructor; a write that fails is not reported by
 * Seccion or Escribir, so a run learns of it from Cerrar.
 */
#include "simplifier/engine/quinemccluskeycomun.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qmc {

TBitacora::TBitacora(const char* fichero) {
  if (fichero) reemplazo_.Begin(fichero);
}

bool TBitacora::Abierta(int* error) const {
  if (error) *error = reemplazo_.Error();
  return reemplazo_.IsOpen();
}

void TBitacora::Seccion(const TSeccion& seccion, int32_t cantidad) {
  std::string texto = seccion.titulo;
  texto += '\n';
  texto.append(static_cast<size_t>(seccion.iguales), '=');
  texto += '\n';
  texto += std::to_string(cantidad);
  texto += '\n';
  reemplazo_.Write(texto);
}

void TBitacora::Escribir(const char* texto, size_t longitud) { reemplazo_.Write(std::string_view(texto, longitud)); }

// The log is made again by the next run, so it is not synced.
int TBitacora::Cerrar(int* error) {
  const bool escrita = reemplazo_.Commit(FileSync::NONE);
  if (error) *error = reemplazo_.Error();
  return escrita ? 1 : 0;
}

void ComprobarFuncion(const TFunLogicaCan& f) {
  // Clamped before narrowing: 65540 variables would become 4 as an int16_t and pass for a real
  // size, while here they stay one above the maximum.
  const auto numVar = static_cast<int16_t>(std::clamp<int32_t>(f.NumVar, 0, TImplicante::MAX_VARIABLES + 1));
  const TImplicante prueba(numVar, -1);
  const int32_t filas = f.NumFilas();
  for (int32_t i = 1; i <= f.Minterminos.NumElementos; ++i)
    if (f.Minterminos(i) < 0 || f.Minterminos(i) >= filas) throw TFunLogicaCan::MINTERM_FUERA_DE_RANGO;
  for (int32_t i = 1; i <= f.Indiferencias.NumElementos; ++i)
    if (f.Indiferencias(i) < 0 || f.Indiferencias(i) >= filas) throw TFunLogicaCan::INDIFERENCIA_FUERA_DE_RANGO;
}

TqzString TituloIteracion(int r) { return TqzString("Implicantes(") + TqzString(r) + TqzString(")"); }

void ProgresoBusqueda(TProgresoQMC& progreso, int32_t p, int32_t tamano, int r, int32_t numVar) {
  char texto[128];
  std::snprintf(texto, sizeof texto, "Bus. Implicantes (Iteraci\xF3n %d de %d / %d / %d) ...", static_cast<int>(p),
                static_cast<int>(tamano), r, static_cast<int>(numVar));
  progreso.MostrarProgreso(Interpolar(3, 50, 1, static_cast<int>(numVar), r), texto);
}

}  // namespace qmc

// The straight line through (x0, y0) and (x1, y1), with each half truncated on its own:
// Interpolar(3, 50, 1, 4, 2) is 2 + 16 = 18. Equal ends, as with one variable, return y0 instead
// of dividing by zero. An x beyond the ends is extrapolated, not clamped.
int Interpolar(int y0, int y1, int x0, int x1, int x) {
  if (x0 == x1) return y0;
  const int64_t a = int64_t{y0} * (int64_t{x} - x1) / (int64_t{x0} - x1);
  const int64_t b = int64_t{y1} * (int64_t{x} - x0) / (int64_t{x1} - x0);
  return static_cast<int>(a + b);
}

#include "simplifier/engine/quinemccluskeycomun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace qmc {

namespace {

// The log is rewritten in place and trimmed at the end rather than
// truncated when opened: ext4 flushes a file emptied by truncation when it
// is closed, and the multiplexer analysis rewrites its log thousands of
// times.
std::FILE* AbrirParaReescribir(const char* fichero) {
  if (!fichero) return nullptr;
  const int descriptor = ::open(fichero, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  std::FILE* f = ::fdopen(descriptor, "w");
  if (!f) ::close(descriptor);
  return f;
}

}  // namespace

void TBitacora::Cerrar::operator()(std::FILE* f) const {
  std::fflush(f);
  const long longitud = std::ftell(f);
  // A failed trim leaves the tail of an older, longer log behind; the run's
  // own lines are all there.
  [[maybe_unused]] const int recortado = longitud >= 0 ? ::ftruncate(::fileno(f), longitud) : 0;
  std::fclose(f);
}

TBitacora::TBitacora(const char* fichero) : fichero_(AbrirParaReescribir(fichero)) {
  if (fichero_) std::setvbuf(fichero_.get(), nullptr, _IOFBF, 1 << 16);
}

void TBitacora::Seccion(const TSeccion& seccion, int32_t cantidad) {
  std::fprintf(fichero_.get(), "%s\n%s\n%d\n", seccion.titulo, std::string(seccion.iguales, '=').c_str(),
               static_cast<int>(cantidad));
}

void TBitacora::Escribir(const char* texto, size_t longitud) { std::fwrite(texto, 1, longitud, fichero_.get()); }

void ComprobarFuncion(const TFunLogicaCan& f) {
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

int Interpolar(int y0, int y1, int x0, int x1, int x) {
  if (x0 == x1) return y0;
  const int64_t a = int64_t{y0} * (int64_t{x} - x1) / (int64_t{x0} - x1);
  const int64_t b = int64_t{y1} * (int64_t{x} - x0) / (int64_t{x1} - x0);
  return static_cast<int>(a + b);
}

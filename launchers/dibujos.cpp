/*
 * Passes in-memory image bytes and their sizes to LoadPicture on every call, keeping no picture
 * here.
 */
#include "launchers/dibujos.h"

#include <utility>

#include "launchers/imagenes.h"

namespace launchers {

vbrt::StdPicture DibujoEjemplo(int indice) {
  // The order matters: Form2 uses the same index for its titles, so entry 3 must belong to "4.-".
  const std::pair<const unsigned char*, std::size_t> dibujos[NUM_EJEMPLOS] = {
      {PngEjemplo1, TamanoPngEjemplo1}, {PngEjemplo2, TamanoPngEjemplo2}, {PngEjemplo3, TamanoPngEjemplo3},
      {PngEjemplo4, TamanoPngEjemplo4}, {PngEjemplo5, TamanoPngEjemplo5}, {PngEjemplo6, TamanoPngEjemplo6},
      {PngEjemplo7, TamanoPngEjemplo7}, {PngEjemplo8, TamanoPngEjemplo8}};
  if (indice < 0 || indice >= NUM_EJEMPLOS) return {};
  return vbrt::LoadPicture(dibujos[indice].first, dibujos[indice].second);
}

vbrt::StdPicture IconoPrograma() { return vbrt::LoadPicture(PngPrograma, TamanoPngPrograma); }

}  // namespace launchers

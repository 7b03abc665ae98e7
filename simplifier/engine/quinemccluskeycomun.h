// The log file, the progress texts and the checks made before a run: what
// the minimisation shares with the plain version its tests compare it to.
#pragma once

#include "platform/filewrite/file_replacement.h"
#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/quinemccluskeyalg.h"

#include <cstdint>

namespace qmc {

inline constexpr const char* TEXTO_CONVIRTIENDO = "Convirtiendo funci\xF3n ...";
inline constexpr const char* TEXTO_PREPARANDO = "Preparando ...";
inline constexpr const char* TEXTO_BUSCANDO = "Buscando Implicantes ...";
inline constexpr const char* TEXTO_ESENCIALES = "Buscando Implicantes Primos Esenciales ...";
inline constexpr const char* TEXTO_COBERTURA = "Buscando Convertura M\xEDnima ...";
inline constexpr const char* TEXTO_FIN = "Cobertura M\xEDnima Encontrada ...";
inline constexpr const char* TEXTO_SIN_CUBRIR =
    "QuineMcCluskey:: Situaci\xF3n Grotesta: \xA1Un mint\xE9rmino de la funci\xF3n no cubierto por ning\xFAn "
    "implicante primo!";
inline constexpr const char* TITULO_PRIMOS = "Implicantes Primos";
inline constexpr const char* TITULO_ESENCIALES = "I. P. Esenciales";
inline constexpr const char* TITULO_COBERTURA = "Cobertura";

struct TSeccion {
  const char* titulo;
  int iguales;
};
inline constexpr TSeccion SECCION_TERMINOS = {"Mint\xE9rminos e Indiferencias", 29};
inline constexpr TSeccion SECCION_ITERACION = {"Iteraci\xF3n Nueva", 15};
inline constexpr TSeccion SECCION_PRIMOS = {"Implicantes primos", 18};
inline constexpr TSeccion SECCION_ESENCIALES = {"Implicantes Primos Esenciales", 29};
inline constexpr TSeccion SECCION_COBERTURA = {"Cobertura M\xEDnima", 17};

// The log of one run. It takes its name only once the run has written all
// of it, so a kill, a full disk or a thrown text leaves the last log whole.
class TBitacora {
 public:
  explicit TBitacora(const char* fichero);
  // False when the log cannot be made; error, when given, receives why (an
  // errno value or one of file_error.h's).
  bool Abierta(int* error) const;
  void Seccion(const TSeccion& seccion, int32_t cantidad);
  void Escribir(const char* texto, size_t longitud);
  // Gives the log its name: 1, or 0 when a write or this step failed, with
  // error as for Abierta.
  int Cerrar(int* error);

 private:
  FileReplacement reemplazo_;
};

// Throws the engine's texts for a size or a row it cannot work on.
void ComprobarFuncion(const TFunLogicaCan& f);

TqzString TituloIteracion(int r);
// The periodic text of the pair search, filled with p, size, r and NumVar.
void ProgresoBusqueda(TProgresoQMC& progreso, int32_t p, int32_t tamano, int r, int32_t numVar);

}  // namespace qmc

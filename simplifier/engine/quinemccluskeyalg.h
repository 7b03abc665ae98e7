// Quine-McCluskey minimisation of a canonical function, with a stage log
// and optional progress reports.
#pragma once

#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/impllista.h"
#include "simplifier/engine/quinemcclases.h"

// Implemented by whoever shows a run (the main form); the engine knows no
// window. Texts are Windows-1252.
class TProgresoQMC {
 public:
  virtual ~TProgresoQMC() = default;
  virtual int MostrarProgreso(int porcentaje, const char* texto) = 0;
  // Stage k goes to column k + 2 of the display; a repeated k replaces it.
  virtual void MostrarIteracion(int etapa, const TListaImp& lista, const TqzString& titulo) = 0;
};

int Interpolar(int y0, int y1, int x0, int x1, int x);

// Returns 1, or 0 when the log cannot be written: errorBitacora, when
// given, receives why (an errno value or one of file_error.h's). A log that
// cannot be made stops the run before anything is done; one that fails later
// is known at the end, and the last log is kept whole either way. A null
// progreso reports nothing. Failures inside the run are thrown texts.
int QuineMcCluskey(const TFunLogicaCan& f, TListaImp& resultado, const char* fichero, bool sumaProductos,
                   TProgresoQMC* progreso, int* errorBitacora = nullptr);

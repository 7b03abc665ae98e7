// The minimisation written the plain way: every pair of the current list,
// linear duplicate tests, coverage rows searched one by one. Slow, and the
// yardstick that the shipped run is checked against.
#pragma once

#include "simplifier/engine/quinemccluskeyalg.h"

int QuineMcCluskeyReferencia(const TFunLogicaCan& f, TListaImp& resultado, const char* fichero, bool sumaProductos,
                             TProgresoQMC* progreso, int* errorBitacora = nullptr);

#pragma once

// The program icon and the diagrams of the eight examples.

#include "launchers/arranque.h"
#include "platform/vbrt/controls.h"

namespace launchers {

// The diagram of example index + 1; a null picture outside 0 to 7.
vbrt::StdPicture DibujoEjemplo(int indice);
vbrt::StdPicture IconoPrograma();

}  // namespace launchers

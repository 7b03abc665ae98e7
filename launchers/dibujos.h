#pragma once

// The program icon and the diagrams of the eight examples, drawn by the program.

#include <QIcon>
#include <QPixmap>

#include "launchers/arranque.h"

namespace launchers {

// The diagram of example index + 1; a null picture outside 0 to 7.
QPixmap DibujoEjemplo(int indice);
QIcon IconoPrograma();

}  // namespace launchers

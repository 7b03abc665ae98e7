/*
 * Puts the drive picked in the list into the Eleccion shared with the launcher's other forms, then
 * stores it and closes; Cancel ends the whole program.
 */
#include "launchers/form3.h"

#include "launchers/arranque.h"

using namespace vbrt;

namespace launchers {

Form3::Form3(Eleccion& eleccion)
    : Form("Unidad de CD-ROM", 4680, 1470, BorderStyle::FixedDialog),
      Label1(*this, 120, 120, 4440, 255, "Seleccione su unidad de CD-ROM"),
      Drive1(*this, 120, 600, 2175, 315),
      Command1(*this, 2400, 540, 1035, 375, "&Aceptar", ButtonRole::Default),
      Command2(*this, 3525, 540, 1035, 375, "Cancelar", ButtonRole::Cancel),
      eleccion_(eleccion) {
  SetShowInTaskbar(false);
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [] { End(); };
}

void Form3::Command1_Click() {
  eleccion_.unidadCD = Drive1.Drive().toStdString();
  // eleccion_ already holds the drive, so a failed store only shows its message and the form still
  // closes.
  if (auto aviso = GuardarUnidadCD(*eleccion_.unidadCD)) {
    MsgBox(QString::fromStdString(*aviso), vbExclamation, QString::fromUtf8(TITULO_ATENCION));
  }
  Unload(*this);
}

}  // namespace launchers

#pragma once

// "Localización de MATLAB.EXE": its load handler is the launch sequence; the
// user picks the executable here when no usable one is known.

#include <cstdint>

#include "launchers/arranque.h"
#include "platform/vbrt/controls.h"
#include "platform/vbrt/forms.h"

namespace launchers {

class Form3;

class Form1 : public vbrt::Form {
 public:
  // form3 is the CD-ROM drive form of the Kadi builds, null in Ejemplos.
  Form1(Variante variante, Form3* form3, Eleccion& eleccion);
  void setEjemplo(int16_t n) { numEjemplo = n; }

  vbrt::Label Label1;
  vbrt::DriveListBox Drive1;
  vbrt::DirListBox Dir1;
  vbrt::FileListBox File1;
  vbrt::CommandButton Command1;
  vbrt::CommandButton Command2;

 protected:
  void Form_Load() override;

 private:
  void Command1_Click();
  void Drive1_Change();
  void Dir1_Change();

  Variante variante_;
  Form3* form3_;
  Eleccion& eleccion_;
  int16_t numEjemplo = 0;
};

}  // namespace launchers

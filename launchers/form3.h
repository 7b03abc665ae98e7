#pragma once

// "Unidad de CD-ROM" (Kadi builds): asks once for the drive of the course
// medium and stores it.

#include "launchers/arranque.h"
#include "platform/vbrt/controls.h"
#include "platform/vbrt/forms.h"

namespace launchers {

class Form3 : public vbrt::Form {
 public:
  explicit Form3(Eleccion& eleccion);

  vbrt::Label Label1;
  vbrt::DriveListBox Drive1;
  vbrt::CommandButton Command1;
  vbrt::CommandButton Command2;

 private:
  void Command1_Click();

  Eleccion& eleccion_;
};

}  // namespace launchers

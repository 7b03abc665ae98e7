#pragma once

// The forms of one build; Form2 is the start-up form.

#include <memory>

#include "launchers/arranque.h"
#include "launchers/form1.h"
#include "launchers/form2.h"
#include "launchers/form3.h"

namespace launchers {

class Programa {
 public:
  explicit Programa(const Compilacion& compilacion);
  void Arrancar();

  Eleccion eleccion;
  std::unique_ptr<Form3> form3;  // Kadi builds only
  Form1 form1;
  Form2 form2;
};

}  // namespace launchers

#include "launchers/programa.h"

namespace launchers {

Programa::Programa(const Compilacion& compilacion)
    : form3(compilacion.variante == Variante::Kadi ? std::make_unique<Form3>() : nullptr),
      form1(compilacion.variante, form3.get()),
      form2(compilacion, form1) {}

}  // namespace launchers

#include "launchers/programa.h"

namespace launchers {

Programa::Programa(const Compilacion& compilacion)
    : form3(compilacion.variante == Variante::Kadi ? std::make_unique<Form3>(eleccion) : nullptr),
      form1(compilacion.variante, form3.get(), eleccion),
      form2(compilacion, form1) {}

void Programa::Arrancar() {
  if (auto aviso = AvisoConfiguracion()) {
    vbrt::MsgBox(QString::fromStdString(*aviso), vbrt::vbExclamation, QString::fromUtf8(TITULO_ATENCION));
  }
  form2.Show();
  // The location form opened by the start-up is the question to answer first,
  // so it comes in front of the chooser that opened after it.
  if (form1.Visible()) form1.SetFocus();
}

}  // namespace launchers

/*
 * Lets the user pick a drive, a folder and an .exe, and runs the launch sequence both when the
 * form loads and after each accepted pick. The drive list feeds the folder list, which feeds the
 * file list. The accepted pair goes into the Eleccion held by reference, so the caller must keep
 * that object alive as long as the form.
 */
#include "launchers/form1.h"

#include "launchers/form3.h"

using namespace vbrt;

namespace launchers {

Form1::Form1(Variante variante, Form3* form3, Eleccion& eleccion)
    : Form(QString::fromUtf8("Localización de MATLAB.EXE"), 5640, 3885, BorderStyle::FixedSingle),
      Label1(*this, 120, 120, 5400, 615,
             QString::fromUtf8("Especifique la localización del MATLAB.EXE que ejecuta la aplicación de "
                               "MATLAB. (P.Ej. C:\\Matlab\\bin\\Matlab.exe)"),
             Qt::AlignHCenter),
      Drive1(*this, 120, 840, 2655, 315),
      Dir1(*this, 120, 1260, 2655, 1935),
      File1(*this, 2880, 840, 2640, 2355, "*.exe"),
      Command1(*this, 1200, 3360, 1455, 375, "Aceptar", ButtonRole::Default),
      Command2(*this, 2985, 3360, 1455, 375, "Cancelar", ButtonRole::Cancel),
      variante_(variante),
      form3_(form3),
      eleccion_(eleccion) {
  SetCentredOnScreen(true);
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [] { End(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.Change = [this] { Dir1_Change(); };
}

void Form1::Form_Load() {
  Avisos avisos;
  avisos.Mensaje = [](const std::string& texto, const std::string& titulo) {
    MsgBox(QString::fromStdString(texto), vbInformation, QString::fromStdString(titulo));
  };
  avisos.Advertencia = [](const std::string& texto) {
    MsgBox(QString::fromStdString(texto), vbExclamation, QString::fromUtf8(TITULO_ATENCION));
  };
  avisos.PedirUnidadCD = [this] {
    if (form3_) form3_->Show(vbModal);
  };
  // Fallo and SinMatlab both leave the form in place for another pick.
  if (SecuenciaArranque(variante_, numEjemplo, avisos, eleccion_) == Resultado::MatlabIniciado) End();
}

void Form1::Command1_Click() {
  if (File1.FileName().isEmpty()) {
    MsgBox(QString::fromUtf8(MENSAJE_SELECCIONE_FICHERO), vbInformation, QString::fromUtf8(TITULO_ATENCION));
    return;
  }
  // Recorded before the store is tried: if the settings file cannot take the change, the warning
  // appears but the launch below still has this pick.
  eleccion_.instalacion.emplace(Dir1.Path().toStdString(), File1.FileName().toStdString());
  if (auto aviso = GuardarValoresInstalacion(eleccion_.instalacion->first, eleccion_.instalacion->second)) {
    MsgBox(QString::fromStdString(*aviso), vbExclamation, QString::fromUtf8(TITULO_ATENCION));
  }
  Form_Load();
}

// File1 is not touched here; it follows through Dir1's Change handler.
void Form1::Drive1_Change() { Dir1.SetPath(Drive1.Drive()); }

void Form1::Dir1_Change() { File1.SetPath(Dir1.Path()); }

}  // namespace launchers

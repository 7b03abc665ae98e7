#include "simplifier/forms/winmain.h"

#include "platform/application/process_settings.h"
#include "simplifier/forms/aboutform.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formespfunlog.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/formimpmux.h"
#include "simplifier/forms/formmain.h"
#include "simplifier/forms/formriesgos.h"
#include "simplifier/forms/okrightdlg.h"
#include "simplifier/forms/texto.h"

#include <cstdio>

void CrearFormularios() {
  Application->CreateForm(FormMain);
  Application->CreateForm(AboutForm);
  Application->CreateForm(FormComparar);
  Application->CreateForm(FormRiesgos);
  Application->CreateForm(FormEspFunLog);
  Application->CreateForm(FormImpMux);
  Application->CreateForm(OKRightDlg);
  Application->CreateForm(FormExc);
}

int WinMain() {
  // Before Qt: a write past `ulimit -f` fails as on a full disk, and under
  // `ulimit -v` the threads share one malloc arena and Qt one pool thread.
  IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
  try {
    Application->Initialize();
    Application->SetTitle(W("Tolbane :: Simplificación de Funciones Lógicas por el Método de Quine-McCluskey"));
    CrearFormularios();
    Application->Run();
  } catch (const TExcStd& e) {
    char texto[400];
    std::snprintf(texto, sizeof texto, W("Error: Código= %d, Mensaje= %s").c_str(), static_cast<int>(e.Codigo),
                  e.Mensaje);
    Application->MessageBox(texto, W("Excepción en la aplicación"), MB_OK);
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}

// Two function files read side by side, row by row, with whether their
// values agree.
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/funlogicacan.h"

class TFormComparar : public TForm {
 public:
  TFormComparar();

  TStringGrid* StringGrid1;
  TOpenDialog* OpenDialog1;
  TMainMenu* MainMenu1;
  TMenuItem* SeleccionarFunciones1;
  TMenuItem* AbrirFuncionesaComparar1;
  TMenuItem* N1;
  TMenuItem* Salir1;

  void AbrirFuncionesaComparar1Click(TObject* Sender);
  void Salir1Click(TObject* Sender);
  void Comparar();

  TFunLogicaCan Funcion1{0};
  TFunLogicaCan Funcion2{0};

 private:
  bool Leer(TFunLogicaCan& Funcion);
};

extern TFormComparar* FormComparar;

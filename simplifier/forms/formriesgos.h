// The static hazards of a minimised function: the pairs of implicants
// whose consensus term the result lacks, and those terms.
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/funlogicacan.h"

class TFormRiesgos : public TForm {
 public:
  TFormRiesgos();

  TPanel* Panel2;
  TLabel* Label3;
  TLabel* Label1;
  TLabel* Label2;
  TButton* ButtonAnalizar;
  TPanel* Panel1;
  TPanel* Panel3;
  TMemo* Memo1;
  TSplitter* Splitter1;
  TPanel* Panel4;
  TMemo* Memo2;

  // The function and the form of its result, from the main form; the
  // verdict goes back to its prompt and the lists are emptied.
  void AsignarFuncion(const TFunLogicaCan& funcion, bool sumaProductos);
  void ButtonAnalizarClick(TObject* Sender);

  TFunLogicaCan Funcion{0};
  bool SumaProductos = true;
};

extern TFormRiesgos* FormRiesgos;

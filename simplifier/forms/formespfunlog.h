// The form in which a function is defined (new mode) or a function read from
// a file is reviewed (loaded mode).
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/funlogicacan.h"

#include <string_view>

class TFormEspFunLog : public TForm {
 public:
  TFormEspFunLog();

  TGroupBox* GroupBox1;
  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label2;
  TEdit* Edit2;
  TGroupBox* GroupBox2;
  TRadioGroup* RadioGroup1;
  TRadioButton* RBMin1;
  TRadioButton* RBExp1;
  TLabel* Label3;
  TEdit* Edit3;
  TLabel* Label4;
  TEdit* Edit4;
  TGroupBox* GroupBox3;
  TRadioGroup* RadioGroup2;
  TRadioButton* RBMMin1;
  TRadioButton* RBMExp1;
  TLabel* Label5;
  TEdit* Edit5;
  TLabel* Label6;
  TEdit* Edit6;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;

  void FormShow(TObject* Sender);
  void RBMin1Click(TObject* Sender);
  void RBExp1Click(TObject* Sender);
  void RBMMin1Click(TObject* Sender);
  void RBMExp1Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void MostrarError(std::string_view Texto);

  TFunLogicaCan Funcion{0};
  bool FuncionCargada = false;
  // Why the parse trace of an expression of the accepted function could not
  // be written, or 0.
  int ErrorTraza = 0;

 private:
  void HabilitarOpciones();
  void PonerEdicion(bool Editable);
  bool ConstruirFuncion();
};

extern TFormEspFunLog* FormEspFunLog;

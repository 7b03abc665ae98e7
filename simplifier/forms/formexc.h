// Shows a caught TExcStd, its code and message, and asks whether to go on.
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/quinemcclases.h"

class TFormExc : public TForm {
 public:
  TFormExc();

  TPanel* Panel1;
  TLabel* Label1;
  TLabel* Label2;
  TEdit* Edit1;
  TSplitter* Splitter1;
  TPanel* Panel2;
  TLabel* Label3;
  TMemo* Memo1;
  TLabel* Label4;
  TLabel* Label5;
  TButton* Button1;
  TButton* Button2;

  void FormShow(TObject* Sender);

  // Set by the catching handler right before ShowModal; not owned.
  const TExcStd* Excepcion = nullptr;
};

extern TFormExc* FormExc;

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

  // Shows E modally: mrYes for "Si", mrNo for "No", mrCancel for the close box.
  TModalResult Mostrar(const TExcStd& E);

  // Set by the catching handler right before ShowModal; not owned.
  const TExcStd* Excepcion = nullptr;
};

extern TFormExc* FormExc;

// How the tool forms report the program's exceptions: a TExcStd in the
// exception form, whose "No" closes the main form (which ends the
// application unless a minimisation runs); a message text in a message box.
void InformarExcStd(const TExcStd& E);
void InformarTexto(const char* Texto);

/*
 * Shows a caught exception in a modal form and acts on the answer. InformarExcStd passes the
 * exception to Mostrar, which lends it to the form through Excepcion while ShowModal runs;
 * FormShow reads the code and message from there. The buttons need no handlers, since their modal
 * results become the return value of ShowModal. InformarTexto covers exceptions that are plain
 * texts and uses a message box instead.
 */
#include "simplifier/forms/formexc.h"

#include "simplifier/forms/texto.h"

TFormExc* FormExc = nullptr;

TFormExc::TFormExc() {
  SetCaption(W("Información de Excepción"));
  SetBounds(0, 0, 439, 258);
  // The minimum and maximum equal the size set above, so the form cannot be resized.
  SetConstraints({439, 258, 439, 258});
  SetPosition(poScreenCenter);

  Panel1 = new TPanel(this);
  Panel1->SetHeight(65);
  Panel1->SetAlign(alTop);
  Label1 = new TLabel(Panel1);
  Label1->SetWordWrap(true);
  Label1->SetBounds(8, 6, 420, 16);
  Label1->SetCaption(W("Se ha generado una Excepción en un Módulo de Programa"));
  Label2 = new TLabel(Panel1);
  Label2->SetBounds(8, 34, 90, 16);
  Label2->SetCaption(W("Código de Error:"));
  Edit1 = new TEdit(Panel1);
  Edit1->SetBounds(104, 31, 120, 21);
  Edit1->SetReadOnly(true);

  Splitter1 = new TSplitter(this);
  Splitter1->SetAlign(alTop);
  Splitter1->SetHeight(3);

  Panel2 = new TPanel(this);
  Panel2->SetAlign(alClient);
  Label3 = new TLabel(Panel2);
  Label3->SetBounds(8, 4, 200, 16);
  Label3->SetCaption(W("Información del Error:"));
  Memo1 = new TMemo(Panel2);
  Memo1->SetBounds(8, 22, 418, 60);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ssVertical);
  Label4 = new TLabel(Panel2);
  Label4->SetWordWrap(true);
  Label4->SetBounds(8, 86, 418, 28);
  Label4->SetCaption(W("Consulte el manual del programa para una descripción más detallada y posibles causas."));
  Label5 = new TLabel(Panel2);
  Label5->SetWordWrap(true);
  Label5->SetBounds(8, 116, 300, 40);
  Label5->SetCaption(W("¿Desea continuar? Pulse \"Si\" para continuar. Pulse \"No\" para terminar la aplicación."));
  Button1 = new TButton(Panel2);
  Button1->SetBounds(316, 122, 50, 25);
  Button1->SetCaption("Si");
  Button1->SetModalResult(mrYes);
  Button2 = new TButton(Panel2);
  Button2->SetBounds(374, 122, 50, 25);
  Button2->SetCaption("No");
  Button2->SetModalResult(mrNo);

  OnShow = Handler(this, &TFormExc::FormShow);
}

void TFormExc::FormShow(TObject*) {
  MessageBeep(MB_OK);
  // Without an exception the form shows code 0 and an empty message.
  Edit1->SetText(std::to_string(Excepcion ? Excepcion->Codigo : 0));
  Memo1->Lines()->Clear();
  Memo1->Lines()->Add(Excepcion ? Excepcion->Mensaje : "");
}

TModalResult TFormExc::Mostrar(const TExcStd& E) {
  // The pointer must be set before ShowModal, because FormShow reads it. It is cleared afterwards
  // since E may cease to exist once the catching handler ends.
  Excepcion = &E;
  const TModalResult respuesta = ShowModal();
  Excepcion = nullptr;
  return respuesta;
}

void InformarExcStd(const TExcStd& E) {
  // Only "No" closes the main form; the close box gives mrCancel and counts as going on.
  if (FormExc->Mostrar(E) == mrNo) Application->MainForm()->Close();
}

void InformarTexto(const char* Texto) {
  Application->MessageBox(Texto ? Texto : "", W("Error: Excepción Capturada:"), MB_OK);
}

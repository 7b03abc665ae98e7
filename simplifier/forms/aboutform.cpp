/*
 * Builds the about dialog entirely in its constructor, with fixed positions and no event handlers.
 * The picture and labels are children of Panel1, so their coordinates count from the panel's
 * corner, while the OK button sits directly on the form. Clicking OK sets the modal result mrOk,
 * which is what ends a modal showing.
 */
#include "simplifier/forms/aboutform.h"

#include "simplifier/forms/imagenprograma.h"
#include "simplifier/forms/texto.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm() {
  SetCaption("Acerca de ...");
  SetBorderStyle(bsDialog);
  SetClientSize(282, 318);
  SetPosition(poScreenCenter);

  Panel1 = new TPanel(this);
  Panel1->SetBounds(8, 8, 266, 261);
  Panel1->SetBevelInner(bvRaised);
  Panel1->SetBevelOuter(bvLowered);

  ProgramIcon = new TImage(Panel1);
  ProgramIcon->SetBounds(68, 12, 129, 89);
  ProgramIcon->SetStretch(true);
  ProgramIcon->LoadFromData(ImagenPrograma, TamanoImagenPrograma);

  ProductName = new TLabel(Panel1);
  ProductName->SetBounds(16, 112, 234, 20);
  ProductName->SetFont({"MS Sans Serif", 10, fsBold, clBlue});
  ProductName->SetCaption("Tolbane");
  ProductName->SetAlignment(taCenter);

  Version = new TLabel(Panel1);
  Version->SetBounds(16, 140, 90, 16);
  Version->SetFont({"MS Sans Serif", 8, fsBold, clRed});
  Version->SetCaption(W("Versión 0.2"));

  Label3 = new TLabel(Panel1);
  Label3->SetBounds(100, 140, 160, 16);
  Label3->SetFont({"MS Sans Serif", 8, 0, clTeal});
  Label3->SetCaption("Beta 2 :: 1 de Abril de 2001");

  Comments = new TLabel(Panel1);
  // Automatic sizing is turned off before the bounds are set, so the label keeps its 234 by 70 box
  // and the long caption wraps and centres inside it.
  Comments->SetAutoSize(false);
  Comments->SetBounds(16, 172, 234, 70);
  Comments->SetFont({"MS Sans Serif", 8, 0, clTeal});
  Comments->SetWordWrap(true);
  Comments->SetAlignment(taCenter);
  Comments->SetCaption(W("Programa para simplificación de Funciones Lógicas con el Método de Quine-McCluskey"));

  OKButton = new TButton(this);
  OKButton->SetBounds(103, 280, 75, 27);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetModalResult(mrOk);
}

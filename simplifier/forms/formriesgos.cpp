/*
 * Lists the static hazards of the function handed over by the main form. AsignarFuncion stores the
 * function with the form of its result and empties the window; the button then runs the search and
 * fills two memos, the implicants with a problem on the left and the terms to add on the right.
 * AsignarFuncion has to come first, as the search reads the stored members.
 */
#include "simplifier/forms/formriesgos.h"

#include "simplifier/engine/riesgosmux.h"
#include "simplifier/forms/formexc.h"
#include "simplifier/forms/texto.h"

#include <string>

TFormRiesgos* FormRiesgos = nullptr;

namespace {

// The implicant's text and the rows it covers: "1-0- {8, 12, 9, 13}".
std::string LineaImplicante(const TImplicante& implicante, TLista<int>& filas) {
  TqzString texto;
  implicante.Texto(texto);
  // The list belongs to the caller and is reused from line to line, so the rows of the previous
  // implicant must go first.
  filas.Vaciar();
  MinterminosCubiertos(implicante, filas);
  std::string linea = std::string(texto.Cadena()) + " {";
  for (int32_t i = 1; i <= filas.NumElementos; ++i) {
    if (i > 1) linea += ", ";
    linea += std::to_string(filas(i));
  }
  return linea + "}";
}

TMemo* MemoEn(TPanel* panel) {
  TMemo* memo = new TMemo(panel);
  memo->SetAlign(alClient);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssBoth);
  return memo;
}

}  // namespace

TFormRiesgos::TFormRiesgos() {
  SetCaption(W("Búsqueda de Riesgos (Posibilidad de Pulso Espurio o Glitch)"));
  SetBounds(0, 0, 423, 310);

  Panel2 = new TPanel(this);
  Panel2->SetHeight(65);
  Panel2->SetAlign(alTop);
  Label3 = new TLabel(Panel2);
  Label3->SetAutoSize(false);
  Label3->SetBounds(8, 6, 320, 16);
  Label3->SetAlignment(taCenter);
  Label3->SetFont({"MS Sans Serif", 8, fsBold, clBlue});
  Label3->SetCaption("Buscar Riesgos ...");
  Label1 = new TLabel(Panel2);
  Label1->SetWordWrap(true);
  Label1->SetBounds(8, 28, 196, 32);
  Label1->SetFont({"MS Sans Serif", 8, 0, clRed});
  Label1->SetCaption(W("Lista de Implicantes Primos Términos Problemáticos:"));
  Label2 = new TLabel(Panel2);
  Label2->SetWordWrap(true);
  Label2->SetBounds(212, 28, 196, 32);
  Label2->SetFont({"MS Sans Serif", 8, 0, clGreen});
  Label2->SetCaption(W("Lista de Implicantes primos a añadir para evitar el riesgo"));
  ButtonAnalizar = new TButton(Panel2);
  ButtonAnalizar->SetBounds(336, 4, 75, 22);
  ButtonAnalizar->SetCaption("Analizar");

  Panel1 = new TPanel(this);
  Panel1->SetAlign(alClient);
  Panel3 = new TPanel(Panel1);
  Panel3->SetWidth(205);
  Panel3->SetAlign(alLeft);
  Memo1 = MemoEn(Panel3);
  // Aligned left after Panel3, the splitter sits at that panel's right edge, and dragging it
  // shares the width between the two memos.
  Splitter1 = new TSplitter(Panel1);
  Splitter1->SetWidth(3);
  Splitter1->SetAlign(alLeft);
  Panel4 = new TPanel(Panel1);
  Panel4->SetAlign(alClient);
  Memo2 = MemoEn(Panel4);

  ButtonAnalizar->OnClick = Handler(this, &TFormRiesgos::ButtonAnalizarClick);
}

void TFormRiesgos::AsignarFuncion(const TFunLogicaCan& funcion, bool sumaProductos) {
  Funcion = funcion;
  SumaProductos = sumaProductos;
  Label3->SetCaption(W("Pulse \"Analizar\" para buscar posibles riesgos de la función."));
  Memo1->Lines()->Clear();
  Memo2->Lines()->Clear();
}

void TFormRiesgos::ButtonAnalizarClick(TObject*) {
  TListaImp problemas(100), aAnadir(100);
  TLista<int> filas;
  // Emptied before the search, so that a failure does not leave old lines under a new verdict.
  Memo1->Lines()->Clear();
  Memo2->Lines()->Clear();
  try {
    if (BuscarRiesgos(Funcion, problemas, aAnadir) != 1) {
      Label3->SetCaption(W("Error, la función no está minimizada."));
      return;
    }
    // The verdict depends on the problem list alone; the terms to add do not count.
    Label3->SetCaption(problemas.NumElementos > 0 ? W("La función tiene riesgos") : W("La función no tiene riesgos"));
    for (int32_t i = 1; i <= problemas.NumElementos; ++i) Memo1->Lines()->Add(LineaImplicante(*problemas(i), filas));
    TqzString termino;
    for (int32_t i = 1; i <= aAnadir.NumElementos; ++i) {
      const std::string linea = LineaImplicante(*aAnadir(i), filas);
      // The term is written in the same form as the minimised expression, so the user can add it
      // there as it stands.
      TerminoATexto(Funcion, termino, *aAnadir(i), SumaProductos);
      Memo2->Lines()->Add(linea + " [" + termino.Cadena() + "]");
    }
  } catch (const TExcStd& e) {
    // Errors are only reported here; unlike the main form's policy, no question about closing the
    // function follows.
    InformarExcStd(e);
  } catch (const char* texto) {
    InformarTexto(texto);
  }
}

// The main window: the active function as a truth table, its minimisation
// with progress and stage columns, and the menu that reaches the other forms.
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/quinemccluskeyalg.h"

#include <string_view>

class TFormMain : public TForm, public TProgresoQMC {
 public:
  TFormMain();

  TMainMenu* MainMenu1;
  TMenuItem* Archivo1;
  TMenuItem* Especificar1;
  TMenuItem* N1;
  TMenuItem* AbrirFuncin1;
  TMenuItem* Guardarcomo1;
  TMenuItem* CerrarFuncin1;
  TMenuItem* N3;
  TMenuItem* Salir1;
  TMenuItem* Simplificacin1;
  TMenuItem* MtodoQuineMcCluskey1;
  TMenuItem* N2;
  TMenuItem* SumadeProductos1;
  TMenuItem* Herramientas1;
  TMenuItem* ComparardosFuncionesLgicas1;
  TMenuItem* AnalizarRiesgosdelaFuncin1;
  TMenuItem* ImplementacindeFuncionesconMultiplexores1;
  TMenuItem* Personalizar1;
  TMenuItem* CambiarFondo1;
  TMenuItem* Ayuda1;
  TMenuItem* Acercade1;
  TPanel* Panel1;
  TLabel* Label1;
  TEdit* Edit1;
  TProgressBar* ProgressBar1;
  TStatusBar* StatusBar1;
  TPanel* Panel2;
  TStringGrid* StringGrid1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TFontDialog* FontDialog1;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Salir1Click(TObject* Sender);
  void Acercade1Click(TObject* Sender);
  void AbrirFuncin1Click(TObject* Sender);
  void Especificar1Click(TObject* Sender);
  void Guardarcomo1Click(TObject* Sender);
  void CerrarFuncin1Click(TObject* Sender);
  void MtodoQuineMcCluskey1Click(TObject* Sender);
  void SumadeProductos1Click(TObject* Sender);
  void CambiarFondo1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void ComparardosFuncionesLgicas1Click(TObject* Sender);
  void AnalizarRiesgosdelaFuncin1Click(TObject* Sender);
  void ImplementacindeFuncionesconMultiplexores1Click(TObject* Sender);

  void MostrarTablaVerdad();
  void LimpiarTabla();
  void MostrarListaImp(int Columna, const TqzString& Titulo, const TListaImp& Lista);
  void HabilitarMenus();
  void DeshabilitarMenus();

  // Called by the engine during a run; both let window messages through.
  int MostrarProgreso(int Porcentaje, const char* Texto) override;
  void MostrarIteracion(int Etapa, const TListaImp& Lista, const TqzString& Titulo) override;

  // The error policy: the exception form or a message box, then the
  // closing question (after the run, when one is going on).
  void TratarExcStd(const TExcStd& E);
  void TratarTexto(const char* Texto);

  bool FuncionActiva = false;
  TFunLogicaCan Funcion{0};
  bool SumaProductos = true;

 private:
  bool CerrarFuncion();
  void Especificar(bool Cargada);
  void PonerActiva(bool Activa);
  void Estado(std::string_view Texto);
  void LimpiarEtapas();
  void TerminarEjecucion();
  void MostrarFallo(bool ConExpresion);

  bool ejecutando_ = false;
  bool cierrePendiente_ = false;
};

extern TFormMain* FormMain;

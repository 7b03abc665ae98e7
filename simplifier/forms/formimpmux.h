// The active function built with one multiplexer: control variables named
// by the user, or the cheapest choice of a given number of them, with the
// reordered truth table and the data input of each control combination.
#pragma once

#include "platform/vcl/vcl.h"
#include "simplifier/engine/funlogicacan.h"

#include <string>

class TFormImpMux : public TForm {
 public:
  TFormImpMux();

  TGroupBox* GroupBox1;
  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label2;
  TEdit* Edit2;
  TCheckBox* CheckBox1;
  TLabel* Label3;
  TEdit* Edit3;
  TButton* ButtonA;
  TButton* Button1;
  TProgressBar* ProgressBar1;
  TGroupBox* GroupBox2;
  TStringGrid* StringGrid1;
  TSplitter* Splitter1;
  TGroupBox* GroupBox3;
  TGroupBox* GroupBox4;
  TStringGrid* StringGrid2;
  TSplitter* Splitter2;
  TGroupBox* GroupBox5;
  TMemo* Memo1;

  void FormShow(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Edit2Change(TObject* Sender);
  void ButtonAClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid2DblClick(TObject* Sender);

  void AnalizarManual();
  void AnalizarAutomatico();
  void MostrarTablaFuncion(const std::string& CabeceraControl, const std::string& CabeceraDato,
                           const TLista<TqzString>& Valores, const TLista<TqzString>& Datos,
                           const TLista<TqzString>& Controles);
  void MostrarImplementacion(const std::string& CabeceraControl, const TLista<TqzString>& Etiquetas,
                             const TLista<TqzString>& Expresiones);

  // Replaced by the main form before each showing.
  TFunLogicaCan Funcion{0};

 private:
  struct Implementacion;
  void Avisar(std::string_view Texto);
  bool Implementar(const TLista<TqzString>& Controles, Implementacion& Salida);
  void AvisarFallo(const Implementacion& Salida);
  void Mostrar(const TLista<TqzString>& Controles, const Implementacion& Salida);
  void PonerControles(bool Habilitados);
};

extern TFormImpMux* FormImpMux;

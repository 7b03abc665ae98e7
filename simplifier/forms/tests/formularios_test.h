// A fixture for the program's forms: windows that open are answered in
// order by the actions a test queues, and each test works in a folder of
// its own.
#pragma once

#include "test_support/test_pictures.h"
#include "platform/vcl/modal_seam.h"
#include "simplifier/engine/tests/carpetatemporal.h"
#include "platform/text1252/text1252.h"
#include "simplifier/forms/formespfunlog.h"
#include "simplifier/forms/formmain.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

// A function as typed into the function entry form, FormEspFunLog (UTF-8).
struct Definicion {
  std::string nombre, variables, minterminos, indiferencias;
  bool minterminosPorExpresion = false;
  bool indiferenciasPorExpresion = false;
};

inline std::string Utf8(std::string_view cp1252) { return Cp1252AUtf8(cp1252); }

inline void Escribir(const Definicion& d) {
  TFormEspFunLog* f = FormEspFunLog;
  f->Edit1->SetText(Utf8ACp1252(d.nombre));
  f->Edit2->SetText(Utf8ACp1252(d.variables));
  (d.minterminosPorExpresion ? f->RBExp1 : f->RBMin1)->SetChecked(true);
  (d.minterminosPorExpresion ? f->Edit4 : f->Edit3)->SetText(Utf8ACp1252(d.minterminos));
  (d.indiferenciasPorExpresion ? f->RBMExp1 : f->RBMMin1)->SetChecked(true);
  (d.indiferenciasPorExpresion ? f->Edit6 : f->Edit5)->SetText(Utf8ACp1252(d.indiferencias));
}

class FormulariosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalLog();
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(carpeta.Ruta());
    SetModalResponder([this](TModalWindow& w) { Siguiente(w); });
  }

  void TearDown() override {
    if (FormMain->FuncionActiva) {
      Olvidar();
      Esperar(Contestar(IDYES));
      FormMain->CerrarFuncin1Click(nullptr);
    }
    SetModalResponder(nullptr);
    std::filesystem::current_path(anterior_);
  }

  void Esperar(TModalResponder accion) { pendientes_.push_back(std::move(accion)); }
  bool SinPendientes() const { return pendientes_.empty(); }
  void Olvidar() { pendientes_.clear(); }

  static TModalResponder Contestar(int id) {
    return [id](TModalWindow& w) {
      EXPECT_EQ(w.Kind(), mkMessageBox) << Utf8(w.Caption());
      w.Answer(id);
    };
  }
  static TModalResponder Elegir(const std::string& ruta) {
    return [ruta](TModalWindow& w) { w.ChooseFile(ruta); };
  }
  static TModalResponder Cancelar() {
    return [](TModalWindow& w) { w.Cancel(); };
  }
  // Types the definition and presses "Aceptar"; a refused definition
  // leaves the form with "Cancelar".
  static TModalResponder Aceptar(const Definicion& d) {
    return [d](TModalWindow& w) {
      EXPECT_EQ(w.Form(), FormEspFunLog);
      Escribir(d);
      FormEspFunLog->Button1->Click();
      if (FormEspFunLog->ModalResult() == mrNone) FormEspFunLog->Button2->Click();
    };
  }

  // Makes the definition the active function through "Especificar".
  void Especificar(const Definicion& d) {
    Esperar(Aceptar(d));
    FormMain->Especificar1Click(nullptr);
    ASSERT_TRUE(FormMain->FuncionActiva);
    ASSERT_TRUE(SinPendientes());
  }

  // A picture of the window as it shows now.
  static void Retratar(TForm* form, const std::string& nombre) {
    const std::string ruta = TestPicturePath("tolbane/" + nombre);
    EXPECT_TRUE(form->Handle()->grab().toImage().save(QString::fromStdString(ruta))) << ruta;
  }

  std::string Estado() const { return Utf8(FormMain->StatusBar1->SimpleText()); }
  std::string Celda(int c, int r) const { return FormMain->StringGrid1->Cells[c][r]; }

  CarpetaTemporal carpeta;

 private:
  void Siguiente(TModalWindow& w) {
    if (pendientes_.empty()) {
      ADD_FAILURE() << "unexpected window: " << Utf8(w.Caption()) << " " << Utf8(w.Text());
      w.Cancel();
      return;
    }
    TModalResponder accion = std::move(pendientes_.front());
    pendientes_.pop_front();
    accion(w);
  }

  std::deque<TModalResponder> pendientes_;
  std::filesystem::path anterior_;
};

// A form holding each control the way the simplifier's forms use them, and
// a fixture that answers modal windows and resets the log.
#pragma once

#include "platform/vcl/modal_seam.h"
#include "platform/vcl/vcl.h"

#include <gtest/gtest.h>

#include <memory>

// The constructor builds the whole form in code, each control receiving its owner or parent as it
// is made. The pointers are plain and this class deletes nothing through them. Tests depend on
// several captions, sizes and options set here, so a change can break them.
class TTestForm : public TForm {
 public:
  TTestForm() {
    SetCaption("Formulario de Prueba \xF3");
    SetBounds(0, 0, 675, 480);
    SetFont({"MS Sans Serif", 8, 0, clBlack});

    MainMenu1 = new TMainMenu(this);
    Archivo1 = new TMenuItem(MainMenu1, "&Funci\xF3n");
    Abrir1 = new TMenuItem(Archivo1, "&Abrir");
    N1 = new TMenuItem(Archivo1, "-");
    Salir1 = new TMenuItem(Archivo1, "&Salir");
    Opciones1 = new TMenuItem(MainMenu1, "&Simplificaci\xF3n");
    SumadeProductos1 = new TMenuItem(Opciones1, "Obtener Suma de Productos");
    SumadeProductos1->SetChecked(true);
    SumadeProductos1->SetDefault(true);
    // A click turns the check mark over, starting from the checked state set above.
    SumadeProductos1->OnClick = [this](TObject*) { SumadeProductos1->SetChecked(!SumadeProductos1->Checked()); };
    SetMenu(MainMenu1);

    Panel1 = new TPanel(this);
    Panel1->SetHeight(41);
    Panel1->SetAlign(alTop);
    Panel1->SetBevelOuter(bvLowered);
    Label1 = new TLabel(Panel1);
    Label1->SetBounds(8, 13, 100, 13);
    Label1->SetCaption("Expresi\xF3n Simplif. F");
    Edit1 = new TEdit(Panel1);
    Edit1->SetBounds(120, 9, 521, 21);
    ProgressBar1 = new TProgressBar(Panel1);
    ProgressBar1->SetBounds(8, 12, 649, 16);
    // Hidden at first because it shares the panel with the label and the edit: it covers x from 8
    // to 657 and would lie across Edit1, which runs from 120 to 641.
    ProgressBar1->Hide();

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetSimplePanel(true);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetCaption("Definici\xF3n:");
    GroupBox1->SetWidth(230);
    GroupBox1->SetAlign(alLeft);
    // Bounds of the controls in the box are relative to the box, not to the form.
    RBMin1 = new TRadioButton(GroupBox1);
    RBMin1->SetBounds(10, 20, 200, 17);
    RBMin1->SetCaption("Lista de sus Mint\xE9rminos");
    RBMin1->SetHint("Especificar la funci\xF3n como lista de mint\xE9rminos ");
    RBMin1->SetShowHint(true);
    RBExp1 = new TRadioButton(GroupBox1);
    RBExp1->SetBounds(10, 40, 200, 17);
    RBExp1->SetCaption("Expresi\xF3n L\xF3gica");
    CheckBox1 = new TCheckBox(GroupBox1);
    CheckBox1->SetBounds(10, 62, 200, 17);
    CheckBox1->SetCaption("Selecci\xF3n autom\xE1tica de las VC");
    Memo1 = new TMemo(GroupBox1);
    Memo1->SetBounds(10, 84, 210, 80);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssBoth);
    // Frames Edit2: the bevel spans 218 by 40 from (6, 170), and the edit, 120 by 21 from (12,
    // 180), lies inside.
    Bevel1 = new TBevel(GroupBox1);
    Bevel1->SetBounds(6, 170, 218, 40);
    Edit2 = new TEdit(GroupBox1);
    Edit2->SetBounds(12, 180, 120, 21);
    OKBtn = new TButton(GroupBox1);
    OKBtn->SetBounds(10, 220, 75, 25);
    OKBtn->SetCaption("&Aceptar");
    // The default button answers Enter pressed in an edit, so such a press ends a modal run with
    // mrOk.
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    CancelBtn = new TButton(GroupBox1);
    CancelBtn->SetBounds(95, 220, 75, 25);
    CancelBtn->SetCaption("&Cancelar");
    CancelBtn->SetModalResult(mrCancel);

    Splitter1 = new TSplitter(this);

    Panel2 = new TPanel(this);
    // Takes the room left over by the top panel, the status bar and the left-hand box.
    Panel2->SetAlign(alClient);
    Panel2->SetBevelOuter(bvLowered);
    StringGrid1 = new TStringGrid(Panel2);
    StringGrid1->SetAlign(alClient);
    // The grid tests use 65 and 16 as plain numbers; change them together.
    StringGrid1->SetDefaultColWidth(65);
    StringGrid1->SetDefaultRowHeight(16);
    StringGrid1->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSizing |
                            goColSizing);

    OpenDialog1 = new TOpenDialog(this);
    // Completes names typed without an extension. SaveDialog1 gets no default extension here.
    OpenDialog1->SetDefaultExt("txt");
    OpenDialog1->SetTitle("Abrir Funci\xF3n L\xF3gica");
    SaveDialog1 = new TSaveDialog(this);
    // The overwrite prompt and the demand for an existing folder are what bring up the message
    // boxes the save test answers.
    SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing);
    SaveDialog1->SetTitle("Salvar Funci\xF3n L\xF3gica");
    FontDialog1 = new TFontDialog(this);
  }

  TMainMenu* MainMenu1;
  TMenuItem *Archivo1, *Abrir1, *N1, *Salir1, *Opciones1, *SumadeProductos1;
  TPanel* Panel1;
  TLabel* Label1;
  TEdit* Edit1;
  TProgressBar* ProgressBar1;
  TStatusBar* StatusBar1;
  TGroupBox* GroupBox1;
  TRadioButton *RBMin1, *RBExp1;
  TCheckBox* CheckBox1;
  TMemo* Memo1;
  TBevel* Bevel1;
  TEdit* Edit2;
  TButton *OKBtn, *CancelBtn;
  TSplitter* Splitter1;
  TPanel* Panel2;
  TStringGrid* StringGrid1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TFontDialog* FontDialog1;
};

// The button's Handle() must be a QAbstractButton, since the definition casts to it without a
// check.
void UserClick(TControl* button);

// A fresh test form for each test; the responder and the exception handler
// a test installs are removed after it.
class LayerTest : public ::testing::Test {
 protected:
  // Lets a test count log entries and index them from zero.
  void SetUp() override { ClearModalLog(); }
  void TearDown() override {
    // Responders and handlers often capture a test's local variables by reference, and those are
    // gone once its body returns.
    SetModalResponder(nullptr);
    Application->OnException = nullptr;
  }
  // The responder stays for every later window until another call replaces it.
  void Respond(TModalResponder responder) { SetModalResponder(std::move(responder)); }

  // Made with the fixture object, before SetUp() runs, so members of derived fixtures can already
  // use it. It is destroyed after TearDown().
  std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
};

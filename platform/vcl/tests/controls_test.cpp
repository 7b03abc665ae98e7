/*
 * Works the controls of a test form from both sides: through the layer's own methods, and through
 * the Qt widgets and actions behind them, as a user would. A value set on one side is read back on
 * the other, so that texts, states and colours have to agree. Handlers count their calls or note
 * what they see, which shows when an event fires and when it must not. Tests that need painting,
 * focus or real visibility show the form first and hide it again at the end.
 */
#include "test_support/focus_marks.h"
#include "test_support/test_pictures.h"
#include "test_support/user_input.h"
#include "platform/vcl/tests/test_form.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using ControlsTest = LayerTest;

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaInTheirOrder) {
  const int clientH = form->ClientHeight();
  // From the top, the panel takes 41 pixels, the status bar keeps the bottom edge and the group
  // box gets the height between them. From the left, the group box is 230 wide and the splitter 3,
  // so the second panel starts at 233 and has 675 - 233 = 442 left.
  EXPECT_EQ(form->Panel1->Top(), 0);
  EXPECT_EQ(form->Panel1->Width(), 675);
  EXPECT_EQ(form->StatusBar1->Top() + form->StatusBar1->Height(), clientH);
  EXPECT_EQ(form->GroupBox1->Left(), 0);
  EXPECT_EQ(form->GroupBox1->Top(), 41);
  EXPECT_EQ(form->GroupBox1->Height(), clientH - 41 - form->StatusBar1->Height());
  EXPECT_EQ(form->Splitter1->Left(), 230);
  EXPECT_EQ(form->Panel2->Left(), 233);
  EXPECT_EQ(form->Panel2->Width(), 675 - 233);
  // The grid fills the panel inside its bevel.
  EXPECT_GT(form->StringGrid1->Width(), form->Panel2->Width() - 4);

  // The extra width goes to the controls that fill the room: the second panel grows to 800 - 233 =
  // 567, while the group box and splitter keep theirs.
  form->SetBounds(0, 0, 800, 500);
  EXPECT_EQ(form->Panel1->Width(), 800);
  EXPECT_EQ(form->Panel2->Width(), 800 - 233);

  // The drag widens the group box from 230 to 270 and pushes the panel from 233 to 273.
  form->Splitter1->DragBy(40);
  EXPECT_EQ(form->GroupBox1->Width(), 270);
  EXPECT_EQ(form->Panel2->Left(), 273);
  // Taken literally this would give 270 - 1000 = -730; the width stops at the splitter's minimum
  // instead.
  form->Splitter1->DragBy(-1000);
  EXPECT_EQ(form->GroupBox1->Width(), form->Splitter1->MinSize());

  // A hidden aligned control leaves its room to the others.
  form->Panel1->Hide();
  EXPECT_EQ(form->GroupBox1->Top(), 0);
}

TEST_F(ControlsTest, TextsCrossTheWidgetsAsWindows1252) {
  // The byte \x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
  // the two conversions apart; \xF1 is the same letter in both.
  form->Edit1->SetText("~A*B+C \xF1 \x80");
  EXPECT_EQ(static_cast<QLineEdit*>(form->Edit1->Handle())->text(), QString::fromUtf8("~A*B+C ñ €"));
  EXPECT_EQ(form->Edit1->Text(), "~A*B+C \xF1 \x80");
  EXPECT_EQ(form->Label1->Caption(), "Expresi\xF3n Simplif. F");
  EXPECT_EQ(form->Handle()->windowTitle(), QString::fromUtf8("Formulario de Prueba ó"));
  EXPECT_EQ(form->Archivo1->Caption(), "&Funci\xF3n");
  EXPECT_EQ(form->GroupBox1->Caption(), "Definici\xF3n:");
  // What the user types comes back as Windows-1252 too.
  static_cast<QLineEdit*>(form->Edit2->Handle())->insert(QString::fromUtf8("Función"));
  EXPECT_EQ(form->Edit2->Text(), "Funci\xF3n");
}

TEST_F(ControlsTest, EditChangeFiresFromCodeAndFromTheUserButNotWithoutAChange) {
  int changes = 0;
  form->Edit2->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, form->Edit2);
    ++changes;
  };
  form->Edit2->SetText("A, B");
  // Setting the text it already has is not a change, so the count stays at 1.
  form->Edit2->SetText("A, B");
  EXPECT_EQ(changes, 1);
  // insert() writes at the cursor, which setting the text left at its end, hence "A, BC". It
  // stands for typing and fires OnChange as SetText does.
  static_cast<QLineEdit*>(form->Edit2->Handle())->insert("C");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(form->Edit2->Text(), "A, BC");
}

// An edit has no length limit of its own: a long text, set or pasted, is
// kept whole.
TEST_F(ControlsTest, EditsKeepLongTextsWhole) {
  // QLineEdit cuts texts at 32767 characters unless told otherwise. A length of 100000 is far
  // beyond that, and both ways in, setting and inserting, have to let it through.
  const std::string largo(100000, 'a');
  form->Edit1->SetText(largo);
  EXPECT_EQ(form->Edit1->Text(), largo);
  form->Edit2->SetText("");
  static_cast<QLineEdit*>(form->Edit2->Handle())->insert(QString::fromStdString(largo));
  EXPECT_EQ(form->Edit2->Text(), largo);
}

TEST_F(ControlsTest, RadioButtonsExcludeEachOtherAndFireWhenTheyBecomeChecked) {
  std::vector<TObject*> clicks;
  form->RBMin1->OnClick = [&](TObject* s) { clicks.push_back(s); };
  form->RBExp1->OnClick = [&](TObject* s) { clicks.push_back(s); };

  form->RBMin1->SetChecked(true);  // from code, as the forms do
  EXPECT_TRUE(form->RBMin1->Checked());
  EXPECT_EQ(clicks, std::vector<TObject*>{form->RBMin1});

  static_cast<QRadioButton*>(form->RBExp1->Handle())->click();  // the user
  EXPECT_TRUE(form->RBExp1->Checked());
  EXPECT_FALSE(form->RBMin1->Checked());
  // Only the button that became checked is added; RBMin1 lost its check in the same click without
  // firing.
  EXPECT_EQ(clicks, (std::vector<TObject*>{form->RBMin1, form->RBExp1}));

  static_cast<QRadioButton*>(form->RBExp1->Handle())->click();  // already checked
  form->RBExp1->SetChecked(true);
  EXPECT_EQ(clicks.size(), 2u);

  // In Qt, the checked button of an exclusive group ignores setChecked(false). Here the call has
  // to work all the same, leaving neither button checked.
  form->RBExp1->SetChecked(false);  // unchecking fires nothing
  EXPECT_FALSE(form->RBExp1->Checked());
  EXPECT_FALSE(form->RBMin1->Checked());
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ControlsTest, CheckBoxFiresOnEveryChange) {
  int clicks = 0;
  form->CheckBox1->OnClick = [&](TObject*) { ++clicks; };
  form->CheckBox1->SetChecked(true);
  // The second call changes nothing and fires nothing. Unlike a radio button, a check box also
  // fires when it loses its check, as the click below shows.
  form->CheckBox1->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  static_cast<QCheckBox*>(form->CheckBox1->Handle())->click();
  EXPECT_FALSE(form->CheckBox1->Checked());
  EXPECT_EQ(clicks, 2);
}

// The handlers see the state the user's click or key has made, whichever
// button fired.
TEST_F(ControlsTest, ChecksAndRadioButtonsNotifyAfterTheUserChangedThem) {
  using namespace user_input;
  struct Seen {
    TObject* sender;
    bool min, exp, check;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // The states are read inside the handler, so a button that fired before the change was complete
  // would leave the old values in the list.
  const auto note = [&](TObject* sender) {
    seen.push_back({sender, form->RBMin1->Checked(), form->RBExp1->Checked(), form->CheckBox1->Checked()});
  };
  form->RBMin1->OnClick = note;
  form->RBExp1->OnClick = note;
  form->CheckBox1->OnClick = note;
  // This fires too, but the entry is dropped when the first step clears the list.
  form->RBMin1->SetChecked(true);
  form->Show();
  Settle();
  TRadioButton* min = form->RBMin1;
  TRadioButton* exp = form->RBExp1;
  TCheckBox* check = form->CheckBox1;
  // The steps depend on their order, since each starts from the state and focus the one before
  // left. The arrow keys move the check between the radio buttons, with one entry for the newly
  // checked one, and Space acts on the check box just clicked. A click on a button already checked
  // leaves the list empty.
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<Seen> seen;
  } steps[] = {
      {"click the second radio button", [&] { Click(exp->Handle()); }, {{exp, false, true, false}}},
      {"click it again", [&] { Click(exp->Handle()); }, {}},
      {"Up", [&] { Key(Qt::Key_Up); }, {{min, true, false, false}}},
      {"Down", [&] { Key(Qt::Key_Down); }, {{exp, false, true, false}}},
      {"click the check box", [&] { Click(check->Handle()); }, {{check, false, true, true}}},
      {"Space", [&] { Key(Qt::Key_Space); }, {{check, false, true, false}}},
      {"click the first radio button", [&] { Click(min->Handle()); }, {{min, true, false, false}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    seen.clear();
    step.act();
    EXPECT_EQ(seen, step.seen);
  }
  form->Hide();
}

TEST_F(ControlsTest, MemoLinesAreAddedClearedAndReadWhole) {
  TMemoLines* lines = form->Memo1->Lines();
  EXPECT_EQ(lines->Count(), 0);
  // A text document looks the same with no line and with one empty line, so the memo has to keep
  // the two apart: the count goes from 0 to 1 here.
  lines->Add("");
  EXPECT_EQ(lines->Count(), 1);
  EXPECT_EQ((*lines)[0], "");
  lines->Clear();
  // The message has 41 characters and the filler 214, which makes 255.
  const std::string longLine = "TLista:operator()->\xCDndice fuera de rango " + std::string(214, 'x');
  ASSERT_EQ(longLine.size(), 255u);
  lines->Add(longLine);
  lines->Add("01- {2, 3}");
  EXPECT_EQ(lines->Count(), 2);
  EXPECT_EQ((*lines)[0], longLine);
  // The last line gets its "\r\n" as well, so the text is not just the lines joined.
  EXPECT_EQ(lines->Text(), longLine + "\r\n01- {2, 3}\r\n");
  // With two lines the valid indexes are 0 and 1; the first one past the end throws.
  EXPECT_THROW((*lines)[2], Exception);
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
}

TEST_F(ControlsTest, VisibilityEnablingAndHints) {
  EXPECT_FALSE(form->Visible());
  // Visible() tells the control's own setting, true even while the form is hidden. The widget's
  // isVisible() also depends on its parents, which is why the form is shown before that is
  // checked.
  EXPECT_TRUE(form->Edit1->Visible());
  form->Edit1->Hide();
  form->ProgressBar1->Show();
  form->Show();
  EXPECT_FALSE(form->Edit1->Handle()->isVisible());
  EXPECT_TRUE(form->ProgressBar1->Handle()->isVisible());
  form->Edit1->SetEnabled(false);
  EXPECT_FALSE(form->Edit1->Enabled());
  EXPECT_FALSE(form->Edit1->Handle()->isEnabled());

  EXPECT_EQ(form->RBMin1->Handle()->toolTip(), QString::fromUtf8("Especificar la función como lista de mintérminos "));
  // Without ShowHint the widget loses its tool tip text altogether.
  form->RBMin1->SetShowHint(false);
  EXPECT_TRUE(form->RBMin1->Handle()->toolTip().isEmpty());
  form->Hide();
}

// Tab brings the focus mark to each kind of control.
TEST_F(ControlsTest, TabShowsTheFocusMarkOnEachKindOfControl) {
  form->Show();
  // A widget gets the real focus only in an active window, so the window is activated and the
  // events are processed before the tour begins.
  form->Handle()->activateWindow();
  form->Edit1->Handle()->setFocus();
  Application->ProcessMessages();
  const FocusTour tour = TabRound(
      {form->RBMin1->Handle(), form->CheckBox1->Handle(), form->OKBtn->Handle(), form->CancelBtn->Handle()}, 12,
      [] { Application->ProcessMessages(); },
      [this](int stop) {
        form->Handle()->grab().save(
            QString::fromStdString(TestPicturePath("vcl_focus/stop " + std::to_string(stop) + ".png")));
      });
  // Comparing captions instead of widget pointers makes a failure name the controls concerned.
  EXPECT_EQ(Captions(tour.unmarked), std::vector<std::string>{});
  EXPECT_EQ(Captions(tour.missed), std::vector<std::string>{});
  form->Hide();
}

// A disabled edit is filled with the face colour, as the platform draws
// one; an enabled one stays white.
TEST_F(ControlsTest, DisabledEditsAreGrey) {
  form->Show();
  for (TControl* field : std::initializer_list<TControl*>{form->Edit1, form->Memo1}) {
    for (bool enabled : {true, false}) {
      field->SetEnabled(enabled);
      // The field is drawn anew for each state and judged by its middle pixel, away from the
      // frame.
      const QImage picture = field->Handle()->grab().toImage();
      const QColor inside = picture.pixelColor(picture.width() / 2, picture.height() / 2);
      EXPECT_EQ(inside, enabled ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0))
          << field->Handle()->metaObject()->className() << (enabled ? " enabled" : " disabled");
    }
  }
  form->Hide();
}

TEST_F(ControlsTest, LabelsFitTheirTextAndFontsCarryStyleAndColour) {
  const int before = form->Label1->Width();
  form->Label1->SetCaption("Expresi\xF3n Simplif. F de una funci\xF3n larga");
  EXPECT_GT(form->Label1->Width(), before);

  // TColor holds blue in its high byte, so clBlue is 0xFF0000 and must reach the palette as
  // QColor(0, 0, 255).
  TFont bold{"MS Sans Serif", 10, fsBold, clBlue};
  form->Label1->SetFont(bold);
  EXPECT_EQ(form->Label1->Font(), bold);
  EXPECT_TRUE(form->Label1->Handle()->font().bold());
  EXPECT_EQ(form->Label1->Handle()->palette().color(QPalette::WindowText), QColor(0, 0, 255));

  // With word wrap on, the label keeps the width it is given and fits its text by growing in
  // height: at 60 pixels this caption needs more than two lines.
  form->Label1->SetWordWrap(true);
  form->Label1->SetWidth(60);
  // The literal is split after \xF3 because the d that follows would be read as one more hex
  // digit.
  form->Label1->SetCaption(
      "Se ha generado una Excepci\xF3n en un M\xF3"
      "dulo de Programa");
  EXPECT_EQ(form->Label1->Width(), 60);
  EXPECT_GT(form->Label1->Height(), 2 * QFontMetrics(form->Label1->Handle()->font()).height());
}

TEST_F(ControlsTest, ProgressAndStatusBars) {
  TProgressBar* bar = form->ProgressBar1;
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 100);
  bar->SetPosition(51);
  EXPECT_EQ(bar->Position(), 51);
  // A position above the maximum is cut to it, 120 to 100.
  bar->SetPosition(120);
  EXPECT_EQ(bar->Position(), 100);
  // Six steps of 1 bring the bar from 0 to its maximum of 6. The seventh starts again at 0: StepIt
  // wraps round where SetPosition stops at the limit.
  bar->SetMax(6);
  bar->SetPosition(0);
  bar->SetStep(1);
  for (int i = 0; i < 6; ++i) bar->StepIt();
  EXPECT_EQ(bar->Position(), 6);
  bar->StepIt();
  EXPECT_EQ(bar->Position(), 0);

  form->StatusBar1->SetSimpleText("Progreso actual: 51 / 100 [ - ]");
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Progreso actual: 51 / 100 [ - ]");
  EXPECT_EQ(form->StatusBar1->Handle()->findChild<QLabel*>()->text(), QString("Progreso actual: 51 / 100 [ - ]"));
  EXPECT_EQ(form->StatusBar1->Align(), alBottom);
}

TEST_F(ControlsTest, MenuItemsCheckOnlyThroughTheirHandlersAndDisabledOnesDoNothing) {
  QAction* sum = form->SumadeProductos1->Action();
  EXPECT_TRUE(sum->isChecked());
  EXPECT_TRUE(sum->font().bold());
  // The item and its action must agree after the trigger: both were checked and both are now
  // unchecked.
  sum->trigger();
  EXPECT_FALSE(form->SumadeProductos1->Checked());
  EXPECT_FALSE(sum->isChecked());

  int clicks = 0;
  form->Abrir1->OnClick = [&](TObject*) { ++clicks; };
  form->Abrir1->Action()->trigger();
  form->Abrir1->Action()->trigger();
  EXPECT_FALSE(form->Abrir1->Action()->isChecked());  // an unchecked item stays so
  form->Abrir1->SetEnabled(false);
  form->Abrir1->Action()->trigger();
  // Two triggers counted; the third came while the item was disabled and never reached the
  // handler.
  EXPECT_EQ(clicks, 2);

  EXPECT_TRUE(form->N1->Action()->isSeparator());
  // The separator still has a caption, the single dash, although it is drawn as a line.
  EXPECT_EQ(form->N1->Caption(), "-");
  ASSERT_EQ(form->MainMenu1->Bar()->actions().size(), 2);
  EXPECT_EQ(form->MainMenu1->Bar()->actions()[1]->text(), QString::fromUtf8("&Simplificación"));
  EXPECT_THROW(TMenuItem(form->Abrir1, "Nada"), Exception);
}

TEST_F(ControlsTest, ImagesLoadPicturesEmbeddedInTheProgram) {
  TImage image(form->Panel2);
  // The PNG is made in memory, so the test needs no picture file.
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  EXPECT_TRUE(image.LoadFromData(png.constData(), static_cast<std::size_t>(png.size())));
  EXPECT_EQ(static_cast<QLabel*>(image.Handle())->pixmap().size(), QSize(8, 4));
  // The 13 is the length of the text without its closing zero. Bytes that are no picture, and no
  // bytes at all, give false instead of an exception.
  EXPECT_FALSE(image.LoadFromData("not a picture", 13));
  EXPECT_FALSE(image.LoadFromData(nullptr, 0));
}

TEST_F(ControlsTest, DeletingAControlUnlinksItFromItsParent) {
  const int before = form->Panel1->ControlCount();
  // The control is deleted directly while its panel and form live on, so the panel has to drop it
  // from its list at once.
  delete form->Edit1;
  EXPECT_EQ(form->Panel1->ControlCount(), before - 1);
  // The taller panel moves the group box down from 41 to 50, which shows that the realigning ran
  // to its end.
  form->Panel1->SetHeight(50);  // realigning does not touch the deleted one
  EXPECT_EQ(form->GroupBox1->Top(), 50);
}

TEST_F(ControlsTest, RendersTheTestFormToAPicture) {
  form->SetVisible(true);
  form->StatusBar1->SetSimpleText("Hay una Funci\xF3n L\xF3gica Activa");
  form->Memo1->Lines()->Add("1-0- {8, 12, 9, 13} [A*~C]");
  form->RBMin1->SetChecked(true);
  form->CheckBox1->SetChecked(true);
  form->Edit1->SetText("A*~C + B");
  form->StringGrid1->SetColCount(6);
  form->StringGrid1->SetRowCount(9);
  const char* titles[] = {"Num", "Minterm", "Valor F", "Implicantes(1)", "I. P. Esenciales", "Cobertura"};
  for (int c = 0; c < 6; ++c) form->StringGrid1->Cells[c][0] = titles[c];
  // Row 0 holds the titles, so row r describes the number r - 1. For r = 6, m is 5, and its bits
  // 4, 2 and 1 give "101".
  for (int r = 1; r < 9; ++r) {
    form->StringGrid1->Cells[0][r] = std::to_string(r - 1);
    const int m = r - 1;
    form->StringGrid1->Cells[1][r] = std::string(m & 4 ? "1" : "0") + (m & 2 ? "1" : "0") + (m & 1 ? "1" : "0");
    // Every third row gets an X: rows 3 and 6.
    form->StringGrid1->Cells[2][r] = r % 3 ? "1" : "X";
  }
  Application->ProcessMessages();
  const QImage picture = form->Handle()->grab().toImage();
  // grab() gives device pixels, so this size holds at a device pixel ratio of 1.
  EXPECT_EQ(picture.size(), QSize(675, 480));
  EXPECT_TRUE(picture.save(QString::fromStdString(TestPicturePath("vcl_form.png"))));
  form->Hide();
}

/*
 * Makes handlers and Qt's own painting fail on a test form and checks what the application then
 * shows, along with its message boxes, window borders and translations. A responder set with
 * Respond answers each box that opens, and ModalLog keeps its kind, text, caption, buttons and
 * result for the checks afterwards. The responder has to be in place before the step that opens
 * the box. Tests that open boxes in several rounds clear the log between them, so that a size of 1
 * means one box for that round.
 */
#include "platform/vcl/tests/test_form.h"
#include "test_support/failing_paint.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <stdexcept>

using ApplicationTest = LayerTest;

TEST_F(ApplicationTest, ExceptionsFromHandlersReachTheDisplayAndTheProgramGoesOn) {
  struct Case {
    std::function<void()> raise;
    std::string shown;
  };
  const Case cases[] = {
      {[] { throw Exception("Error de la biblioteca"); }, "Error de la biblioteca"},
      {[] { throw std::runtime_error("fuera de rango"); }, "fuera de rango"},
      {[] { throw "QuineMcCluskey:: Situaci\xF3n Grotesta"; }, "QuineMcCluskey:: Situaci\xF3n Grotesta"},
      {[] { throw std::string("TImplicante - N\xFAmero de variables no v\xE1lida. M\xEDnimo 1."); },
       "TImplicante - N\xFAmero de variables no v\xE1lida. M\xEDnimo 1."},
      {[] { throw 42; }, "Excepci\xF3n de tipo desconocido"},
  };
  // The error box takes its caption from the title, so the title is set before the first throw.
  Application->SetTitle("Tolbane :: Prueba");
  Respond([](TModalWindow& w) { w.Answer(IDOK); });
  int clicks = 0;
  for (const Case& c : cases) {
    ClearModalLog();
    // The handler refers to the loop's own case and is replaced on each round, before the click
    // that runs it.
    form->CancelBtn->OnClick = [&](TObject*) {
      ++clicks;
      c.raise();
    };
    UserClick(form->CancelBtn);
    ASSERT_EQ(ModalLog().size(), 1u) << c.shown;
    EXPECT_EQ(ModalLog()[0].Kind, mkMessageBox);
    EXPECT_EQ(ModalLog()[0].Text, c.shown);
    EXPECT_EQ(ModalLog()[0].Caption, "Tolbane :: Prueba");
    EXPECT_EQ(ModalLog()[0].Buttons, std::vector<std::string>{"Aceptar"});
  }
  // One click for each of the five cases: an exception in one round did not keep the next click
  // from its handler.
  EXPECT_EQ(clicks, 5);
}

TEST_F(ApplicationTest, EveryEventBoundaryCatches) {
  std::vector<std::string> seen;
  // The exception arrives as a pointer, and rethrowing it is the way to get at its type and
  // message. The four handlers below throw the layer's Exception, so one catch is enough.
  Application->OnException = [&](TObject* sender, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& ex) {
      seen.push_back(ex.Message());
    }
    EXPECT_NE(sender, nullptr);
  };
  form->Abrir1->OnClick = [](TObject*) { throw Exception("menu"); };
  form->Abrir1->Action()->trigger();
  form->Edit2->OnChange = [](TObject*) { throw Exception("cambio"); };
  form->Edit2->Handle()->setFocus();
  static_cast<QLineEdit*>(form->Edit2->Handle())->insert("a");
  form->RBExp1->OnClick = [](TObject*) { throw Exception("radio"); };
  UserClick(form->RBExp1);
  // A close query that throws counts as a refusal: the form is still visible after close().
  form->OnCloseQuery = [](TObject*, bool&) { throw Exception("cierre"); };
  form->Show();
  form->Handle()->close();
  EXPECT_TRUE(form->Visible());
  // The throwing query is taken away before the form is hidden, so that it can't add a fifth text
  // to the list.
  form->OnCloseQuery = nullptr;
  form->Hide();
  EXPECT_EQ(seen, (std::vector<std::string>{"menu", "cambio", "radio", "cierre"}));
}

TEST_F(ApplicationTest, AHandlerCalledFromCodePassesItsExceptionToTheCaller) {
  form->RBExp1->OnClick = [](TObject*) { throw Exception("al llamador"); };
  // SetChecked lets the handler's exception out to its caller. The same kind of handler, run by
  // UserClick in the test before, ended in OnException instead. The empty log shows that no box
  // was opened on the way.
  EXPECT_THROW(form->RBExp1->SetChecked(true), Exception);
  EXPECT_TRUE(ModalLog().empty());
}

TEST_F(ApplicationTest, AFailingDisplayHandlerFallsBackToTheDefaultDisplay) {
  // When the display handler itself throws, the box shows that second failure and not the
  // "original" one that led to it.
  Application->OnException = [](TObject*, std::exception_ptr) { throw Exception("el manejador fall\xF3"); };
  Respond([](TModalWindow& w) { w.Answer(IDOK); });
  form->CancelBtn->OnClick = [](TObject*) { throw Exception("original"); };
  UserClick(form->CancelBtn);
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].Text, "el manejador fall\xF3");
}

// What escapes Qt's own handling of an event, outside every handler the
// layer guards, reaches the same display; the loop and the forms go on.
TEST_F(ApplicationTest, AFailureInsideQtsOwnHandlingReachesTheDisplayAndTheProgramGoesOn) {
  FailingPaint failing;
  failing.show();
  Application->SetTitle("Tolbane :: Prueba");
  form->Edit1->SetText("F = A*~B");
  form->Show();
  Application->ProcessMessages();
  // The form is pictured after its pending events, so that the comparison at the end starts from a
  // fully painted form.
  const QImage before = form->Handle()->grab().toImage();

  Respond([](TModalWindow& w) { w.Answer(IDOK); });
  failing.FailNextPaint();
  bool after = false;
  // The timer's flag can be set only if the loop still delivers events after the failed paint. The
  // limit of 100 rounds turns a stuck loop into a failed test instead of a hang.
  QTimer::singleShot(0, [&] { after = true; });
  for (int i = 0; i < 100 && !after; ++i) Application->ProcessMessages();
  EXPECT_TRUE(after) << "the loop went on";
  EXPECT_TRUE(failing.Failed());
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].Kind, mkMessageBox);
  // In the box the failure has this Spanish text; on stderr, in the next test, the same kind of
  // failure reads "not enough memory".
  EXPECT_EQ(ModalLog()[0].Text, "No hay memoria suficiente");
  EXPECT_EQ(ModalLog()[0].Caption, "Tolbane :: Prueba");
  EXPECT_EQ(form->Edit1->Text(), "F = A*~B");
  // The box took the activation; with it back, the form is as it was.
  form->Handle()->activateWindow();
  Application->ProcessMessages();
  EXPECT_EQ(form->Handle()->grab().toImage(), before);
  form->Hide();
}

// A failure while another's box stands goes to stderr, whichever came
// first, a handler's or one inside Qt's own handling: a box stacked on a box
// could go on without end.
TEST_F(ApplicationTest, AFailureWhileAnotherIsShownGoesToStderr) {
  FailingPaint failing;
  failing.show();
  Application->ProcessMessages();
  int boxes = 0;
  std::function<void()> meanwhile;
  Respond([&](TModalWindow& w) {
    // The second failure is raised from within the first box's responder, while that box is still
    // open. Later boxes skip it, so a box wrongly stacked on the first would be answered and
    // counted in the log instead of nesting further.
    if (++boxes == 1) meanwhile();
    w.Answer(IDOK);
  });

  // First order: a handler's exception has the box, and the paint fails behind it.
  meanwhile = [&failing] {
    failing.FailNextPaint();
    failing.repaint();
  };
  form->CancelBtn->OnClick = [](TObject*) { throw Exception("el disco arde"); };
  ::testing::internal::CaptureStderr();
  UserClick(form->CancelBtn);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not enough memory"), std::string::npos);
  EXPECT_TRUE(failing.Failed());
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].Text, "el disco arde");

  ClearModalLog();
  // Back to 0, or the responder would not run the second failure again. The roles are now swapped:
  // the failed paint has the box and the menu handler throws behind it.
  boxes = 0;
  meanwhile = [this] { form->Abrir1->Action()->trigger(); };
  form->Abrir1->OnClick = [](TObject*) { throw Exception("el men\xFA fall\xF3"); };
  failing.FailNextPaint();
  ::testing::internal::CaptureStderr();
  failing.repaint();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("el men\xFA fall\xF3"), std::string::npos);
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].Text, "No hay memoria suficiente");
}

TEST_F(ApplicationTest, MessageBoxesOfferTheirButtonsAndReturnTheAnswer) {
  struct Case {
    unsigned flags;
    std::vector<std::string> buttons;
    int answer;  // given by the responder, 0: cancelled
    int result;
  };
  // Cancelling gives the answer that refuses, as far as the box offers one: IDCANCEL with a
  // Cancelar button, IDNO for yes and no alone, and IDOK where Aceptar is the sole button. An icon
  // flag is combined in without changing the buttons: MB_YESNO | MB_ICONQUESTION is 0x24 and still
  // offers two.
  const Case cases[] = {
      {MB_OK, {"Aceptar"}, IDOK, IDOK},
      {MB_OK | MB_ICONSTOP, {"Aceptar"}, 0, IDOK},
      {MB_OKCANCEL, {"Aceptar", "Cancelar"}, 0, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {"&S\xED", "&No"}, IDYES, IDYES},
      {MB_YESNO, {"&S\xED", "&No"}, IDNO, IDNO},
      {MB_YESNO, {"&S\xED", "&No"}, 0, IDNO},
      {MB_YESNOCANCEL, {"&S\xED", "&No", "Cancelar"}, 0, IDCANCEL},
  };
  for (const Case& c : cases) {
    ClearModalLog();
    Respond([&](TModalWindow& w) {
      EXPECT_EQ(w.Kind(), mkMessageBox);
      EXPECT_EQ(w.Buttons(), c.buttons);
      if (c.answer) w.Answer(c.answer);
      else w.Cancel();
    });
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the E of the next word is one.
    EXPECT_EQ(Application->MessageBox("\xBF"
                                      "Est\xE1 seguro de querer cerrar la funci\xF3n actual?",
                                      "Cerrar Funci\xF3n L\xF3gica", c.flags),
              c.result);
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].Text,
              "\xBF"
              "Est\xE1 seguro de querer cerrar la funci\xF3n actual?");
    EXPECT_EQ(ModalLog()[0].Caption, "Cerrar Funci\xF3n L\xF3gica");
    EXPECT_EQ(ModalLog()[0].Result, c.result);
  }
  // An answer the box has no button for throws and leaves the box open, so the responder must
  // still give a valid one.
  Respond([](TModalWindow& w) {
    EXPECT_THROW(w.Answer(IDYES), Exception);
    w.Answer(IDOK);
  });
  EXPECT_EQ(Application->MessageBox("x", "y"), IDOK);
}

// Window titles are the forms' captions and nothing else; a dialog border
// offers no minimise or maximise box, and Escape leaves a form without a
// cancel button alone.
TEST_F(ApplicationTest, TitlesBordersAndEscapeAreTheFormsOwn) {
  Application->SetTitle("Tolbane :: Prueba");
  EXPECT_NE(QGuiApplication::applicationDisplayName(), QString("Tolbane :: Prueba"))
      << "Qt appends the display name to every window title";

  form->SetBorderStyle(bsDialog);
  const Qt::WindowFlags flags = form->Handle()->windowFlags();
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  TTestForm fixedSize;
  // The constraints repeat the same two sizes, which leaves the form no room to grow, so it loses
  // the same two boxes as a dialog does.
  fixedSize.SetConstraints({439, 258, 439, 258});
  EXPECT_FALSE(fixedSize.Handle()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  form->Show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes straight to the form, so the result does not depend on which control has the
  // focus.
  QCoreApplication::sendEvent(form->Handle(), &escape);
  EXPECT_TRUE(form->Handle()->isVisible());
  EXPECT_EQ(form->Handle()->windowTitle(), QString::fromLatin1("Formulario de Prueba \xF3"));
}

TEST_F(ApplicationTest, QtsOwnDialogsSpeakSpanish) {
  // translate() returns the source text when no translator knows it, so a Spanish answer proves
  // that one is installed for this context.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Ver en:"));
}

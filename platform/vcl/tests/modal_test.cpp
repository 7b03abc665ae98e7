/*
 * Checks how a modal form opens, nests and ends. ShowModal() returns after the form has closed, so
 * whatever happens meanwhile must be arranged beforehand: in the responder, in an event handler,
 * or in a zero timer that fires when the event loop next turns. Closing comes from a modal result,
 * set by a button or a handler, and may be refused by the close query. The returned value is
 * compared with the modal log, whose entries stand in the order the windows opened.
 */
#include "platform/vcl/tests/test_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QTest>

#include <memory>
#include "test_support/hang_guard.h"
#include "test_support/loop_waits.h"

using ModalFormTest = LayerTest;

TEST_F(ModalFormTest, ButtonsCloseTheFormWithTheirModalResults) {
  for (TModalResult expected : {mrOk, mrCancel, mrYes, mrNo}) {
    form->OKBtn->SetModalResult(expected);
    Respond([&](TModalWindow& w) {
      EXPECT_EQ(w.Kind(), mkForm);
      EXPECT_EQ(w.Form(), form.get());
      EXPECT_TRUE(form->Handle()->isVisible());
      UserClick(form->OKBtn);
    });
    EXPECT_EQ(form->ShowModal(), expected);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Handle()->isVisible());
    EXPECT_EQ(ModalLog().back().Result, expected);
  }
  EXPECT_EQ(ModalLog().size(), 4u);
  EXPECT_EQ(ModalLog()[0].Caption, "Formulario de Prueba \xF3");
}

TEST_F(ModalFormTest, TheCloseBoxGivesCancel) {
  // Closes the Qt widget itself, as the frame's close box does; the next call goes through the
  // responder interface. Both must give mrCancel.
  Respond([&](TModalWindow& w) { w.Form()->Handle()->close(); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  Respond([&](TModalWindow& w) { w.Cancel(); });
  EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(ModalFormTest, AHandlerSettingModalResultClosesTheFormUnlessTheCloseQueryRefuses) {
  int queries = 0;
  // Refuses the first request and allows the second: queries is 1, then 2, and 2 > 1.
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
  form->Edit2->OnChange = [&](TObject*) { form->SetModalResult(mrYes); };
  int shows = 0;
  form->OnShow = [&](TObject*) { ++shows; };
  Respond([&](TModalWindow&) {
    static_cast<QLineEdit*>(form->Edit2->Handle())->insert("x");
    // The loop asks the close query when it next turns: refused.
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(form->Handle()->isVisible());
      // A refused close puts the result back to mrNone. The form goes on running and the Cancel
      // button can set a new one.
      EXPECT_EQ(form->ModalResult(), mrNone);
      UserClick(form->CancelBtn);  // allowed now
    });
  });
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(shows, 1);
}

// Enter presses the focused button; from an edit, the default one.
TEST_F(ModalFormTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
  struct Case {
    const char* focus;
    TControl* control;
    TModalResult expected;
  };
  const Case cases[] = {
      {"edit", form->Edit2, mrOk},
      {"default button", form->OKBtn, mrOk},
      {"other button", form->CancelBtn, mrCancel},
  };
  for (const Case& c : cases) {
    Respond([&](TModalWindow&) {
      QWidget* target = c.control->Handle();
      // Focus is set explicitly because it decides which button Enter presses.
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
    });
    EXPECT_EQ(form->ShowModal(), c.expected) << "Enter on the " << c.focus;
  }
}

TEST_F(ModalFormTest, AVisibleFormCannotBeShownModally) {
  form->Show();
  EXPECT_THROW(form->ShowModal(), Exception);
  form->Hide();
}

TEST_F(ModalFormTest, ModalWindowsNestAndEachGetsTheResponder) {
  TTestForm inner;
  inner.SetCaption("Informaci\xF3n");
  // Runs before the button's own result closes the outer form, so two further modal windows open
  // and end while the outer one is still running.
  form->OKBtn->OnClick = [&](TObject*) {
    EXPECT_EQ(inner.ShowModal(), mrCancel);
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the E of
    // "Est" would be read as part of \xBF.
    EXPECT_EQ(Application->MessageBox("\xBF"
                                      "Est\xE1 seguro?",
                                      "Cerrar", MB_YESNO),
              IDYES);
  };
  // One responder serves all three windows and tells them apart by kind, then by form.
  Respond([&](TModalWindow& w) {
    if (w.Kind() == mkMessageBox) w.Answer(IDYES);
    else if (w.Form() == &inner) UserClick(inner.CancelBtn);
    else UserClick(form->OKBtn);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  ASSERT_EQ(ModalLog().size(), 3u);
  EXPECT_EQ(ModalLog()[1].Caption, "Informaci\xF3n");
  EXPECT_EQ(ModalLog()[1].Result, mrCancel);
  EXPECT_EQ(ModalLog()[2].Kind, mkMessageBox);
  EXPECT_EQ(ModalLog()[2].Result, IDYES);
  // The outer form ends last but stands first in the log, as it was opened first.
  EXPECT_EQ(ModalLog()[0].Result, mrOk);
}

TEST_F(ModalFormTest, ProcessMessagesNestsSafelyInsideAModalForm) {
  int progress = 0;
  // With its usual result the click would close the form by itself; now only the handler does, at
  // its end.
  form->OKBtn->SetModalResult(mrNone);
  form->OKBtn->OnClick = [&](TObject*) {
    // A long run letting messages through, as the minimisation does.
    QTimer::singleShot(0, [&] {
      Application->ProcessMessages();  // nested once more
      form->ProgressBar1->SetPosition(50);
    });
    // The timer fires inside one of these calls and itself calls ProcessMessages, giving a third
    // level of event handling below ShowModal. The loop must still reach 100 and the position must
    // be 50 by then.
    for (progress = 0; progress < 100; ++progress) Application->ProcessMessages();
    EXPECT_EQ(form->ProgressBar1->Position(), 50);
    form->SetModalResult(mrOk);
  };
  Respond([&](TModalWindow&) { UserClick(form->OKBtn); });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(progress, 100);
}

TEST_F(ModalFormTest, AModalResultSetWhileShowingEndsTheFormWithoutWaiting) {
  form->OnShow = [&](TObject*) { form->SetModalResult(mrNo); };
  EXPECT_EQ(form->ShowModal(), mrNo);  // no responder: nobody else could close it
}

TEST_F(ModalFormTest, DialogFormsOpenCentredAndCannotBeResized) {
  struct Case {
    TFormBorderStyle border;
    TSizeConstraints constraints;
  };
  const Case cases[] = {
      {bsDialog, {}},                      // the information and about boxes
      {bsSizeable, {439, 258, 439, 258}},  // the exception form
  };
  for (const Case& c : cases) {
    TForm dialog;
    dialog.SetBorderStyle(c.border);
    dialog.SetConstraints(c.constraints);
    dialog.SetPosition(poScreenCenter);
    dialog.SetClientSize(439, 258);
    Respond([](TModalWindow& w) {
      const QWidget* window = w.Form()->Handle();
      const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
      // Within the few pixels of the frame the window system adds.
      EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 4);
      EXPECT_EQ(window->minimumSize(), QSize(439, 258));
      EXPECT_EQ(window->maximumSize(), QSize(439, 258));
      w.Cancel();
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
  }
}

// What a window manager may do to a modal window that Windows would not let
// happen: the window and the form it stands over come back as they were,
// the modal one active, and it still answers.
TEST_F(ModalFormTest, AModalWindowMinimisedOrMaximisedComesBackActiveOverTheForm) {
  struct Refusal {
    const char* what;
    void (*act)(QWidget* modal, QWidget* main);
  };
  const Refusal refusals[] = {
      {"the modal window minimised", [](QWidget* modal, QWidget*) { modal->showMinimized(); }},
      {"both minimised",
       [](QWidget* modal, QWidget* main) {
         main->showMinimized();
         modal->showMinimized();
       }},
      {"the fixed window maximised", [](QWidget* modal, QWidget*) { modal->showMaximized(); }},
  };
  form->Show();
  QWidget* main = form->Handle();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main, HANG_GUARD_MS));
  TForm about;
  about.SetBorderStyle(bsDialog);
  about.SetClientSize(300, 150);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    bool back = false;
    Respond([&](TModalWindow& w) {
      // Asks Qt for the window because the same responder also answers the message box below,
      // which is not a form.
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_TRUE(modal);
      ASSERT_TRUE(QTest::qWaitForWindowActive(modal, HANG_GUARD_MS));
      // Taken before the window is disturbed, so a window left at its maximised size fails the
      // check.
      const QSize size = modal->size();
      r.act(modal, main);
      // All parts must hold together: neither window minimised or maximised, the modal one active,
      // and its size unchanged.
      back = HoldsOnceDelivered([&] {
        return modal->windowState() == Qt::WindowNoState && main->windowState() == Qt::WindowNoState &&
               modal->isActiveWindow() && modal->size() == size;
      });
      w.Cancel();
    });
    EXPECT_EQ(about.ShowModal(), mrCancel);
    EXPECT_TRUE(back) << "a form";
    // Cleared so that the message box cannot pass on the form's result; the responder is still
    // installed and sets it again.
    back = false;
    Application->MessageBox("Simplificaci\xF3n terminada", "Tolbane", MB_OK);
    EXPECT_TRUE(back) << "a message box";
  }
}

// Runs the application's loop, which ends the application: a program of its own.
#include "platform/vcl/tests/test_form.h"
#include "test_support/loop_waits.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QWidget>

TEST(ApplicationRun, FormsAreCreatedInOrderAndClosingTheMainFormEndsRun) {
  TTestForm* first = nullptr;
  TTestForm* second = nullptr;
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_FALSE(second->Visible());

  int queries = 0;
  first->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++queries > 1; };
  int shows = 0;
  first->OnShow = [&](TObject*) {
    ++shows;
    QTimer::singleShot(0, [first, second] {
      first->Handle()->close();  // refused by the close query
      EXPECT_FALSE(Application->Terminated());
      // A click in a modal form that ends the application ends that form's
      // loop at once, with nothing more from the window system.
      second->OKBtn->SetModalResult(mrNone);
      second->OKBtn->OnClick = [first](TObject*) { first->Close(); };
      LoopWaits waits([second] { second->Handle()->close(); });
      QTimer::singleShot(0, second->Handle(), [second, &waits] {
        QWidget* button = second->OKBtn->Handle();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        waits.Start();
      });
      EXPECT_EQ(second->ShowModal(), mrCancel);
      EXPECT_EQ(waits.Stop(), 0) << "the modal loop waited for another event";
    });
  };
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(queries, 2);
  EXPECT_FALSE(first->Visible());

  delete second;  // a form deleted early leaves the application's list
  EXPECT_EQ(Application->MainForm(), first);
  // After the end, a modal form closes at once instead of waiting.
  EXPECT_EQ(first->ShowModal(), mrCancel);
}

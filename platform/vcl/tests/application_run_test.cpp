// Runs the application's loop, which ends the application: a program of its own.
#include "platform/vcl/tests/test_form.h"

#include <QAction>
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
    QTimer::singleShot(0, [first] {
      first->Handle()->close();  // refused by the close query
      EXPECT_FALSE(Application->Terminated());
      // A modal form opened from the main form and its answer.
      first->Salir1->OnClick = [first](TObject*) { first->Close(); };
      first->Salir1->Action()->trigger();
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

/*
 * Runs forms, message boxes and list controls on a live Qt event loop and checks what the program
 * and its user would see. A modal responder plays the user: it is called while a modal window
 * stands, and ModalLog keeps the records of those windows. Tests enter the program through Start,
 * which gives false when End ran inside it, and Ended tells whether the program is over.
 * Responder, log and program state are shared by the whole process, so the fixture resets the
 * first two and tests unload the forms they leave open. Browser chains its lists through their
 * Change handlers, from drive to folder to files.
 */
#include "platform/vbrt/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QExposeEvent>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support/failing_paint.h"
#include "test_support/focus_marks.h"
#include "test_support/hang_guard.h"
#include "test_support/loop_waits.h"
#include "test_support/user_input.h"
#include "platform/vbrt/controls.h"
#include "platform/vbrt/errors.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/tests/test_support.h"

using namespace vbrt;
namespace fs = std::filesystem;

namespace {

// A form with both ways out: the default button unloads only this form, while the cancel button
// ends the program. Tests replace Command1.Click to run their own code as an event procedure.
class Dialog : public Form {
 public:
  Dialog() : Form("Prueba", 3000, 1500, BorderStyle::FixedDialog) {
    Command1.Click = [this] { Unload(*this); };
    Command2.Click = [] { End(); };
  }
  int loads = 0;
  // Runs inside Form_Load, so a test can act while the form is still loading. Left empty, it is
  // skipped.
  std::function<void()> on_load;
  Label Label1{*this, 120, 120, 2000, 255, "Texto"};
  CommandButton Command1{*this, 120, 600, 1000, 375, "&Aceptar", ButtonRole::Default};
  CommandButton Command2{*this, 1320, 600, 1000, 375, "Cancelar", ButtonRole::Cancel};
  OptionButtonArray Option1{*this};

 protected:
  // Counting here shows when a form is really loaded: Show and Load on a form that is already
  // loaded must not raise the count.
  void Form_Load() override {
    ++loads;
    if (on_load) on_load();
  }
};

class FormsTest : public ::testing::Test {
 protected:
  // The log would otherwise still hold the boxes of an earlier test and spoil the checks on its
  // size.
  void SetUp() override {
    ClearModalLog();
    SetModalResponder(nullptr);
  }
  // Responders capture locals of the test by reference, so one left installed could be called
  // after those are gone.
  void TearDown() override { SetModalResponder(nullptr); }
};

TEST_F(FormsTest, MessageBoxesAreLoggedAndAnswered) {
  int answered = 0;
  // A message box belongs to no form, so the form pointer is null. The responder presses nothing,
  // and the box still closes and returns vbOK.
  SetModalResponder([&](const ModalRecord& r, QWidget& window, Form* form) {
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(r.text, QString::fromUtf8("línea 1\r\nlínea 2"));
    ++answered;
  });
  EXPECT_EQ(MsgBox(QString::fromUtf8("línea 1\r\nlínea 2"), vbInformation, QString::fromUtf8("ATENCIÓN")), vbOK);
  EXPECT_EQ(answered, 1);
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].caption, QString::fromUtf8("ATENCIÓN"));
  EXPECT_EQ(ModalLog()[0].style, vbInformation);
  EXPECT_FALSE(ModalLog()[0].form);
}

TEST_F(FormsTest, ModalFormReturnsWhenUnloadedAndLoadsOnce) {
  Dialog dialog;
  Dialog other;
  // A second loaded form keeps the program alive: unloading the only one would end it, and Start
  // would no longer give true.
  other.Show();
  SetModalResponder([&](const ModalRecord& r, QWidget&, Form* form) {
    EXPECT_TRUE(r.form);
    EXPECT_EQ(r.caption, "Prueba");
    ASSERT_EQ(form, &dialog);
    // The button unloads the form from inside its own modal loop, which is what lets Show(vbModal)
    // return.
    dialog.Command1.Press();
  });
  ASSERT_TRUE(Start([&] { dialog.Show(vbModal); }));
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(dialog.loads, 1);

  // A responder that does nothing: the form is unloaded for it.
  SetModalResponder([](const ModalRecord&, QWidget&, Form*) {});
  ASSERT_TRUE(Start([&] { dialog.Show(vbModal); }));
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(dialog.loads, 2);
  EXPECT_TRUE(other.Visible());
  // It is loaded already, so this must not run Form_Load a second time.
  Load(other);
  EXPECT_EQ(other.loads, 1);
  Unload(other);
}

TEST_F(FormsTest, EndInsideAModalFormEndsTheWholeProgram) {
  Dialog outer;
  Dialog modal;
  bool after_modal = false;
  // The modal form opens while outer is still in Form_Load, so End has to leave two nested calls,
  // the modal Show and the load, without running the statement after Show.
  outer.on_load = [&] {
    modal.Show(vbModal);
    after_modal = true;
  };
  SetModalResponder([&](const ModalRecord&, QWidget&, Form*) { modal.Command2.Press(); });
  EXPECT_FALSE(Start([&] { outer.Show(); }));
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(after_modal);
  // The form whose load was cut short must not remain loaded or visible.
  EXPECT_FALSE(outer.Loaded());
  EXPECT_FALSE(outer.Window().isVisible());
}

TEST_F(FormsTest, KeysAndTheCloseBoxActAsOnTheRuntime) {
  Dialog dialog;
  Dialog keep;
  ASSERT_TRUE(Start([&] {
    // Keeps one form loaded while Enter unloads the other; without it that unload would already
    // end the program and the Escape check would prove nothing.
    keep.Show();
    dialog.Show();
  }));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&dialog.Window(), &enter);
  EXPECT_FALSE(dialog.Loaded());

  // The form was unloaded by Enter, so this Show loads it afresh before Escape presses the cancel
  // button.
  dialog.Show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dialog.Window(), &escape);
  EXPECT_TRUE(Ended());

  // Closing the last loaded form ends the program.
  ASSERT_TRUE(Start([&] { keep.Show(); }));
  keep.Window().close();
  EXPECT_FALSE(keep.Loaded());
  EXPECT_TRUE(Ended());
}

// A window manager activates each window as it maps it, in its own order;
// the form the program last asked for still ends in front, and a window
// uncovered later takes nothing from the one the user chose.
TEST_F(FormsTest, TheFormAskedForLastEndsInFrontWhicheverWindowMapsLast) {
  Dialog first;
  Dialog second;
  ASSERT_TRUE(Start([&] {
    first.Show();
    second.Show();
    // Both forms are up, and this makes the first one the last request, although the second was
    // shown after it.
    first.SetFocus();
  }));
  // The manager maps the second window last and activates it.
  second.Window().activateWindow();
  // Activation arrives as events, so the active window is settled only once they have been
  // delivered.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &first.Window());

  Unload(second);
  Unload(first);
  ASSERT_TRUE(Start([&] {
    first.Show();
    second.Show();
  }));
  // Now it maps the first one last.
  first.Window().activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &second.Window());

  // The user picks the first form; uncovering the second changes nothing.
  first.Window().activateWindow();
  QApplication::processEvents();
  QExposeEvent uncovered(QRegion(0, 0, 10, 10));
  // The event goes to the native window behind the widget, as a real expose would, so it takes the
  // same path through Qt.
  QApplication::sendEvent(second.Window().windowHandle(), &uncovered);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &first.Window());
  Unload(first);
  Unload(second);
}

// What the runtime did not raise itself (a library's exception) is its
// internal error.
TEST_F(FormsTest, UntrappedRunTimeErrorsAreReportedAndTheProgramGoesOn) {
  Dialog dialog;
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  SetModalResponder([](const ModalRecord&, QWidget&, Form*) {});
  // The first case carries its own number, 76, and text. The second is a standard exception
  // without a number and is shown as 51.
  const struct {
    std::function<void()> raise;
    const char* shown;
  } cases[] = {
      {[] { throw RuntimeError(ERR_PATH_NOT_FOUND); },
       "Error '76' en tiempo de ejecución:\n\nNo se encontró la ruta de acceso"},
      {[] { throw std::length_error("basic_string::_M_create"); },
       "Error '51' en tiempo de ejecución:\n\nError interno"},
  };
  for (const auto& c : cases) {
    ClearModalLog();
    dialog.Command1.Click = c.raise;
    // Press returns normally although the handler throws: the error is turned into a box before it
    // can reach the caller.
    dialog.Command1.Press();
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].style, vbCritical);
    EXPECT_EQ(ModalLog()[0].text, QString::fromUtf8(c.shown));
    EXPECT_FALSE(Ended());
  }
  Unload(dialog);
}

// What escapes Qt's own handling of an event, outside every event
// procedure, is reported as theirs is; the program and its forms go on.
TEST_F(FormsTest, AFailureInsideQtsOwnHandlingIsARunTimeErrorAndTheProgramGoesOn) {
  FailingPaint failing;
  failing.show();
  Dialog dialog;
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  // Pending first paints must be done before the picture is taken and before the failure is armed,
  // or an early paint could use it up.
  QApplication::processEvents();
  const QImage before = dialog.Window().grab().toImage();

  SetModalResponder([](const ModalRecord&, QWidget&, Form*) {});
  failing.FailNextPaint();
  bool after = false;
  // This timer can only fire if the loop still turns after the failed paint.
  QTimer::singleShot(0, [&] { after = true; });
  // At most 100 turns of about 10 ms each, so a loop that has died fails the test after roughly a
  // second and does not hang it.
  for (int i = 0; i < 100 && !after; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(after) << "the loop went on";
  EXPECT_TRUE(failing.Failed());
  // One failed paint gives exactly one box, reported as run-time error 7 and titled with the
  // application's name.
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].style, vbCritical);
  EXPECT_EQ(ModalLog()[0].text, QString::fromUtf8("Error '7' en tiempo de ejecución:\n\nMemoria insuficiente"));
  EXPECT_EQ(ModalLog()[0].caption, QCoreApplication::applicationName());
  EXPECT_FALSE(Ended());
  // The box took the activation; with it back, the form is as it was.
  dialog.Window().activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(dialog.Window().grab().toImage(), before);
  Unload(dialog);
}

// Either kind of failure, an event procedure's or one inside Qt's own
// handling of an event, while the box of another stands goes to stderr: a
// window that failed at every event would stack boxes without end.
TEST_F(FormsTest, AFailureWhileTheBoxOfAnotherStandsIsNotBoxedOverIt) {
  FailingPaint failing;
  failing.show();
  Dialog dialog;
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  dialog.Command1.Click = [] { throw RuntimeError(ERR_PATH_NOT_FOUND); };
  // Two ways to fail, paired with each other and with themselves, give four runs. The reason is
  // the text the second failure must leave on stderr: the Spanish message for a run-time error,
  // the exception's own text for a paint.
  const struct {
    const char* what;
    std::function<void()> fail;
    const char* reason;
  } ways[] = {
      {"an event procedure", [&] { dialog.Command1.Press(); }, "No se encontró la ruta de acceso"},
      {"a paint",
       [&] {
         failing.FailNextPaint();
         // Unlike update, repaint paints before it returns, so the failure happens inside this
         // call while the outer box still stands.
         failing.repaint();
       },
       "not enough memory"},
  };
  for (const auto& first : ways) {
    for (const auto& second : ways) {
      SCOPED_TRACE(std::string(first.what) + ", then " + second.what);
      ClearModalLog();
      SetModalResponder([&](const ModalRecord&, QWidget&, Form*) {
        // Fails only while the first box is the sole record. If the second failure were boxed too,
        // the responder would be called again, and without this test it would fail again without
        // end.
        if (ModalLog().size() == 1) second.fail();
      });
      ::testing::internal::CaptureStderr();
      // The responder runs inside this call, so both failures are over when the captured text is
      // read.
      first.fail();
      const std::string stderrText = ::testing::internal::GetCapturedStderr();
      EXPECT_TRUE(failing.Failed());
      // Still one record, so the second failure was not boxed; its reason must then be found in
      // the captured text.
      EXPECT_EQ(ModalLog().size(), 1u);
      EXPECT_NE(stderrText.find(second.reason), std::string::npos) << stderrText;
      EXPECT_FALSE(Ended());
    }
  }
  Unload(dialog);
}

// What a window manager may do to a modal window that the runtime would not
// let happen: a modal form or message box minimised, alone or with the form
// it stands over, comes back at once and active, and still answers.
TEST_F(FormsTest, AMinimisedModalFormOrMessageBoxComesBackActive) {
  Dialog owner;
  Dialog modal;
  ASSERT_TRUE(Start([&] { owner.Show(); }));
  QWidget* main = &owner.Window();
  main->activateWindow();
  // The owner must really be active before a modal window opens over it; the limit keeps a window
  // that never activates from hanging the test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main, HANG_GUARD_MS));
  const struct {
    const char* what;
    void (*act)(QWidget* modal, QWidget* main);
  } minimisings[] = {
      {"the modal window minimised", [](QWidget* window, QWidget*) { window->showMinimized(); }},
      {"both minimised",
       [](QWidget* window, QWidget* under) {
         under->showMinimized();
         window->showMinimized();
       }},
  };
  for (const auto& minimising : minimisings) {
    for (const bool form : {true, false}) {
      SCOPED_TRACE(std::string(minimising.what) + (form ? ", a form" : ", a message box"));
      // Starts false because the ASSERT in the responder leaves only the lambda: if the window
      // never became active, the check after the call still fails.
      bool back = false;
      SetModalResponder([&](const ModalRecord&, QWidget& window, Form*) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, HANG_GUARD_MS));
        minimising.act(&window, main);
        // Both windows are checked, since a modal window restored over an owner that stays
        // minimised would not count as back. The states are read once the pending events have been
        // delivered.
        back = HoldsOnceDelivered([&] {
          return window.windowState() == Qt::WindowNoState && main->windowState() == Qt::WindowNoState &&
                 window.isActiveWindow();
        });
      });
      if (form) {
        modal.Show(vbModal);
        // The responder gave no answer, so the form was unloaded for it after coming back.
        EXPECT_FALSE(modal.Loaded());
      } else {
        EXPECT_EQ(MsgBox("Texto", vbOKOnly, "Prueba"), vbOK);
      }
      // One that did not come back fails the test at once.
      ASSERT_TRUE(back);
      EXPECT_TRUE(owner.Visible());
    }
  }
  Unload(owner);
}

TEST_F(FormsTest, OptionButtonsReportClicksAndReturnToTheirDesignOnLoad) {
  Dialog dialog;
  // Adds indexes 0 to 2 with the first one set by design, the state a later load must return to.
  for (int i = 0; i < 3; ++i) dialog.Option1.Add(120, 1000 + 300 * i, 1500, 255, QString::number(i), i == 0);
  std::vector<int> clicks;
  dialog.Option1.Click = [&](int index) { clicks.push_back(index); };
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  dialog.Option1.Press(2);
  EXPECT_EQ(clicks, std::vector<int>{2});
  EXPECT_TRUE(dialog.Option1.Value(2));
  EXPECT_FALSE(dialog.Option1.Value(0));
  // An index that was never added reads as not chosen and raises no error.
  EXPECT_FALSE(dialog.Option1.Value(7));
  Unload(dialog);
  // The user's choice of 2 is lost with the unload, and the design choice of 0 is back after the
  // load.
  Load(dialog);
  EXPECT_TRUE(dialog.Option1.Value(0));
  Unload(dialog);
}

// Tab brings the focus mark to each button and option button.
TEST_F(FormsTest, TabShowsTheFocusMarkOnButtonsAndOptionButtons) {
  Dialog dialog;
  dialog.Option1.Add(120, 1000, 1500, 255, "Uno", true);
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  // Qt gives keyboard focus only to widgets in the active window, so Tab would reach nothing
  // without this.
  dialog.Window().activateWindow();
  QApplication::processEvents();
  const FocusTour tour =
      TabRound({&dialog.Command1.Widget(), &dialog.Command2.Widget(), &dialog.Option1.Item(0).Widget()}, 4,
               [] { QApplication::processEvents(); });
  // Comparing captions with an empty list makes a failure name the buttons at fault.
  EXPECT_EQ(Captions(tour.unmarked), std::vector<std::string>{});
  EXPECT_EQ(Captions(tour.missed), std::vector<std::string>{});
  Unload(dialog);
}

// Records, at the moment Click runs, the reported index, whether that button is set and whether
// the first one is. A Click raised before the buttons had changed would show up here: choosing
// index 2 must give {2, true, false}, not {2, false, true}.
class Chooser : public Form {
 public:
  Chooser() : Form("Opciones", 3000, 1500, BorderStyle::FixedSingle) {
    for (int i = 0; i < 3; ++i) Option1.Add(120, 120 + 360 * i, 2000, 255, QString::number(i), i == 0);
    // What the handler sees is what the user's click or key has made.
    Option1.Click = [this](int index) { seen.push_back({index, Option1.Value(index), Option1.Value(0)}); };
  }
  struct Seen {
    int index;
    bool checked, firstChecked;
    // Lets the recorded list be compared as a whole, so an extra or missing report fails as well
    // as a wrong one.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  OptionButtonArray Option1{*this};
};

TEST_F(FormsTest, OptionButtonsReportTheChoiceTheUserHasMade) {
  using namespace user_input;
  Chooser chooser;
  ASSERT_TRUE(Start([&] { chooser.Show(); }));
  Settle();
  auto button = [&](int i) { return &chooser.Option1.Item(i).Widget(); };
  const struct {
    const char* what;
    std::function<void()> act;
    int chosen;
    std::vector<Chooser::Seen> seen;
  } steps[] = {
      {"click the third", [&] { Click(button(2)); }, 2, {{2, true, false}}},
      {"click the second", [&] { Click(button(1)); }, 1, {{1, true, false}}},
      {"click the second again", [&] { Click(button(1)); }, 1, {{1, true, false}}},
      {"Up", [&] { Key(Qt::Key_Up); }, 0, {{0, true, true}}},
      {"Down", [&] { Key(Qt::Key_Down); }, 1, {{1, true, false}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Without this the reports of earlier steps would pile up and no step could be compared on its
    // own.
    chooser.seen.clear();
    step.act();
    EXPECT_EQ(chooser.seen, step.seen);
    // Exactly one button may be set after a step, so the former choice has to be cleared too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chooser.Option1.Value(i), i == step.chosen) << i;
  }
  Unload(chooser);
}

// A change of drive sets the folder list, whose own Change sets the file list, so one action
// reaches all three. The chain also runs when code sets a drive or path, not just for the user's
// input.
class Browser : public Form {
 public:
  Browser() : Form("Lista", 6000, 4000, BorderStyle::FixedSingle) {
    Drive1.Change = [this] {
      ++drive_changes;
      Dir1.SetPath(Drive1.Drive());
    };
    Dir1.Change = [this] { File1.SetPath(Dir1.Path()); };
  }
  int drive_changes = 0;
  int accepted = 0;
  DriveListBox Drive1{*this, 120, 120, 2500, 315};
  DirListBox Dir1{*this, 120, 500, 2500, 2000};
  FileListBox File1{*this, 2800, 120, 2500, 2400, "*.exe"};
  CommandButton Command1{*this, 2800, 3000, 1200, 375, "Aceptar", ButtonRole::Default};
};

// Drive C holds C:\Work, drive D the folder D:\Matlab\Bin with two programs
// among other files, drive F is missing.
class BrowserTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    fs::create_directories(c / "Work");
    fs::create_directories(d / "Matlab" / "Bin");
    // Neither this folder nor .x.exe may be listed. If the folder were, it could take the row at
    // which the steps below expect Bin.
    fs::create_directories(d / "Matlab" / ".oculta");
    for (const char* name : {"matlab.exe", "MEX.EXE", "leeme.txt", ".x.exe"}) {
      vbrt_test::WriteText(d / "Matlab" / "Bin" / name, "");
    }
    // Browser was constructed with the fixture, before these drives were mapped. They and the
    // current folder must be in place before Show, because the lists open on C:\Work.
    sandbox.SetDrives({{'C', c}, {'D', d}, {'F', sandbox.Folder() / "falta"}});
    ChDrive("C");
    ChDir("C:\\Work");
    browser.Command1.Click = [this] { ++browser.accepted; };
    ASSERT_TRUE(Start([&] { browser.Show(); }));
    user_input::Settle();
  }
  void TearDown() override {
    Unload(browser);
    // ChDrive and ChDir moved the current folder of the whole process, which later tests share.
    fs::current_path(start);
    FormsTest::TearDown();
  }

  // The cast is unchecked and relies on the drive control being a combo box; the two below rely on
  // theirs being list widgets.
  QComboBox& drives() const { return static_cast<QComboBox&>(browser.Drive1.Widget()); }
  QListWidget& folders() const { return static_cast<QListWidget&>(browser.Dir1.Widget()); }
  QListWidget& files() const { return static_cast<QListWidget&>(browser.File1.Widget()); }

  // What the form shows after each step of the user.
  struct Step {
    const char* what;
    std::function<void()> act;
    QString drive, path, file;
    int accepted = 0;
  };
  // Each step starts from the state the one before left. Path is compared in both the folder and
  // the file list, which shows that the chain of Change handlers ran to its end, and an empty log
  // shows that no step raised an error box.
  void Follow(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act();
      EXPECT_TRUE(browser.Drive1.Drive().startsWith(step.drive)) << browser.Drive1.Drive().toStdString();
      EXPECT_EQ(browser.Dir1.Path(), step.path);
      EXPECT_EQ(browser.File1.Path(), step.path);
      EXPECT_EQ(browser.File1.FileName(), step.file);
      EXPECT_EQ(browser.accepted, step.accepted);
      EXPECT_TRUE(ModalLog().empty());
    }
  }

  // Order matters: c and d are derived from the sandbox, start is taken before SetUp moves the
  // process, and the form comes last so that it is destroyed first.
  vbrt_test::RegistrySandbox sandbox;
  const fs::path c = sandbox.Folder() / "c";
  const fs::path d = sandbox.Folder() / "d";
  const fs::path start = fs::current_path();
  Browser browser;
};

TEST_F(BrowserTest, ListsActOnTheEntryTheMouseChose) {
  using namespace user_input;
  Follow({
      {"the drive D in the drive list", [&] { ChooseItem(&drives(), 1); }, "d:", "D:\\", ""},
      {"Matlab opened", [&] { DoubleClickItem(&folders(), 1); }, "d:", "D:\\Matlab", ""},
      {"Bin opened", [&] { DoubleClickItem(&folders(), 2); }, "d:", "D:\\Matlab\\Bin", ""},
      {"a folder clicked once stays closed", [&] { ClickItem(&folders(), 0); }, "d:", "D:\\Matlab\\Bin", ""},
      {"the second file", [&] { ClickItem(&files(), 1); }, "d:", "D:\\Matlab\\Bin", "MEX.EXE"},
      {"the first file", [&] { ClickItem(&files(), 0); }, "d:", "D:\\Matlab\\Bin", "matlab.exe"},
      {"the drive C", [&] { ChooseItem(&drives(), 0); }, "c:", "C:\\Work", ""},
  });
}

// Enter opens a folder and is spent there; in the file list, which has no
// use for it, it presses the default button.
TEST_F(BrowserTest, ListsActOnTheEntryTheKeysChoseAndEnterActsOnce) {
  using namespace user_input;
  Follow({
      {"Down in the drive list", [&] { drives().setFocus(); Key(Qt::Key_Down); }, "d:", "D:\\", ""},
      {"Down in the folder list", [&] { folders().setFocus(); Key(Qt::Key_Down); }, "d:", "D:\\", ""},
      {"Enter on Matlab", [&] { Key(Qt::Key_Return); }, "d:", "D:\\Matlab", ""},
      {"Down, Enter on Bin", [&] { Key(Qt::Key_Down); Key(Qt::Key_Enter); }, "d:", "D:\\Matlab\\Bin", ""},
      {"Down in the file list", [&] { files().setFocus(); Key(Qt::Key_Down); }, "d:", "D:\\Matlab\\Bin", "MEX.EXE"},
      {"Up", [&] { Key(Qt::Key_Up); }, "d:", "D:\\Matlab\\Bin", "matlab.exe"},
      {"Enter in the file list", [&] { Key(Qt::Key_Return); }, "d:", "D:\\Matlab\\Bin", "matlab.exe", 1},
  });
}

TEST_F(BrowserTest, DriveFolderAndFileListsBrowseTheMappedDrives) {
  auto& combo = static_cast<QComboBox&>(browser.Drive1.Widget());
  // The drive whose folder is missing is still listed; it is refused only when chosen.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(browser.Drive1.Drive(), QString("c: [%1]").arg(QString::fromStdString(c.filename().string())));
  EXPECT_EQ(browser.Dir1.Path(), "C:\\Work");

  // A drive whose folder is missing is refused and the list stays.
  EXPECT_THROW(browser.Drive1.SetDrive("f:"), RuntimeError);
  EXPECT_TRUE(browser.Drive1.Drive().startsWith("c:"));
  EXPECT_EQ(browser.drive_changes, 0);

  // A bare capital letter is accepted as well as "f:" with its colon, and setting it from code
  // raises Change once.
  browser.Drive1.SetDrive("D");
  EXPECT_EQ(browser.drive_changes, 1);
  EXPECT_EQ(browser.Dir1.Path(), "D:\\");
  auto& dirs = static_cast<QListWidget&>(browser.Dir1.Widget());
  // Row 0 is the open root and row 1 its one subfolder; the text is trimmed because entries may be
  // padded with spaces.
  ASSERT_EQ(dirs.count(), 2);
  EXPECT_EQ(dirs.item(1)->text().trimmed(), "Matlab");

  // Activating an entry opens it, as a double click does.
  emit dirs.itemActivated(dirs.item(1));
  EXPECT_EQ(browser.Dir1.Path(), "D:\\Matlab");
  // The path keeps the letter case it was given, although the folders on disk are Matlab and Bin,
  // and the file list receives it in that form.
  browser.Dir1.SetPath("D:\\matlab\\bin");
  EXPECT_EQ(browser.File1.Path(), "D:\\matlab\\bin");
  // Of the four files, leeme.txt fails the pattern and .x.exe is left out; MEX.EXE passes because
  // case is ignored. After a change of folder nothing is selected.
  ASSERT_EQ(browser.File1.ListCount(), 2);
  EXPECT_EQ(browser.File1.List(0), "matlab.exe");
  EXPECT_EQ(browser.File1.List(1), "MEX.EXE");
  EXPECT_EQ(browser.File1.FileName(), "");
  EXPECT_EQ(browser.File1.ListIndex(), -1);
  browser.File1.SetListIndex(1);
  EXPECT_EQ(browser.File1.FileName(), "MEX.EXE");
  // A refused path throws before the list changes, so the old folder stays open.
  EXPECT_THROW(browser.Dir1.SetPath("D:\\nada"), RuntimeError);
  EXPECT_EQ(browser.Dir1.Path(), "D:\\matlab\\bin");
}

}  // namespace

namespace {

TEST_F(FormsTest, RunTurnsUntilEndAndLaterModalWindowsStillWork) {
  Dialog dialog;
  ASSERT_TRUE(Start([&] { dialog.Show(); }));
  // The timer cannot fire before Run turns the loop, so End is reached from inside it and makes it
  // return 0.
  QTimer::singleShot(0, [&] { dialog.Command2.Press(); });
  EXPECT_EQ(vbrt::Run(), 0);
  EXPECT_TRUE(Ended());

  int answered = 0;
  SetModalResponder([&](const ModalRecord&, QWidget&, Form*) { ++answered; });
  // The program has ended, yet this box needs a modal loop of its own; it must wait for the
  // responder and not return at once.
  MsgBox("otra vez", vbOKOnly, "T");
  EXPECT_EQ(answered, 1);
}

}  // namespace

// Dialogs from templates: every control, the dialog keys, the commit of the
// focused field when Enter closes, and message boxes answered by a responder.
#include "test_support/focus_marks.h"
#include "test_support/loop_waits.h"
#include "test_support/test_pictures.h"
#include "test_support/user_input.h"
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>
#include <string>
#include "test_support/hang_guard.h"

namespace {

// Drives a single dialog template through a fixture that opens it modally, lets a callback act on
// it while it runs and checks what is left once it has closed. Run() installs the modal responder,
// the responder hands the dialog's window to the test, and messages posted there are taken by the
// dialog's own loop. The dialog procedure and the hex field's subclass write what they see to the
// global seen, which SetUp() resets. Timer procedures cannot capture, so they leave their findings
// in other globals, read after the dialog has returned.
constexpr int ID_HEX = 1000;
constexpr int ID_NUMBER = 1001;
constexpr int ID_CHECK = 1002;
constexpr int ID_LIST = 1003;
constexpr int ID_COMBO = 1004;
constexpr int ID_PC = 1005;
constexpr int ID_UPDOWN = 1006;
constexpr int ID_LEVEL = 1007;

// The order is the tab order, and it ties the label to the field that follows it: the mnemonic of
// "&Value:" leads to ID_HEX. Eight items carry WS_TABSTOP (three edits, check box, list, combo
// box, OK, Cancel). The up-down control does not, so adding or removing a stop changes the count
// of Tab keys the tests post.
const DialogItemTemplate ITEMS[] = {
    {WC_STATIC, "&Value:", 0xFFFF, SS_LEFT | WS_VISIBLE, 0, 7, 9, 40, 8},
    {WC_EDIT, "", ID_HEX, ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE, WS_EX_CLIENTEDGE, 50, 7, 60, 12},
    {WC_EDIT, "1", ID_LEVEL, ES_NUMBER | WS_TABSTOP | WS_VISIBLE, WS_EX_CLIENTEDGE, 50, 23, 20, 12},
    {UPDOWN_CLASS, "", ID_UPDOWN, UDS_SETBUDDYINT | UDS_ARROWKEYS | WS_VISIBLE, 0, 70, 23, 10, 12},
    {WC_EDIT, "", ID_NUMBER, ES_NUMBER | WS_TABSTOP | WS_VISIBLE, WS_EX_CLIENTEDGE, 90, 23, 30, 12},
    {WC_BUTTON, "&Break when condition is true", ID_CHECK, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0, 7, 40, 120,
     10},
    {WC_LISTBOX, "", ID_LIST, LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, WS_EX_CLIENTEDGE, 7,
     54, 120, 40},
    {WC_COMBOBOX, "", ID_COMBO, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 0, 135, 54, 60, 60},
    {WC_STATIC, "00000000", ID_PC, SS_SUNKEN | SS_LEFTNOWORDWRAP | WS_VISIBLE, 0, 135, 72, 60, 10},
    {WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 90, 100, 50, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 145, 100, 50, 14},
};
// The size is in dialog units: Cancel ends at 145 + 50 = 195 across and 100 + 14 = 114 down, and a
// margin of 7 gives 202 by 121. There is no sizing border or minimise or maximise box in the
// style, which the tests of the fixed frame rely on.
const DialogResource DIALOGS[] = {
    {105, "Set Breakpoint", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 202, 121, "MS Shell Dlg", 8, ITEMS},
};

std::string Text(HWND control) {
  char buffer[256];
  GetWindowText(control, buffer, sizeof buffer);
  return buffer;
}

// What the dialog procedure and the hex field's subclass saw.
struct Seen {
  // Value of the last accepted commit; it stays 0 until the hex field first loses the focus.
  uint32_t committed = 0;
  int commits = 0;
  std::vector<WORD> notifications;
  // Steps the up-down control proposed, noted before they are granted or refused, so a step that
  // changes nothing is in here too.
  std::vector<int> deltas;
  // Set by a test to have the dialog procedure turn down upward steps; downward ones still pass.
  bool refuseUp = false;
  // The edit control's own procedure, saved when the field is subclassed. HexEditProc passes
  // messages on through it, so seen must not be reset while a dialog is open.
  WNDPROC editProc = nullptr;
};
Seen seen;

// Accepts the text only if the leading run of hex digits is as long as the whole text; otherwise
// value and count stay as they were. "1234" is stored as 0x1234. An empty field passes the check,
// as both lengths are 0, and commits 0.
void CommitHex(HWND edit) {
  char text[16];
  GetWindowText(edit, text, sizeof text);
  if (std::strspn(text, "0123456789abcdefABCDEF") != std::strlen(text)) return;
  seen.committed = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
  ++seen.commits;
}

// The commit comes before the edit control handles the loss of focus, while the text is still
// there to read. Characters that are not hex digits are swallowed by returning 0 without calling
// the saved procedure. Backspace also arrives as WM_CHAR and needs its exception, or nothing could
// be rubbed out.
LRESULT CALLBACK HexEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) CommitHex(hwnd);
  if (msg == WM_CHAR && !std::isxdigit(static_cast<int>(wParam)) && wParam != VK_BACK) return 0;
  return CallWindowProc(seen.editProc, hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK BreakpointDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND hex = GetDlgItem(dlg, ID_HEX);
      // SetWindowLongPtr returns the procedure it replaces, and that return value is what lets
      // HexEditProc fall back on the normal edit behaviour.
      seen.editProc =
          reinterpret_cast<WNDPROC>(SetWindowLongPtr(hex, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HexEditProc)));
      SendMessage(hex, EM_LIMITTEXT, 8, 0);
      // Given in lower case on purpose: the first test reads it back as "00001F0A" to see
      // ES_UPPERCASE at work. Its eight digits also fill the field to its limit.
      SetWindowText(hex, "00001f0a");
      HWND updown = GetDlgItem(dlg, ID_UPDOWN);
      // The buddy is named before the position is set, because UDS_SETBUDDYINT makes the control
      // write its position into the buddy's text.
      SendMessage(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dlg, ID_LEVEL)), 0);
      // The low word is the upper end and the high word the lower end, so the range runs from 1 to
      // 7.
      SendMessage(updown, UDM_SETRANGE, 0, MAKELPARAM(7, 1));
      SendMessage(updown, UDM_SETPOS, 0, 1);
      for (const char* row : {"00001000\tAlways", "00002000\tD0 is equal to 00FF"})
        SendDlgItemMessage(dlg, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
      for (const char* size : {"Byte", "Word", "Long"})
        SendDlgItemMessage(dlg, ID_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
      SendDlgItemMessage(dlg, ID_COMBO, CB_SETCURSEL, 0, 0);
      // TRUE leaves the choice of the focus to the dialog manager, which takes the first tab stop,
      // here the hex field.
      return TRUE;
    }
    case WM_COMMAND:
      // Enter and Escape come in as the commands IDOK and IDCANCEL, so keys and clicks end the
      // dialog by the same path, and the id becomes the result of DialogBoxParam.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
      }
      seen.notifications.push_back(HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
      // Until the code is known to be UDN_DELTAPOS only hdr may be read, the part that other
      // notifications share with NMUPDOWN.
      if (nm->hdr.code != UDN_DELTAPOS) return FALSE;
      seen.deltas.push_back(nm->iDelta);
      // The return value of a dialog procedure says only whether the message was handled. The
      // reply itself goes through DWLP_MSGRESULT: 1 refuses the step, 0 lets it happen.
      SetWindowLongPtr(dlg, DWLP_MSGRESULT, seen.refuseUp && nm->iDelta > 0);
      return TRUE;
    }
    default: return FALSE;
  }
}

class DialogTest : public RecorderTest {
 protected:
  // The template has to be registered before a test opens dialog 105, and the modal log is emptied
  // so that its size counts this test's dialogs alone.
  void SetUp() override {
    RecorderTest::SetUp();
    seen = Seen{};
    RegisterResources(GetModuleHandle(nullptr), ResourceSet{{}, {}, DIALOGS, {}});
    Win32ClearModalLog();
    owner = MakeTop("owner", 500, 400);
  }
  void TearDown() override {
    // The responder installed by Run() holds a pointer to this fixture, so it is taken out before
    // the fixture goes away.
    Win32SetModalResponder(nullptr);
    RecorderTest::TearDown();
  }

  // Opens dialog 105 over the owner and returns the value it was ended with. The responder runs
  // act while the dialog is up, and DialogBoxParam returns only after the dialog has ended, so act
  // must end it or leave behind a message or timer that does. A failed ASSERT leaves only the
  // responder, and act is then skipped.
  INT_PTR Run(std::function<void(HWND)> act) {
    Win32SetModalResponder([this, act](ModalRecord& r) {
      ASSERT_EQ(r.kind, ModalKind::DIALOG);
      EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner is disabled while the dialog runs";
      act(r.window);
    });
    return DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(105), owner, BreakpointDlgProc, 0);
  }

  // Characters are posted, not sent, so they wait in the queue and are handled in order with the
  // keys posted after them. The cast keeps a character above 127 from becoming a huge
  // sign-extended WPARAM.
  static void Type(HWND control, const char* text) {
    for (const char* p = text; *p; ++p) PostMessage(control, WM_CHAR, static_cast<unsigned char>(*p), 1);
  }
  // The modifier flags travel in lParam beside the repeat count of 1, so no real key has to be
  // held down.
  static void Key(HWND control, WPARAM vk, LPARAM mods = 0) { PostMessage(control, WM_KEYDOWN, vk, mods | 1); }

  HWND owner = nullptr;
};

TEST_F(DialogTest, EnterTakesTheTypedValueBecauseTheFieldCommitsFirst) {
  INT_PTR result = Run([](HWND dlg) {
    HWND hex = GetDlgItem(dlg, ID_HEX);
    EXPECT_EQ(GetFocus(), hex) << "WM_INITDIALOG returned TRUE: focus to the first tab stop";
    EXPECT_EQ(Text(hex), "00001F0A") << "upper case applies to text that is set";
    // The field is already full with eight digits; without the selection to replace, the typed
    // characters would meet the limit of 8.
    SendMessage(hex, EM_SETSEL, 0, -1);
    Type(hex, "12x3g4");
    // Enter in the field becomes the command IDOK. The dialog closes, the field loses the focus
    // and commits "1234", what is left of "12x3g4" after the filter.
    Key(hex, VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen.committed, 0x1234u) << "the subclass dropped x and g, and committed before the dialog returned";
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetFocus(), owner);
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].caption, "Set Breakpoint");
  EXPECT_EQ(Win32ModalLog()[0].answer, IDOK);
}

// However the dialog is ended while Qt delivers an event (a click, a key
// still held down, the program's own call from a Qt timer), its loop returns
// with nothing more from the window system, and only then is its owner
// enabled again.
TEST_F(DialogTest, EndedWhileQtDeliversAnEventItsLoopReturnsWithoutAnotherEvent) {
  const struct {
    const char* how;
    std::function<void(HWND)> end;
    INT_PTR result;
  } cases[] = {
      {"a click on OK", [](HWND d) { user_input::Click(Win32WidgetOf(GetDlgItem(d, IDOK))); }, IDOK},
      {"a click on Cancel", [](HWND d) { user_input::Click(Win32WidgetOf(GetDlgItem(d, IDCANCEL))); }, IDCANCEL},
      {"Enter, not yet let go", [](HWND) { QTest::keyPress(Win32WidgetOf(GetFocus()), Qt::Key_Return); }, IDOK},
      {"the program's own call", [](HWND d) { EndDialog(d, 7); }, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Starts as true, so the check below also fails if the timer's function never runs.
    bool ownerEnabledAtTheEnd = true;
    LoopWaits waits;
    const INT_PTR result = Run([&](HWND dialog) {
      // The zero timer moves the ending out of the responder and into an event that Qt delivers
      // from the dialog's loop. The handle is captured by value because the responder's parameter
      // is gone by then; the references point into the test's own frame, which outlives the
      // dialog.
      QTimer::singleShot(0, Win32WidgetOf(dialog), [&, dialog] {
        c.end(dialog);
        // Read in the same event that ended the dialog, before its loop has had a chance to
        // return.
        ownerEnabledAtTheEnd = IsWindowEnabled(owner);
        // Counting starts only now, so waits before the end of the dialog do not matter.
        waits.Start();
      });
    });
    EXPECT_EQ(waits.Stop(), 0) << "the loop waited for another event";
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(ownerEnabledAtTheEnd);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    // Lets go of the Return key that one of the cases leaves pressed; the dialog is gone, so the
    // owner gets the release. Draining then keeps leftovers out of the next case.
    QTest::keyRelease(Win32WidgetOf(owner), Qt::Key_Return);
    Drain();
  }

  // A click into the owner in the turn that ended the dialog is dropped:
  // what it asked for would have run inside the ended dialog's loop.
  log.clear();
  LoopWaits waits;
  EXPECT_EQ(Run([&](HWND dialog) {
              QTimer::singleShot(0, Win32WidgetOf(dialog), [&, dialog] {
                user_input::Click(Win32WidgetOf(GetDlgItem(dialog, IDOK)));
                user_input::Click(Win32WidgetOf(owner));
                waits.Start();
              });
            }),
            IDOK);
  EXPECT_EQ(waits.Stop(), 0);
  // Emptying the queue first makes sure that a click merely postponed would show up in the log as
  // well.
  Drain();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());

  // What is queued behind the key that ends the dialog stays for the loop
  // outside it.
  EXPECT_EQ(Run([&](HWND) {
              QTest::keyClick(Win32WidgetOf(GetFocus()), Qt::Key_Return);
              PostMessage(owner, WM_USER, 0, 0);
            }),
            IDOK);
  // The dialog's loop stopped at the key and did not take the message behind it. After Drain() it
  // arrives exactly once, so it was neither lost nor delivered early.
  EXPECT_TRUE(Of(WM_USER).empty());
  Drain();
  EXPECT_EQ(Of(WM_USER).size(), 1u);
}

// What a window manager may do to a modal dialog that Windows would not
// let happen: the dialog and its owner come back as they were, the dialog
// active, and one click on OK still ends it.
struct Refusal {
  const char* what;
  std::function<void(QWidget* dialog, QWidget* owner)> act;
};
const Refusal REFUSALS[] = {
    {"the dialog minimised", [](QWidget* dialog, QWidget*) { dialog->showMinimized(); }},
    {"the dialog and its owner minimised",
     [](QWidget* dialog, QWidget* owner) {
       owner->showMinimized();
       dialog->showMinimized();
     }},
    {"the owner minimised", [](QWidget*, QWidget* owner) { owner->showMinimized(); }},
    {"the fixed dialog maximised", [](QWidget* dialog, QWidget*) { dialog->showMaximized(); }},
    {"the fixed dialog full screen", [](QWidget* dialog, QWidget*) { dialog->showFullScreen(); }},
};

// Nothing outside the program brings the windows back: what the program
// does about it is done once Qt has delivered what it queued.
bool ComesBack(QWidget* dialog, QWidget* owner, QSize size) {
  return HoldsOnceDelivered([&] {
    // The size is part of the condition because a maximised or full-screen dialog could otherwise
    // pass with a normal state and the wrong extent.
    return dialog->windowState() == Qt::WindowNoState && owner->windowState() == Qt::WindowNoState &&
           dialog->isVisible() && owner->isVisible() && dialog->isActiveWindow() && dialog->size() == size;
  });
}

// A window that did not come back may not take a click: it is ended
// without one, so that the test goes on.
TEST_F(DialogTest, AModalDialogMinimisedOrMaximisedComesBackActiveWithItsOwner) {
  for (const Refusal& r : REFUSALS) {
    SCOPED_TRACE(r.what);
    bool back = false;
    EXPECT_EQ(Run([&](HWND dialog) {
                QTimer::singleShot(0, Win32WidgetOf(dialog), [&, dialog] {
                  QWidget* window = Win32WidgetOf(dialog);
                  // The dialog has to be active before it is disturbed, since being active again
                  // is part of what is checked.
                  user_input::Activate(window);
                  // Taken before the disturbance, as the size to come back to.
                  const QSize size = window->size();
                  r.act(window, Win32WidgetOf(owner));
                  back = ComesBack(window, Win32WidgetOf(owner), size);
                  // Both ways end with IDOK, so a window that stays away is reported by back and
                  // not by a wrong result.
                  if (back) user_input::Click(Win32WidgetOf(GetDlgItem(dialog, IDOK)));
                  else EndDialog(dialog, IDOK);
                });
              }),
              IDOK);
    EXPECT_TRUE(back);
  }
}

TEST_F(DialogTest, AMessageBoxMinimisedComesBackActiveWithItsOwner) {
  for (const Refusal& r : REFUSALS) {
    SCOPED_TRACE(r.what);
    bool back = false;
    // MessageBox does not return until the box is closed, so the work is queued beforehand on the
    // owner and runs inside the box's loop. No responder is set in this test, and the box has to
    // be looked up as the active modal widget.
    QTimer::singleShot(0, Win32WidgetOf(owner), [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      user_input::Activate(box);
      r.act(box, Win32WidgetOf(owner));
      back = ComesBack(box, Win32WidgetOf(owner), box->size());
      // Escape and reject() both stand for Cancel, so MessageBox gives IDCANCEL either way and the
      // loop over the cases goes on.
      if (back) user_input::Key(Qt::Key_Escape);
      else box->reject();
    });
    EXPECT_EQ(MessageBox(owner, "This will reset the chip.", "Restore Default State", MB_OKCANCEL), IDCANCEL);
    EXPECT_TRUE(back);
  }
}

HWND g_focusAfterTabs = nullptr;

TEST_F(DialogTest, AFixedFrameKeepsItsSizeAndHasNoMinimiseOrMaximiseBox) {
  // Created modeless, the dialog returns at once as a handle, has no loop of its own and must be
  // destroyed by the test.
  HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(105), owner, BreakpointDlgProc, 0);
  ASSERT_TRUE(dialog);
  QWidget* widget = Win32WidgetOf(dialog);
  ASSERT_TRUE(widget);
  EXPECT_FALSE(widget->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes are how Qt is told that a window cannot be resized.
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
  DestroyWindow(dialog);
}

// Each kind of control draws the focus mark once Tab has brought the focus
// to it.
TEST_F(DialogTest, TabShowsTheFocusMarkOnEachKindOfControl) {
  HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(105), owner, BreakpointDlgProc, 0);
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  // Focus moves and focus marks need an active window; the pending events are then processed so
  // that activation has taken effect before the first Tab.
  Win32WidgetOf(dialog)->activateWindow();
  QApplication::processEvents();
  std::vector<QWidget*> kinds;
  for (int id : {ID_CHECK, ID_COMBO, IDOK, IDCANCEL}) kinds.push_back(Win32WidgetOf(GetDlgItem(dialog, id)));
  const FocusTour tour = TabRound(
      kinds, 9,
      [dialog] {
        // With no modal loop running, the test has to offer each queued message to
        // IsDialogMessage, which turns Tab into a change of focus. What it does not take is
        // dispatched as usual.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
          if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
      },
      [dialog](int stop) {
        Win32GrabClient(dialog).save(
            QString::fromStdString(TestPicturePath("dialog_focus/stop " + std::to_string(stop) + ".png")));
      });
  // Comparing captions with an empty list makes a failure print which controls were at fault.
  EXPECT_EQ(Captions(tour.unmarked), std::vector<std::string>{});
  EXPECT_EQ(Captions(tour.missed), std::vector<std::string>{});
  DestroyWindow(dialog);
}

// The hex field has the focus at the start. The first Tab leaves it (commit 1), the eighth comes
// back to it, and Shift+Tab leaves it for Cancel (commit 2). Escape then ends the dialog from
// Cancel, so no third commit follows.
TEST_F(DialogTest, TabMovesBetweenStopsAndEscapeCancels) {
  HWND cancel = nullptr;
  INT_PTR result = Run([&cancel](HWND dlg) {
    cancel = GetDlgItem(dlg, IDCANCEL);
    // Eight stops: all the way round to the hex field, then one back.
    for (int i = 0; i < 8; ++i) Key(dlg, VK_TAB);
    Key(dlg, VK_TAB, KF_SHIFT_DOWN);
    // The timer lets the posted keys be handled before the focus is read. It would repeat, so it
    // is killed on its first turn.
    SetTimer(dlg, 1, 10, [](HWND d, UINT, UINT_PTR, DWORD) {
      KillTimer(d, 1);
      g_focusAfterTabs = GetFocus();
      PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_focusAfterTabs, cancel);
  EXPECT_EQ(seen.commits, 2) << "the hex field committed each time the focus left it";
}

struct AfterMnemonics {
  bool focusOnHex = false;
  bool checked = false;
  std::string hex;
};
AfterMnemonics g_afterMnemonics;

// Alt and a letter acts on the control whose caption underlines it: a
// button is pressed, a label leads to the next field, whose text is then
// selected. The letter alone does the same unless the focused control takes
// characters, where it is typed.
TEST_F(DialogTest, MnemonicsPressButtonsAndLeadFromALabelToItsField) {
  Run([](HWND dlg) {
    HWND number = GetDlgItem(dlg, ID_NUMBER);
    SetFocus(number);
    // The number field takes characters, so Alt is needed here for B to count as a mnemonic.
    PostMessage(number, WM_SYSKEYDOWN, 'B', KF_ALT_DOWN | 1);
    // A check box has no use for characters, so the bare letter is enough to reach the label's
    // field.
    PostMessage(GetDlgItem(dlg, ID_CHECK), WM_CHAR, 'v', 1);
    // The hex field takes characters, so this b is typed and replaces the selected "00001F0A".
    // Taken as a mnemonic it would press the automatic check box a second time and clear it again.
    PostMessage(GetDlgItem(dlg, ID_HEX), WM_CHAR, 'b', 1);
    SetTimer(dlg, 1, 10, [](HWND d, UINT, UINT_PTR, DWORD) {
      KillTimer(d, 1);
      // Everything is copied out before EndDialog, as the controls cannot be asked once the dialog
      // is gone.
      g_afterMnemonics = {GetFocus() == GetDlgItem(d, ID_HEX), IsDlgButtonChecked(d, ID_CHECK) == BST_CHECKED,
                          Text(GetDlgItem(d, ID_HEX))};
      EndDialog(d, IDCANCEL);
    });
  });
  EXPECT_TRUE(g_afterMnemonics.checked) << "Alt+B clicked the check box";
  EXPECT_TRUE(g_afterMnemonics.focusOnHex);
  EXPECT_EQ(g_afterMnemonics.hex, "B") << "v led to the field after its label, selected, and b replaced the text";
}

std::string g_hexAtEnd, g_numberAtEnd;

TEST_F(DialogTest, ControlsAnswerTheirMessages) {
  INT_PTR result = Run([](HWND dlg) {
    HWND hex = GetDlgItem(dlg, ID_HEX);
    EXPECT_EQ(SendMessage(hex, EM_GETLIMITTEXT, 0, 0), 8);
    SetWindowText(hex, "abcdef0123");
    EXPECT_EQ(Text(hex), "ABCDEF0123") << "set text is not cut by the limit";
    // The ten digits are cleared first so that the nine typed ones start from an empty field,
    // where the ninth is refused.
    SendMessage(hex, EM_SETSEL, 0, -1);
    SendMessage(hex, WM_CLEAR, 0, 0);
    Type(hex, "123456789");

    HWND number = GetDlgItem(dlg, ID_NUMBER);
    Type(number, "4a2");

    CheckDlgButton(dlg, ID_CHECK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), BST_CHECKED);

    HWND list = GetDlgItem(dlg, ID_LIST);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    // No row is selected until one is set, and LB_ERR tells that apart from row 0.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    char row[64];
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "00001000\tAlways");
    int stops = 16;
    EXPECT_TRUE(SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stops)));
    EXPECT_EQ(SendDlgItemMessage(dlg, ID_COMBO, CB_GETCURSEL, 0, 0), 0);
    SendDlgItemMessage(dlg, ID_COMBO, CB_SETCURSEL, 2, 0);

    // Up keys in the buddy step the up-down control because of UDS_ARROWKEYS. Two of them ask the
    // parent twice with a step of 1.
    SetFocus(GetDlgItem(dlg, ID_LEVEL));
    Key(GetDlgItem(dlg, ID_LEVEL), VK_UP);
    Key(GetDlgItem(dlg, ID_LEVEL), VK_UP);
    SetTimer(dlg, 1, 10, [](HWND d, UINT, UINT_PTR, DWORD) {
      KillTimer(d, 1);
      g_hexAtEnd = Text(GetDlgItem(d, ID_HEX));
      g_numberAtEnd = Text(GetDlgItem(d, ID_NUMBER));
      QImage shot = Win32GrabClient(d);
      shot.save(QString::fromStdString(TestPicturePath("dialog_test.png")));
      // Posted last, after the texts and the picture have been taken, because it closes the
      // dialog.
      PostMessage(GetDlgItem(d, IDOK), WM_CHAR, ' ', 1);
    });
  });
  EXPECT_EQ(result, IDOK) << "space on the OK button clicks it";
  EXPECT_EQ(g_hexAtEnd, "12345678") << "typing stops at the limit of 8";
  EXPECT_EQ(g_numberAtEnd, "42") << "a number field takes digits only";
  EXPECT_EQ(seen.deltas, (std::vector<int>{1, 1}));
}

TEST_F(DialogTest, UpDownAsksItsParentAndShowsThePositionInItsBuddy) {
  std::string level;
  Run([&level](HWND dlg) {
    HWND updown = GetDlgItem(dlg, ID_UPDOWN);
    HWND buddy = GetDlgItem(dlg, ID_LEVEL);
    // The up-down control still holds position 1. A step that gives 7 and not 2 shows that it
    // reads the buddy's text before it counts.
    SetWindowText(buddy, "6");
    // Sent and not posted, so the step is complete when the next line looks at the text.
    SendMessage(updown, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(Text(buddy), "7") << "the buddy's text is the position that counts";
    SendMessage(updown, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(Text(buddy), "7") << "the range ends at 7";
    seen.refuseUp = true;
    SetWindowText(buddy, "3");
    SendMessage(updown, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(Text(buddy), "3") << "a non-zero reply refuses the step";
    SendMessage(updown, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(Text(buddy), "2");
    EndDialog(dlg, IDCANCEL);
  });
  // The four entries are 6 to 7, the step held at 7, the refused step from 3, and 3 to 2.
  EXPECT_EQ(seen.deltas, (std::vector<int>{1, 1, 1, -1})) << "the parent is asked at the end of the range too";
}

TEST_F(DialogTest, MessageBoxesAreAnsweredAndLogged) {
  Win32SetModalResponder([](ModalRecord& r) {
    ASSERT_EQ(r.kind, ModalKind::MESSAGE_BOX);
    // The record is passed by reference, and the answer written here becomes the return value of
    // MessageBox if the box has such a button.
    r.answer = r.caption == "Restore Default State" ? IDCANCEL : IDNO;
  });
  EXPECT_EQ(MessageBox(owner, "This will reset the chip.", "Restore Default State", MB_OKCANCEL | MB_ICONQUESTION),
            IDCANCEL);
  EXPECT_EQ(MessageBox(owner, "\"a.asm\" has changed.", "TAVRIN", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDNO);
  // The responder says IDNO, but MB_OK offers only OK.
  EXPECT_EQ(MessageBox(owner, "The specified text was not found.", "Find", MB_OK | MB_ICONINFORMATION), IDOK)
      << "an answer the box does not offer becomes its first button";
  // Hides the fixture's log of window messages for the rest of the test; this one lists the boxes
  // in the order they were opened.
  const auto& log = Win32ModalLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].text, "\"a.asm\" has changed.");
  EXPECT_EQ(log[1].flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  EXPECT_EQ(log[2].answer, IDOK);
}

}  // namespace

// The queue and the loop: ordering, keys, timers and quitting.
#include "platform/win32/tests/recorder.h"
#include "test_support/failing_paint.h"
#include "test_support/spanish_system_texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using QueueTest = RecorderTest;

// Both messages go to the same window, the posted one first, yet only the sent one is logged when
// SendMessage returns. SendMessage calls the procedure before it comes back, while the posted
// message stays queued until a peek takes it and DispatchMessage delivers it.
TEST_F(QueueTest, SentMessagesRunAtOncePostedOnesWhenTheLoopTakesThem) {
  HWND top = MakeTop();
  log.clear();
  PostMessage(top, WM_USER + 1, 0, 0);
  SendMessage(top, WM_USER + 2, 0, 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].msg, WM_USER + 2u);

  // The first peek leaves the message queued, so the second finds the same one. Neither runs the
  // procedure: the log gains WM_USER + 1 only at DispatchMessage, and the last peek shows that
  // nothing was left behind.
  MSG m{};
  EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessage(&m);
  EXPECT_EQ(log.back().msg, WM_USER + 1u);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// A loop that polls once per unit of work gets its quick "nothing" answers;
// whatever arrives in between is still the very next poll's answer.
TEST_F(QueueTest, APollAfterQuietPollsSeesWhatArrivedSinceThem) {
  HWND top = MakeTop();
  MSG m{};
  // An ASSERT inside a lambda ends only the lambda, so a failed quiet poll is reported while the
  // test itself goes on.
  auto quietPolls = [&] {
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  };
  quietPolls();
  PostMessage(top, WM_USER + 1, 0, 0);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);

  // This key message is built by hand and was never queued. TranslateMessage works from its fields
  // alone and queues the WM_CHAR that the next poll must return.
  quietPolls();
  const MSG enter{top, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  ASSERT_TRUE(TranslateMessage(&enter));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('\r'));

  // Quitting is the third way for something to arrive after empty polls. The exit code 3 comes
  // back in wParam.
  quietPolls();
  PostQuitMessage(3);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(QueueTest, PrivateMessagesReachTheProcedureUntouched) {
  HWND top = MakeTop();
  log.clear();
  // WM_USER is 1024, so the loop sends 2024 to 2028. The last wParam is 2028 * 3 = 6084, which
  // shows that number and parameter both arrive unchanged.
  for (UINT msg = WM_USER + 1000; msg <= WM_USER + 1004; ++msg) SendMessage(top, msg, msg * 3, 0);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].msg, 2024u);
  EXPECT_EQ(log[4].msg, 2028u);
  EXPECT_EQ(log[4].wParam, 2028u * 3);
}

// GetMessage returns false for WM_QUIT but still fills in the message, so the exit code can be
// read after the loop has ended. The message posted earlier has to come out first, with a true
// result.
TEST_F(QueueTest, QuitComesAfterEverythingPostedBeforeIt) {
  HWND top = MakeTop();
  PostMessage(top, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG m{};
  EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

// Hands the press and the release straight to the widget, past Qt's own event queue. Both have
// been handled when this returns, so whatever the layer queues for them is already waiting for the
// next peek.
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(target, &release);
}

// Three keystrokes are made before the loop runs at all. The test then takes their messages one at
// a time and checks that characters and modifier state belong to the message being taken, not to
// the last key pressed.
TEST_F(QueueTest, KeysWaitInTheQueueForTheProgramsLoop) {
  HWND top = MakeTop("keys");
  HWND child = MakeChild(top, 1);
  SetFocus(child);
  ASSERT_TRUE(QtWindowTitled("keys"));
  // The focus widget exists only because SetFocus ran first. Sending the keys to it is what makes
  // them arrive under the child's handle rather than the top window's.
  QWidget* target = QtWindowTitled("keys")->focusWidget();
  ASSERT_TRUE(target);
  log.clear();
  Press(target, Qt::Key_A, Qt::NoModifier, "a");
  Press(target, Qt::Key_F1, Qt::ShiftModifier, "");
  Press(target, Qt::Key_X, Qt::AltModifier, "x");
  EXPECT_TRUE(log.empty()) << "no window saw a key before the loop took it";

  MSG m{};
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, child);
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('A'));
  // The release of A is already queued here, so the WM_CHAR made by this call must go in front of
  // it. The next two peeks check that order: character first, then WM_KEYUP.
  EXPECT_TRUE(TranslateMessage(&m));
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_CHAR) << "the character comes straight after its key";
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYUP);

  // Shift was sent only as a modifier of F1, and later keys were already pressed without it.
  // GetKeyState still reports it down now, because the state follows the message just taken. F1
  // carries no text, so TranslateMessage returns false.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.wParam, VK_F1);
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & KEY_STATE_DOWN);
  EXPECT_FALSE(TranslateMessage(&m));
  // Takes the release of F1 out of the way, so that the next peek gives the third key.
  PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);

  // With Alt held the key arrives as WM_SYSKEYDOWN instead of WM_KEYDOWN. Shift reads as up again,
  // since this key was pressed without it.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_SYSKEYDOWN);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>('X'));
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & KEY_STATE_DOWN);
  Drain();
  // Only the A key was dispatched as WM_KEYDOWN: the one for F1 was taken but never dispatched,
  // and Alt+X came under another message number. That leaves one key down and one character in the
  // log.
  ASSERT_EQ(Of(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR).size(), 1u);
}

// Ctrl+W closing the focused window: the rest of the keys were posted to it.
TEST_F(QueueTest, KeysLetGoOverAWindowThatIsGoneAreLetGo) {
  HWND top = MakeTop("closing");
  HWND child = MakeChild(top, 1);
  SetFocus(child);
  ASSERT_TRUE(QtWindowTitled("closing"));
  QWidget* target = QtWindowTitled("closing")->focusWidget();
  ASSERT_TRUE(target);
  // The text is character 23, which is what Ctrl+W types: 'W' is 87, and 87 - 64 = 23.
  Press(target, Qt::Key_W, Qt::ControlModifier, QString(QChar(23)));
  QKeyEvent letGo(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  QCoreApplication::sendEvent(target, &letGo);
  MSG m{};
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(m.message, WM_KEYDOWN);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & KEY_STATE_DOWN);
  // Only the key down has been taken so far, and the releases of W and Ctrl still wait for this
  // child. They can no longer be delivered once it is destroyed, yet their effect on the key state
  // must remain, or both keys would read as held down from then on.
  DestroyWindow(child);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & KEY_STATE_DOWN);
  EXPECT_FALSE(GetKeyState('W') & KEY_STATE_DOWN);
}

// The character a key types travels in the high bits of lParam, above KF_CHAR_SHIFT, and
// TranslateMessage combines it with the control flag. For Ctrl+V, 'v' is 118 and the control
// character is 118 - 96 = 22. Backspace, Enter and Tab give their character even with no text in
// lParam.
TEST_F(QueueTest, TranslateTurnsKeysIntoTheCharactersTheyType) {
  HWND top = MakeTop();
  struct Case {
    WPARAM vk;
    LPARAM lParam;
    WPARAM expected;  // 0: no character
  } cases[] = {
      {'V', KF_CONTROL_DOWN | (LPARAM('v') << KF_CHAR_SHIFT), 22},
      {'5', LPARAM('%') << KF_CHAR_SHIFT, '%'},
      {VK_BACK, 0, 8},
      {VK_RETURN, 0, '\r'},
      {VK_TAB, KF_SHIFT_DOWN, '\t'},
      {VK_LEFT, 0, 0},
  };
  for (const Case& c : cases) {
    // The low bits of lParam hold the repeat count, so the 1 stands for a single press.
    MSG key{top, WM_KEYDOWN, c.vk, c.lParam | 1, 0, {0, 0}};
    EXPECT_EQ(TranslateMessage(&key), c.expected ? TRUE : FALSE) << c.vk;
    MSG m{};
    if (c.expected) {
      ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
      EXPECT_EQ(m.message, WM_CHAR);
      EXPECT_EQ(m.wParam, c.expected);
    }
    // Runs for each case: one key gives at most one character, and the left arrow leaves nothing
    // in the queue.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  }
}

// A window's timer keeps the id it was given, here 1000. With no window the requested id 0 is
// replaced by a nonzero one, which is the only way to kill that timer later.
TEST_F(QueueTest, TimersFireThroughGetMessageAndDieWithTheirWindow) {
  HWND top = MakeTop();
  EXPECT_EQ(SetTimer(top, 1000, 20, nullptr), 1000u);
  // Static because the callback must convert to a plain function pointer and so cannot capture. It
  // is set to 0 separately so that a repeated run in the same process starts afresh.
  static int procCalls = 0;
  procCalls = 0;
  UINT_PTR threadTimer = SetTimer(nullptr, 0, 15, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
  ASSERT_NE(threadTimer, 0u);
  log.clear();
  MSG m{};
  int timers = 0;
  // Goes on until both kinds of timer have fired often enough, in whatever order they fall due.
  // GetMessage waits between ticks, so the loop does not spin.
  while (timers < 3 || procCalls < 2) {
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    if (m.message == WM_TIMER && m.hwnd == top) {
      EXPECT_EQ(m.wParam, 1000u);
      ++timers;
    }
    DispatchMessage(&m);
  }
  EXPECT_GE(Of(WM_TIMER).size(), 3u);
  EXPECT_TRUE(KillTimer(nullptr, threadTimer));
  DestroyWindow(top);
  EXPECT_FALSE(KillTimer(top, 1000)) << "the timer went with its window";
}

// What a procedure throws ends at the delivery of its message, sent, posted
// or timed: a box says what failed, the sender gets 0, and the window and
// the loop go on. A failure while that box stands is not boxed again.
TEST_F(QueueTest, NothingAProcedureThrowsLeavesTheDeliveryOfItsMessage) {
  HWND top = MakeTop();
  // Each number fails in its own way: out of memory, an exception with a text, and a thrown int
  // that has no text at all. WM_USER + 4 sends a failing message from inside its own handling and
  // then carries on to be recorded.
  hook = [top](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) -> bool {
    if (msg == WM_USER + 1) throw std::bad_alloc();
    if (msg == WM_USER + 2) throw std::runtime_error("The disk is on fire.");
    if (msg == WM_USER + 3) throw 42;
    if (msg == WM_USER + 4) SendMessage(top, WM_USER + 1, 0, 0);
    return false;
  };
  int nestedBoxes = 0;
  // Runs while a box stands. For the "fire" text alone it makes the procedure fail again, which
  // must not add a second box to the log.
  Win32SetModalResponder([top, &nestedBoxes](ModalRecord& r) {
    if (r.text.ends_with("fire.")) {
      ++nestedBoxes;
      SendMessage(top, WM_USER + 1, 0, 0);
    }
  });
  const std::string failed = "The action could not be completed.\n\n";
  const struct {
    UINT msg;
    std::string reason;
  } cases[] = {
      {WM_USER + 1, "There is not enough memory."},
      {WM_USER + 2, "The disk is on fire."},
      {WM_USER + 3, "An unknown error occurred."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Win32ClearModalLog();
    EXPECT_EQ(SendMessage(top, c.msg, 0, 0), 0);
    ASSERT_EQ(Win32ModalLog().size(), 1u);
    const ModalRecord& box = Win32ModalLog()[0];
    EXPECT_EQ(box.kind, ModalKind::MESSAGE_BOX);
    EXPECT_EQ(box.text, failed + c.reason);
    EXPECT_EQ(box.caption, QCoreApplication::applicationName().toStdString());
    EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  }
  // Proves that the nested failure did happen. Without this count, a responder that never ran
  // would pass the checks for a single box.
  EXPECT_EQ(nestedBoxes, 1);

  Win32ClearModalLog();
  log.clear();
  // The hook throws before the recorder logs, so WM_USER + 1 leaves a box but no entry. WM_USER +
  // 5 is the message that shows the loop survived.
  PostMessage(top, WM_USER + 1, 0, 0);
  PostMessage(top, WM_USER + 5, 0, 0);
  Drain();
  EXPECT_EQ(Win32ModalLog().size(), 1u);
  ASSERT_EQ(Of(WM_USER + 5).size(), 1u) << "the loop went on to the next message";

  static bool fired = false;
  fired = false;
  Win32ClearModalLog();
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) {
    // Set before the throw, because nothing after it runs and the loop below would otherwise wait
    // for further ticks.
    fired = true;
    throw std::bad_alloc();
  });
  MSG m{};
  while (!fired) {
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    DispatchMessage(&m);
  }
  KillTimer(nullptr, timer);
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].text, failed + "There is not enough memory.");

  // A message sent from inside another procedure fails alone.
  Win32ClearModalLog();
  log.clear();
  // The outer message is recorded only after its hook returns, so its entry in the log means that
  // the nested SendMessage came back normally. The single box belongs to the inner message.
  EXPECT_EQ(SendMessage(top, WM_USER + 4, 0, 0), 0);
  EXPECT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Of(WM_USER + 4).size(), 1u) << "the outer procedure went on";
  // The responder refers to a local of this test, and TearDown clears only the hook, so it has to
  // be removed here.
  Win32SetModalResponder(nullptr);
  Win32ClearModalLog();
}

// A failure the system worded (a file call's, a thread's) is said in the
// program's English whatever the locale, the rest of its text kept.
TEST_F(QueueTest, AFailureTheSystemWordedIsSaidInEnglishWhateverTheLocale) {
  const SpanishSystemTexts spanish;
  // Without Spanish texts to replace, an English box would prove nothing, so the test is skipped
  // rather than passed.
  if (!spanish.Available()) GTEST_SKIP() << SpanishSystemTexts::MISSING;
  namespace fs = std::filesystem;
  // One code uses the generic category and the other the system category, so both sources of
  // wording are covered.
  const std::error_code denied(EACCES, std::generic_category());
  const std::error_code again(EAGAIN, std::system_category());
  HWND top = MakeTop();
  hook = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) -> bool {
    if (msg == WM_USER + 1)
      throw fs::filesystem_error("cannot create directory", fs::path("/cursos/dise\xC3\xB1o"), denied);
    if (msg == WM_USER + 2) throw std::system_error(again, "thread");
    return false;
  };
  Win32SetModalResponder([](ModalRecord&) {});
  // The expected text keeps the operation and the path and has only the reason in English. The
  // path is thrown with the two UTF-8 bytes C3 B1 and is expected in the box as the single byte
  // F1.
  const struct {
    UINT msg;
    std::string reason;
  } cases[] = {
      {WM_USER + 1, "filesystem error: cannot create directory: Permission denied [/cursos/dise\xF1o]"},
      {WM_USER + 2, "thread: Resource temporarily unavailable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Win32ClearModalLog();
    SendMessage(top, c.msg, 0, 0);
    ASSERT_EQ(Win32ModalLog().size(), 1u);
    EXPECT_EQ(Win32ModalLog()[0].text, "The action could not be completed.\n\n" + c.reason);
  }
  // The hook holds references to the error codes of this test, so it is dropped before they go out
  // of scope.
  hook = nullptr;
  Win32SetModalResponder(nullptr);
  Win32ClearModalLog();
}

// What escapes Qt's own handling of an event, outside every procedure (a
// paint of Qt's running out of memory), gets the same box; the loop and the
// other windows go on.
TEST_F(QueueTest, AFailureInsideQtsOwnHandlingIsBoxedAndTheLoopGoesOn) {
  FailingPaint failing;
  failing.show();
  HWND top = MakeTop("kept");
  HWND edit = CreateWindow("EDIT", "kept text", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                           reinterpret_cast<HMENU>(1), nullptr, nullptr);
  SetFocus(edit);
  // Lets the first paints of both windows finish, so that the picture taken next is settled and
  // the failure armed later hits a paint of its own.
  Drain();
  const QImage before = Win32GrabClient(top);

  Win32SetModalResponder([](ModalRecord&) {});
  Win32ClearModalLog();
  failing.FailNextPaint();
  // Queued behind the paint, so the loop takes it once the paint is over.
  QTimer::singleShot(0, [top] { PostMessage(top, WM_USER + 7, 0, 0); });
  MSG m{};
  // The paint fails while this call runs Qt's events. Getting the message posted behind it shows
  // that the exception stopped neither the wait nor the queue.
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 7u) << "the loop went on";
  EXPECT_TRUE(failing.Failed());
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].text, "The action could not be completed.\n\nThere is not enough memory.");
  EXPECT_EQ(Win32ModalLog()[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
  char text[32] = "";
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "kept text");
  // The same picture before and after means that the other window lost neither its text nor its
  // look.
  EXPECT_EQ(Win32GrabClient(top), before);

  // Either kind of failure, while the other's box stands, goes to stderr.
  hook = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) -> bool {
    if (msg == WM_USER + 8) throw std::runtime_error("The disk is on fire.");
    return false;
  };
  // First nesting: a procedure's failure puts up the box, and a paint fails while it stands.
  // repaint() paints at once, so the second failure falls inside the responder.
  Win32SetModalResponder([&failing](ModalRecord&) {
    failing.FailNextPaint();
    failing.repaint();
  });
  Win32ClearModalLog();
  ::testing::internal::CaptureStderr();
  SendMessage(top, WM_USER + 8, 0, 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not enough memory"), std::string::npos);
  EXPECT_TRUE(failing.Failed());
  // The box counted here is the procedure's, as the paint's failure went to stderr alone.
  EXPECT_EQ(Win32ModalLog().size(), 1u);

  // Second nesting, with the roles exchanged: the paint's failure gets the box and the procedure's
  // goes to stderr. The text checked below tells which of the two was boxed.
  Win32SetModalResponder([top](ModalRecord&) { SendMessage(top, WM_USER + 8, 0, 0); });
  Win32ClearModalLog();
  failing.FailNextPaint();
  ::testing::internal::CaptureStderr();
  failing.repaint();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("The disk is on fire."), std::string::npos);
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].text, "The action could not be completed.\n\nThere is not enough memory.");
  hook = nullptr;
  Win32SetModalResponder(nullptr);
  Win32ClearModalLog();
}

// Two spellings that differ only in case must share one number, since programs find each other's
// messages by name. An empty name gets 0, which is no valid message.
TEST_F(QueueTest, RegisteredMessagesAreSharedByNameWhateverTheCase) {
  UINT a = RegisterWindowMessage("commdlg_FindReplace");
  EXPECT_GE(a, WM_REGISTERED_FIRST);
  EXPECT_EQ(RegisterWindowMessage("COMMDLG_FINDREPLACE"), a);
  EXPECT_NE(RegisterWindowMessage("another"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(QueueTest, PeekFiltersByWindowAndRange) {
  HWND a = MakeTop("a");
  HWND b = MakeTop("b");
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 5, 0, 0);
  MSG m{};
  // Zero for both bounds means no limit on the number. The window filter reaches past the older
  // message for a and leaves it in its place.
  EXPECT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
  // The range from WM_USER + 1 to WM_USER + 9 would match the message of b, but that one has been
  // taken, and WM_USER lies just below it. The next peek finds it because both bounds are
  // inclusive.
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
}

}  // namespace

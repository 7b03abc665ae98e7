// Windows: creation, destruction, subclassing, focus, state and geometry.
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <new>

namespace {

using WindowTest = RecorderTest;

std::vector<HWND> DestroyOrder(const std::vector<Recorded>& destroys) {
  std::vector<HWND> out;
  for (const Recorded& r : destroys) out.push_back(r.hwnd);
  return out;
}

TEST_F(WindowTest, CreationPassesItsParametersAndDestructionReachesParentsFirst) {
  int setup = 42;
  void* seen = nullptr;
  // WM_CREATE arrives while CreateWindowEx is still running, and the hook reads the creation
  // record then and there. Returning false lets the message be recorded as well.
  hook = [&seen](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_CREATE) seen = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
    return false;
  };
  HWND top =
      CreateWindowEx(0, CLASS_NAME, "top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr, nullptr, &setup);
  ASSERT_TRUE(top);
  EXPECT_EQ(Of(WM_CREATE).size(), 1u);
  EXPECT_EQ(seen, &setup);
  hook = nullptr;

  HWND child = MakeChild(top, 7);
  HWND grandchild = MakeChild(child, 8);
  HWND sibling = MakeChild(top, 9);
  EXPECT_EQ(GetParent(grandchild), child);
  EXPECT_EQ(GetDlgCtrlID(sibling), 9);
  EXPECT_TRUE(IsChild(top, grandchild));

  // Cleared so that only the destruction is logged.
  log.clear();
  EXPECT_TRUE(DestroyWindow(top));
  // The order is depth first: a window hears of it before its children, and the whole branch under
  // child is finished before sibling has its turn.
  EXPECT_EQ(DestroyOrder(Of(WM_DESTROY)), (std::vector<HWND>{top, child, grandchild, sibling}));
  for (HWND h : {top, child, grandchild, sibling}) EXPECT_FALSE(IsWindow(h));
}

// A procedure that refuses WM_CREATE, or fails while handling it, leaves no
// window: it is destroyed, and its widgets go; a failure is also told.
TEST_F(WindowTest, CreateRefusedOrFailedByItsProcedureGivesNoWindow) {
  // The first pass refuses by returning -1 from WM_CREATE, the second throws. Both must end the
  // same way, except that only the throw puts up a box.
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "failed" : "refused");
    HWND made = nullptr;
    QPointer<QWidget> widget;
    hook = [&made, &widget, throws](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
      if (msg != WM_CREATE) return false;
      // The caller gets null back, so the handle and the widget can be caught only here, while the
      // window briefly exists. The QPointer turns null by itself when the widget is deleted.
      made = hwnd;
      widget = Win32WidgetOf(hwnd);
      if (throws) throw std::bad_alloc();
      *result = -1;
      return true;
    };
    Win32SetModalResponder([](ModalRecord&) {});
    Win32ClearModalLog();
    log.clear();
    EXPECT_EQ(MakeTop("half made"), nullptr);
    Win32SetModalResponder(nullptr);
    hook = nullptr;
    ASSERT_TRUE(made);
    EXPECT_FALSE(IsWindow(made));
    // The hook lets messages other than WM_CREATE through, so the clean-up of the half-made window
    // is recorded like an ordinary one.
    ASSERT_EQ(Of(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Of(WM_DESTROY)[0].hwnd, made);
    // The widget is deleted later, through Qt's event queue. Without running those events the
    // pointer below would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(widget);
    EXPECT_EQ(Win32ModalLog().size(), throws ? 1u : 0u);
  }
  EXPECT_EQ(CreateWindowEx(0, "NO SUCH CLASS", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, StaleAndForeignHandlesAreRefusedQuietly) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1);
  DestroyWindow(top);
  HWND foreign = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDEADBEEF));
  // Covers four kinds of dead handle: a destroyed window, a child that went with its parent, a
  // number the test made up, and null. Each call must report failure through its own return value.
  for (HWND h : {top, child, foreign, static_cast<HWND>(nullptr)}) {
    RECT r{};
    char text[8] = "x";
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(GetClientRect(h, &r));
    EXPECT_FALSE(MoveWindow(h, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(SetWindowText(h, "x"));
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 0);
    // Without a window the timer is the thread's, under a fresh id.
    const UINT_PTR timer = SetTimer(h, 1, 10, nullptr);
    EXPECT_EQ(timer != 0, h == nullptr);
    // Null is the one case that did start a timer, so it is stopped before it can fire into a
    // later test.
    if (!h) KillTimer(nullptr, timer);
    EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0);
    // The result for null is left unchecked, because there the call does not address a single
    // window.
    EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE) && h);
    EXPECT_EQ(SetFocus(h), nullptr);
    // Posting to null addresses the thread rather than a window, so only the other handles must be
    // refused.
    if (h) {
      EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
    }
  }
}

// Drops the character x by returning before the earlier procedure is called and passes everything
// else on. It finds that procedure in the window's user data, which must therefore be filled
// before the next message comes.
LRESULT CALLBACK OnlyNotX(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR && wParam == 'x') return 0;
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassSeesCharactersFirstAndCanSwallowThem) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1);
  // SetWindowLongPtr returns the procedure it replaces, and the next line stores it where OnlyNotX
  // looks for it. No message may reach the child between the two calls.
  LONG_PTR previous = SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnlyNotX));
  SetWindowLongPtr(child, GWLP_USERDATA, previous);
  EXPECT_EQ(GetWindowLongPtr(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(OnlyNotX));
  log.clear();
  for (char c : {'a', 'x', 'b'}) PostMessage(child, WM_CHAR, static_cast<WPARAM>(c), 0);
  Drain();
  auto chars = Of(WM_CHAR);
  // The recorder sits behind the subclass, so it sees two of the three characters, in the order
  // they were posted.
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('b'));
}

TEST_F(WindowTest, FocusChangesSendKillThenSetSynchronously) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND b = MakeChild(top, 2);
  log.clear();
  SetFocus(a);
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  std::vector<std::tuple<HWND, UINT, WPARAM>> seen;
  // Read without running the loop, so the notices must have been sent, not posted. In each one
  // wParam names the other window: a loses the focus to b, and b gets it from a. The first has 0,
  // as no window had the focus.
  for (const Recorded& r : log)
    if (r.msg == WM_SETFOCUS || r.msg == WM_KILLFOCUS) seen.emplace_back(r.hwnd, r.msg, r.wParam);
  using T = std::tuple<HWND, UINT, WPARAM>;
  EXPECT_EQ(seen, (std::vector<T>{T{a, WM_SETFOCUS, 0}, T{a, WM_KILLFOCUS, reinterpret_cast<WPARAM>(b)},
                                  T{b, WM_SETFOCUS, reinterpret_cast<WPARAM>(a)}}));
  log.clear();
  // Destroying the focused window still tells it that the focus is lost, and no other window
  // inherits it.
  DestroyWindow(b);
  ASSERT_FALSE(Of(WM_KILLFOCUS).empty());
  EXPECT_EQ(Of(WM_KILLFOCUS)[0].hwnd, b);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, EnableSendsWmEnableOnlyOnChange) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1);
  log.clear();
  // EnableWindow returns whether the window was disabled before: false the first time, true the
  // second. The second call changes nothing, so three calls give two WM_ENABLE messages.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EnableWindow(child, TRUE);
  auto enables = Of(WM_ENABLE);
  ASSERT_EQ(enables.size(), 2u);
  EXPECT_EQ(enables[0].wParam, 0u);
  EXPECT_EQ(enables[1].wParam, 1u);
}

TEST_F(WindowTest, TextClassNameAndUserData) {
  HWND top = MakeTop("first");
  char buffer[32];
  EXPECT_EQ(GetWindowTextLength(top), 5);
  SetWindowText(top, "second caption");
  // The size counts the ending null, so 7 leaves room for the six letters of "second". The result
  // counts the letters only.
  EXPECT_EQ(GetWindowText(top, buffer, 7), 6);
  EXPECT_STREQ(buffer, "second");
  EXPECT_EQ(GetClassName(top, buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "RECORDER");
  SetWindowLongPtr(top, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(top, GWLP_USERDATA), 1234);

  WNDCLASSEX again{};
  again.cbSize = sizeof again;
  again.lpfnWndProc = DefWindowProc;
  again.lpszClassName = "recorder";
  // A second registration fails although the spelling differs, and the first class stays as it
  // was.
  EXPECT_EQ(RegisterClassEx(&again), 0) << "class names ignore case";
  EXPECT_FALSE(UnregisterClass(CLASS_NAME, nullptr)) << "a window of the class still exists";
}

TEST_F(WindowTest, GeometryFollowsTheLayersMetrics) {
  // A client area of 200 by 100 at the origin grows outwards: left and top become negative, and
  // the caption and menu heights are added to the top only.
  RECT adjusted{0, 0, 200, 100};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0);
  int frame = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(adjusted.left, -frame);
  EXPECT_EQ(adjusted.top, -(frame + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)));
  EXPECT_EQ(adjusted.right, 200 + frame);
  EXPECT_EQ(adjusted.bottom, 100 + frame);

  // Works the sum the other way. A window made with the adjusted outer size must end up with a
  // client area of exactly 200 by 100. The menu is left out because MakeTop gives the window none.
  RECT noMenu{0, 0, 200, 100};
  AdjustWindowRectEx(&noMenu, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND top = MakeTop("top", noMenu.right - noMenu.left, noMenu.bottom - noMenu.top);
  RECT client{}, outer{};
  GetClientRect(top, &client);
  GetWindowRect(top, &outer);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(outer.right - outer.left, noMenu.right - noMenu.left);
  EXPECT_EQ(outer.left, 40);

  HWND child = MakeChild(top, 1, 10, 20, 50, 30);
  log.clear();
  MoveWindow(child, 15, 25, 60, 40, TRUE);
  auto sizes = Of(WM_SIZE);
  // Moving and resizing in one call sends a single WM_SIZE, with the width 60 in the low half of
  // lParam and the height 40 in the high half.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(sizes[0].lParam), 60);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 40);
  POINT p{0, 0};
  // The child's own origin, seen from its parent, is the place it was moved to. The check after it
  // reaches the same point by way of screen coordinates, so the two conversions must agree.
  MapWindowPoints(child, top, &p, 1);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 25);
  RECT childRect{};
  GetWindowRect(child, &childRect);
  POINT corner{childRect.left, childRect.top};
  ScreenToClient(top, &corner);
  EXPECT_EQ(corner.x, 15);
  EXPECT_EQ(corner.y, 25);
  // SWP_NOMOVE makes the two zeros meaningless: the width becomes 80 while the left edge stays at
  // 15.
  SetWindowPos(child, nullptr, 0, 0, 80, 10, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(child, &childRect);
  EXPECT_EQ(childRect.right - childRect.left, 80);
  corner = POINT{childRect.left, childRect.top};
  ScreenToClient(top, &corner);
  EXPECT_EQ(corner.x, 15);

  RECT work{};
  EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GT(work.right, work.left);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

// Sizes and places from a damaged settings file reach the layer as they are;
// none of it may wrap around. The windows are never shown, so nothing of the
// size asked for is allocated.
TEST_F(WindowTest, ExtremePositionsAndSizesAreBoundedNotWrapped) {
  // Each edge already sits at its limit, so adding a frame has to stop there. Wrapping would turn
  // the left edge into a large positive number.
  RECT whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  AdjustWindowRectEx(&whole, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(whole.left, INT32_MIN);
  EXPECT_EQ(whole.top, INT32_MIN);
  EXPECT_EQ(whole.right, INT32_MAX);
  EXPECT_EQ(whole.bottom, INT32_MAX);

  // A wrapped sum shows up as a right edge left of the left one. At 32 bits, INT32_MAX + INT32_MAX
  // wraps to -2, which is less than INT32_MAX.
  const auto expectSane = [](HWND hwnd, const char* step) {
    RECT r{};
    ASSERT_TRUE(GetWindowRect(hwnd, &r)) << step;
    EXPECT_LE(r.left, r.right) << step;
    EXPECT_LE(r.top, r.bottom) << step;
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_GE(client.right, 0) << step;
    EXPECT_GE(client.bottom, 0) << step;
  };
  HWND top = CreateWindowEx(0, CLASS_NAME, "top", WS_OVERLAPPEDWINDOW, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
                            nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(top);
  HWND child = MakeChild(top, 1, INT32_MIN + 1, INT32_MAX, INT32_MAX, INT32_MAX);
  ASSERT_TRUE(child);
  for (HWND hwnd : {top, child}) {
    expectSane(hwnd, "created");
    MoveWindow(hwnd, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, TRUE);
    expectSane(hwnd, "moved");
    // This step also asks for a negative width, which must not give an inside-out rectangle.
    SetWindowPos(hwnd, nullptr, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, SWP_NOZORDER);
    expectSane(hwnd, "placed");
  }
  DestroyWindow(top);
}

TEST_F(WindowTest, CloseBoxAsksTheProcedureWhichMayKeepTheWindow) {
  HWND top = MakeTop("closing");
  bool keep = true;
  // While keep is true the hook claims WM_CLOSE, so DefWindowProc, which would destroy the window,
  // never gets it. The capture is by reference, so changing keep later changes the answer.
  hook = [&keep](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) { return msg == WM_CLOSE && keep; };
  QWidget* qt = QtWindowTitled("closing");
  ASSERT_TRUE(qt);
  // Closing from Qt's side stands for the user's click. The window survives the first attempt, so
  // the same widget can be closed again below.
  qt->close();
  Drain();
  EXPECT_TRUE(IsWindow(top));
  keep = false;
  qt->close();
  Drain();
  EXPECT_FALSE(IsWindow(top));
}

// The layer waits a while for more of a drag before it tells its end. Qt
// fires timers in the order they fall due, so once a timer started after a
// move with a longer wait has fired, whatever the layer timed for that move
// has come, however slow the machine.
TEST_F(WindowTest, UserMoveEndsWithExitSizeMoveButProgramMovesDoNot) {
  // Returns only when a timer of 1000 ms, started after the move, has fired. Messages are drained
  // on each round, so a notice that was posted gets recorded as well.
  const auto runPastTheLayersWait = [this] {
    Drain();
    bool past = false;
    QTimer::singleShot(1000, Qt::PreciseTimer, [&past] { past = true; });
    while (!past) {
      // Sleeps until Qt has something to do instead of polling through the whole second.
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      Drain();
    }
  };
  HWND top = MakeTop("moving");
  MoveWindow(top, 60, 60, 300, 200, TRUE);
  QWidget* qt = QtWindowTitled("moving");
  ASSERT_TRUE(qt);
  runPastTheLayersWait();
  // An empty log means something only after the full wait, since the notice would come late.
  EXPECT_TRUE(Of(WM_EXITSIZEMOVE).empty());
  // A move the layer did not ask for, as a user's drag is.
  qt->move(90, 90);
  runPastTheLayersWait();
  auto exits = Of(WM_EXITSIZEMOVE);
  // One move gives exactly one notice, sent to the window that moved.
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].hwnd, top);
}

}  // namespace

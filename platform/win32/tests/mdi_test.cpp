// MDI: children created, activated, cycled, listed in the Window menu and
// closed, with the frame's and children's default processing.
#include "test_support/caption_boxes.h"
#include "test_support/test_pictures.h"
#include "platform/win32/tests/recorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Builds a frame with a menu and an MDI client for each test, then drives the children by MDI
// messages, translated keys and real Qt input. ChildProc records what the children receive before
// passing it to the default child processing, so tests can check both the outcome and the messages
// on the way. The Window menu is shared with the client, which keeps its list of children there,
// with command ids counted from this value. Input handled through Qt must be drained before its
// effects are checked.
constexpr UINT FIRST_CHILD = 1000;

// The caller's parameter from the most recently created child, as ChildProc found it in WM_CREATE.
LPARAM g_createParam = 0;

// For an MDI child lpCreateParams points to the MDICREATESTRUCT, whose lParam is the caller's own
// value, hence the two steps. It is copied during WM_CREATE, while the records are there to be
// read. Messages must end in DefMDIChildProc, which does the child's part of activation and the
// menu list.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RecorderTest::log.push_back({hwnd, msg, wParam, lParam});
  if (msg == WM_CREATE)
    g_createParam = static_cast<MDICREATESTRUCT*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams)->lParam;
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

class MdiTest : public RecorderTest {
 protected:
  void SetUp() override {
    RecorderTest::SetUp();
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ChildProc;
    // A system colour is given as a brush by its index plus one, so that index 0 is not mistaken
    // for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "MDI_CHILD";
    RegisterClassEx(&wc);
    frame = MakeTop("frame", 640, 480);
    menu = CreateMenu();
    windowMenu = CreatePopupMenu();
    // An entry of the program's own, so the tests can see that the list of children is added after
    // it and taken away without it.
    AppendMenu(windowMenu, MF_STRING, 40002, "CPU &Registers\tCtrl+R");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "&Window");
    SetMenu(frame, menu);
    // Tells the client which menu lists the children and the id of the first one: 1000 for the
    // first child, 1001 for the second.
    CLIENTCREATESTRUCT ccs{windowMenu, FIRST_CHILD};
    // MDIS_ALLCHILDSTYLES makes the client keep the styles a child asks for instead of adding its
    // default set.
    client = CreateWindowEx(WS_EX_CLIENTEDGE, MDICLIENT_CLASS, nullptr,
                            WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | MDIS_ALLCHILDSTYLES, 0, 0, 600, 400,
                            frame, nullptr, nullptr, &ccs);
    ShowWindow(client, SW_SHOW);
  }
  void TearDown() override {
    // Windows go before their class, as a class cannot be unregistered while a window of it
    // exists.
    Win32DestroyAllWindows();
    UnregisterClass("MDI_CHILD", nullptr);
    RecorderTest::TearDown();
  }

  // Creates a child whose client area is 200 by 100. AdjustWindowRectEx grows the rectangle
  // outwards on all sides, so its left and top become negative and the outer size has to be taken
  // as differences.
  HWND Child(const char* title, int x = 10, int y = 10, LPARAM param = 0) {
    RECT r{0, 0, 200, 100};
    AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, 0);
    return CreateMDIWindow("MDI_CHILD", title, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS, x, y,
                           r.right - r.left, r.bottom - r.top, client, nullptr, param);
  }
  HWND Active() const { return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
  // Reads the Window menu as text, with a star before the checked entry, which is the active
  // child. A separator has no text and shows as an empty string.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
      char text[128];
      GetMenuString(windowMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      bool checked = GetMenuState(windowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED;
      out.push_back(std::string(checked ? "*" : "") + text);
    }
    return out;
  }

  HWND frame = nullptr, client = nullptr;
  HMENU menu = nullptr, windowMenu = nullptr;
};

TEST_F(MdiTest, ChildrenAreActivatedCycledAndListed) {
  HWND a = Child("Registers");
  HWND b = Child("Memory", 40, 40);
  HWND c = Child("Disassembly", 70, 70);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(GetParent(a), client);
  RECT r{};
  GetClientRect(a, &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
  RECT outer{};
  GetWindowRect(b, &outer);
  POINT corner{outer.left, outer.top};
  // GetWindowRect answers in screen coordinates, so the corner is converted before it is compared
  // with the position passed at creation.
  ScreenToClient(client, &corner);
  EXPECT_EQ(corner.x, 40) << "MDI children are placed in the client's coordinates";
  EXPECT_EQ(corner.y, 40);

  EXPECT_EQ(Active(), c) << "a new child becomes the active one";
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"CPU &Registers\tCtrl+R", "", "&1 Registers", "&2 Memory", "*&3 Disassembly"}));
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), a);
  // With no child named, the step starts from the active one: from a to b.
  SendMessage(client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), b);

  // The control key is carried as a flag in lParam, so the message is complete by itself. It moves
  // on from b to c.
  MSG ctrlF6{frame, WM_KEYDOWN, VK_F6, KF_CONTROL_DOWN | 1, 0, {0, 0}};
  EXPECT_TRUE(TranslateMDISysAccel(client, &ctrlF6));
  EXPECT_EQ(Active(), c);
  MSG plainF6{frame, WM_KEYDOWN, VK_F6, 1, 0, {0, 0}};
  // FALSE tells the caller that the key was not used and is still to be handled by the program.
  EXPECT_FALSE(TranslateMDISysAccel(client, &plainF6));

  // Choosing a child from the Window menu activates it.
  DefFrameProc(frame, client, WM_COMMAND, MAKEWPARAM(FIRST_CHILD + 1, 0), 0);
  EXPECT_EQ(Active(), b);

  SetWindowText(b, "Memory 2");
  // Entry 0 is the program's command and entry 1 the separator, so the second child is entry 3.
  // Its new title shows up without the list being asked to refresh.
  EXPECT_EQ(Listed()[3], "*&2 Memory 2");

  MSG ctrlF4{frame, WM_KEYDOWN, VK_F4, KF_CONTROL_DOWN | 1, 0, {0, 0}};
  // Cleared so that a WM_CLOSE found below can only come from Ctrl+F4.
  log.clear();
  EXPECT_TRUE(TranslateMDISysAccel(client, &ctrlF4));
  EXPECT_FALSE(IsWindow(b)) << "Ctrl+F4 closed the active child";
  EXPECT_FALSE(Of(WM_CLOSE).empty());
  // The remaining children are numbered afresh: "Disassembly" moves from 3 to 2 and takes the
  // check mark.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"CPU &Registers\tCtrl+R", "", "&1 Registers", "*&2 Disassembly"}));
  EXPECT_EQ(Active(), c);

  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_EQ(Active(), nullptr);
  // With the last child the separator goes too, and the menu is as it was before the first one.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"CPU &Registers\tCtrl+R"}));
}

TEST_F(MdiTest, ChildCreationCarriesTheCreateRecordAndTilingKeepsChildren) {
  HWND a = Child("one", 10, 10, 77);
  EXPECT_EQ(g_createParam, 77) << "WM_CREATE carries the MDICREATESTRUCT";
  HWND b = Child("two");
  // Neither arrangement is measured here; the check is that both children live through them, and
  // the picture shows the result.
  SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
  SendMessage(client, WM_MDICASCADE, 0, 0);
  EXPECT_TRUE(IsWindow(a) && IsWindow(b));
  QImage shot = Win32GrabClient(frame);
  shot.save(QString::fromStdString(TestPicturePath("mdi_test.png")));
  // Destroying the frame takes the client and the children inside it along.
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(a));
}

// A click into a control of an inactive child activates the child and
// leaves the focus on that control; a click on the caption, like the
// keyboard, gives the focus to the child, whose procedure may pass it on.
TEST_F(MdiTest, AClickIntoAnInactiveChildKeepsTheFocusWhereItLands) {
  HWND a = Child("first");
  HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "1234", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20, a,
                             nullptr, nullptr, nullptr);
  HWND b = Child("second", 250, 40);
  ASSERT_EQ(Active(), b);
  // The frame must be in the foreground, and Qt must have processed that, before a change of focus
  // can be relied on.
  SetForegroundWindow(frame);
  QCoreApplication::processEvents();
  SetFocus(b);
  log.clear();
  QWidget* field = Win32WidgetOf(edit);
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
  Drain();
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), edit);
  // The end state alone would not show a detour in which the child took the focus and gave it
  // back, so the recorded messages are searched for one.
  for (const Recorded& r : Of(WM_SETFOCUS)) EXPECT_NE(r.hwnd, a) << "the child never had the focus on the way";

  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
  ASSERT_EQ(GetFocus(), b);
  QWidget* frameOfA = Win32WidgetOf(a);
  // Six pixels below the top edge, halfway across, lies on the caption, clear of the boxes at its
  // ends.
  QTest::mouseClick(frameOfA, Qt::LeftButton, {}, QPoint(frameOfA->width() / 2, 6));
  Drain();
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), a);
}

// Qt's sub-windows and MDI area have keys of their own (close, cycle,
// minimise, maximise, move, size); only the program's accelerators and
// TranslateMDISysAccel may act on a key, so each must reach the queue and
// change nothing on the way.
TEST_F(MdiTest, QtsOwnMdiKeysDoNothingBeforeTheProgramsLoop) {
  struct Key {
    int qtKey;
    Qt::KeyboardModifiers mods;
    WPARAM vk;
  };
  // Each Qt key is paired with the virtual key expected in the queue. Qt reports Shift+Tab as a
  // key of its own, Backtab, while the program must see VK_TAB.
  const Key keys[] = {
      {Qt::Key_W, Qt::ControlModifier, 'W'},      {Qt::Key_F4, Qt::ControlModifier, VK_F4},
      {Qt::Key_F5, Qt::ControlModifier, VK_F5},   {Qt::Key_F6, Qt::ControlModifier, VK_F6},
      {Qt::Key_F7, Qt::ControlModifier, VK_F7},   {Qt::Key_F8, Qt::ControlModifier, VK_F8},
      {Qt::Key_F9, Qt::ControlModifier, VK_F9},   {Qt::Key_F10, Qt::ControlModifier, VK_F10},
      {Qt::Key_Tab, Qt::ControlModifier, VK_TAB}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, VK_TAB},
      {Qt::Key_Space, Qt::AltModifier, VK_SPACE},
  };
  HWND a = Child("first");
  HWND b = Child("second", 40, 40);
  for (const Key& key : keys) {
    SCOPED_TRACE(QKeySequence(key.qtKey | key.mods).toString().toStdString());
    // Each pass starts again from b active and focused, so one key's effect cannot hide in the
    // next pass.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
    SetFocus(b);
    QWidget* target = QtWindowTitled("frame")->focusWidget();
    ASSERT_TRUE(target);
    QCoreApplication::processEvents();
    RECT before{};
    GetWindowRect(b, &before);
    MSG drained{};
    // Whatever setting the scene has queued is thrown away, so a key found later can only be the
    // one under test.
    while (PeekMessage(&drained, nullptr, 0, 0, PM_REMOVE)) {
    }
    QKeyEvent press(QEvent::KeyPress, key.qtKey, key.mods);
    // Sent straight to the focused widget, the event passes through Qt's own handling, shortcuts
    // included, before the call returns.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key.qtKey, key.mods);
    QCoreApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();

    EXPECT_TRUE(IsWindow(a) && IsWindow(b)) << "no child closed";
    EXPECT_EQ(Active(), b) << "the active child stays";
    EXPECT_FALSE(IsIconic(b) || IsZoomed(b));
    RECT after{};
    GetWindowRect(b, &after);
    // Moving and sizing leave the window state alone and would be seen only here.
    EXPECT_TRUE(before.left == after.left && before.top == after.top && before.right == after.right &&
                before.bottom == after.bottom);
    MSG m{};
    bool queued = false;
    // Alt+Space arrives as a system key, so both messages count. The loop runs until the queue is
    // empty, leaving nothing for the next key.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      queued = queued || ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == key.vk);
    EXPECT_TRUE(queued) << "the key waits for the program's loop";
  }
}

// Gives null if the widget is no sub-window, so callers have to check.
QMdiSubWindow* SubWindowOf(HWND child) { return qobject_cast<QMdiSubWindow*>(Win32WidgetOf(child)); }

// One click on any box of a caption acts on that box, whatever the pointer
// did before: a click on the caption, or a drag of it, leaves nothing
// behind that the next press on a box is taken for.
TEST_F(MdiTest, OneClickOnACaptionBoxActsAfterAClickOrADragOnTheCaption) {
  enum class Before { NOTHING, CAPTION_CLICK, CAPTION_DRAG };
  struct Case {
    const char* name;
    int shown;  // the child's state before the click on the box
    QStyle::SubControl box;
    // A plain function pointer, so the checks in the table capture nothing and get the child's
    // handle as their argument.
    bool (*acted)(HWND);
  };
  // Seven cases, each run after three kinds of earlier input, make 21 passes. The restore checks
  // also ask IsWindow, because a child closed by mistake is neither zoomed nor iconic and would
  // pass without it.
  const Case cases[] = {
      {"close", SW_SHOWNORMAL, QStyle::SC_TitleBarCloseButton, [](HWND h) { return !IsWindow(h); }},
      {"minimise", SW_SHOWNORMAL, QStyle::SC_TitleBarMinButton, [](HWND h) { return IsIconic(h) != 0; }},
      {"maximise", SW_SHOWNORMAL, QStyle::SC_TitleBarMaxButton, [](HWND h) { return IsZoomed(h) != 0; }},
      {"restore a maximised child", SW_MAXIMIZE, QStyle::SC_TitleBarNormalButton,
       [](HWND h) { return IsWindow(h) && !IsZoomed(h); }},
      {"close a maximised child", SW_MAXIMIZE, QStyle::SC_TitleBarCloseButton, [](HWND h) { return !IsWindow(h); }},
      {"restore an icon", SW_MINIMIZE, QStyle::SC_TitleBarNormalButton,
       [](HWND h) { return IsWindow(h) && !IsIconic(h); }},
      {"close an icon", SW_MINIMIZE, QStyle::SC_TitleBarCloseButton, [](HWND h) { return !IsWindow(h); }},
  };
  QWindow* window = QtWindowTitled("frame")->windowHandle();
  ASSERT_TRUE(window);
  for (const Before before : {Before::NOTHING, Before::CAPTION_CLICK, Before::CAPTION_DRAG}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (before == Before::CAPTION_CLICK  ? " after a click on the caption"
                                          : before == Before::CAPTION_DRAG ? " after a drag of the caption"
                                                                           : ""));
      Child("other", 300, 10);
      // Child() gives no minimise or maximise box, so this child is created directly with
      // WS_OVERLAPPEDWINDOW, which has both.
      HWND child = CreateMDIWindow("MDI_CHILD", "sizeable",
                                   WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, 20, 20, 240, 160,
                                   client, nullptr, 0);
      ShowWindow(child, c.shown);
      Drain();
      QMdiSubWindow* sub = SubWindowOf(child);
      ASSERT_TRUE(sub);
      // Taken before the earlier input and kept, because the drag is measured from this point.
      const QPoint caption = CaptionSpot(sub, QStyle::SC_TitleBarLabel);
      if (before == Before::CAPTION_CLICK) {
        ClickCaption(sub, QStyle::SC_TitleBarLabel);
      } else if (before == Before::CAPTION_DRAG) {
        QTest::mouseMove(window, caption);
        // The mouse events go to the top-level window, so Qt finds the widget under the pointer
        // itself, as it does for real input. The drag runs in two moves of 25 pixels each.
        QTest::mousePress(window, Qt::LeftButton, {}, caption);
        QTest::mouseMove(window, caption + QPoint(25, 0));
        QTest::mouseMove(window, caption + QPoint(50, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, caption + QPoint(50, 0));
        // Only a child in its normal state is expected to follow the pointer by the full 50
        // pixels, so maximised children and icons are not measured.
        if (c.shown == SW_SHOWNORMAL) {
          EXPECT_EQ(CaptionSpot(sub, QStyle::SC_TitleBarLabel), caption + QPoint(50, 0)) << "the drag moved it";
        }
      }
      // The earlier click or drag must be fully handled first, so that the box gets a press of its
      // own.
      Drain();
      ClickCaption(sub, c.box);
      Drain();
      EXPECT_TRUE(c.acted(child));
      while (HWND left = GetWindow(client, GW_CHILD)) DestroyWindow(left);
    }
  }
}

}  // namespace

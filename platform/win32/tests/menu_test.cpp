// Menus from resource tables, menu state and accelerators; the focus a
// menu leaves alone.
#include "platform/win32/tests/recorder.h"

#include "platform/win32/kernel.h"
#include "platform/win32/menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// Builds a small menu and an accelerator table, attaches the menu to a window and checks both
// sides of it: what the Win32 calls return and what the Qt menu bar shows. Changes go in through
// the menu handle; DrawMenuBar and Drain then let the bar catch up before its Qt objects are read.
// Commands come back as WM_COMMAND in the recorder's log, which the tests clear before the step
// they measure. The last test builds its own window with edits and watches their focus messages
// through a subclass procedure that fills one shared list.
constexpr UINT CMD_STEP = 40007;
constexpr UINT CMD_RUN = 40009;
constexpr UINT CMD_LEVEL_1 = 40024;
constexpr UINT CMD_ABOUT = 115;

// The rows are a tree in depth-first order: the first number is the depth, and a popup's items
// follow it one level deeper. So the bar has CPU at position 0, Interrupts at 1 and About at 2,
// and Level &1 lies two popups down, under AutoVector. The tests use these positions, so a row
// added here can shift them.
const MenuTemplateItem MENU_ITEMS[] = {
    {0, "&CPU", 0, MF_POPUP},        {1, "&Step\tF1", CMD_STEP, 0},   {1, "&Run\tF2", CMD_RUN, 0},
    {1, nullptr, 0, MF_SEPARATOR},   {0, "&Interrupts", 0, MF_POPUP}, {1, "&AutoVector", 0, MF_POPUP},
    {2, "Level &1", CMD_LEVEL_1, 0}, {0, "About", 0, MF_POPUP},       {1, "About...", CMD_ABOUT, 0},
};
const MenuResource MENUS[] = {{102, MENU_ITEMS}};
// Run is bound to Shift+F1 although its caption says F2: the text after the tab is only shown, and
// this table alone decides which key sends what. F1 stands here twice, told apart by the shift
// flag.
const ACCEL KEYS[] = {
    {FVIRTKEY, VK_F1, CMD_STEP},
    {FVIRTKEY | FSHIFT, VK_F1, CMD_RUN},
    {FVIRTKEY | FCONTROL, 'R', CMD_LEVEL_1},
};
const AcceleratorResource ACCELERATORS[] = {{103, KEYS}};

class MenuTest : public RecorderTest {
 protected:
  void SetUp() override {
    RecorderTest::SetUp();
    // The resources must be registered first, or the loads below would not find 102 and 103 in
    // this module.
    RegisterResources(GetModuleHandle(nullptr), ResourceSet{MENUS, ACCELERATORS, {}, {}});
    top = MakeTop("menu");
    menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(102));
    SetMenu(top, menu);
    accel = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(103));
  }
  void TearDown() override {
    // The table belongs to no window, so it is freed by hand.
    DestroyAcceleratorTable(accel);
    RecorderTest::TearDown();
  }

  // A key as the loop would take it; true when the table took it.
  bool Key(WPARAM vk, LPARAM mods) {
    // The modifiers travel in lParam, beside a repeat count of 1.
    MSG m{top, WM_KEYDOWN, vk, mods | 1, 0, {0, 0}};
    return TranslateAccelerator(top, accel, &m) != 0;
  }
  // Gives the wParam of each recorded WM_COMMAND in order of arrival. The low word is the command;
  // the high word is 1 from an accelerator and 0 from a menu item, so Step by its key reads 65536
  // + 40007 = 105543.
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const Recorded& r : Of(WM_COMMAND)) out.push_back(r.wParam);
    return out;
  }

  HWND top = nullptr;
  HMENU menu = nullptr;
  HACCEL accel = nullptr;
};

TEST_F(MenuTest, TemplateBuildsNestedPopupsWithTheirTexts) {
  ASSERT_EQ(GetMenu(top), menu);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  HMENU cpu = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuItemCount(cpu), 3);
  EXPECT_EQ(GetMenuItemID(cpu, 1), CMD_RUN);
  EXPECT_EQ(GetMenuState(cpu, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  char text[64];
  // The search by command goes down through nested popups. The length counts the ampersand but not
  // the closing zero, which makes 8 for this text.
  EXPECT_EQ(GetMenuString(menu, CMD_LEVEL_1, text, sizeof text, MF_BYCOMMAND), 8);
  EXPECT_STREQ(text, "Level &1");
  GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Interrupts");
  EXPECT_EQ(GetSubMenu(menu, 7), nullptr);
  // An unknown command gives a value with all bits set, so a caller must test for it before
  // masking: every flag would seem to be on.
  EXPECT_EQ(GetMenuState(menu, 12345, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MenuTest, StateChangesByCommandAndByPosition) {
  // The return value is the state before the change. MF_ENABLED is 0, which differs from the -1
  // that a missing item gives below.
  EXPECT_EQ(EnableMenuItem(menu, CMD_RUN, MF_BYCOMMAND | MF_GRAYED), static_cast<DWORD>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(menu, CMD_RUN, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  // A popup is reached by its position, as its row carries no command; 1 is Interrupts.
  EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED), static_cast<DWORD>(MF_ENABLED));
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(menu, CMD_ABOUT, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_TRUE(GetMenuState(menu, CMD_ABOUT, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(ModifyMenu(menu, CMD_RUN, MF_BYCOMMAND | MF_STRING, CMD_RUN, "Stop\tF2"));
  char text[32];
  GetMenuString(menu, CMD_RUN, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Stop\tF2");
  EXPECT_EQ(GetMenuState(menu, CMD_RUN, MF_BYCOMMAND) & MF_GRAYED, 0u) << "the new flags replace the old";
  EXPECT_TRUE(AppendMenu(GetSubMenu(menu, 0), MF_STRING, 10000, "Device"));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 3), 10000u);
  EXPECT_TRUE(DeleteMenu(menu, 10000, MF_BYCOMMAND));
  // MF_BYCOMMAND is 0, so a call without it still searches by command.
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), static_cast<DWORD>(-1));
  EXPECT_TRUE(DrawMenuBar(top));
}

TEST_F(MenuTest, AcceleratorsSendCommandsButNeverForAGrayedItem) {
  log.clear();
  EXPECT_TRUE(Key(VK_F1, 0));
  EXPECT_TRUE(Key(VK_F1, KF_SHIFT_DOWN));
  EXPECT_FALSE(Key(VK_F2, 0));
  EXPECT_FALSE(Key('R', 0)) << "modifiers must match exactly";
  // The accelerator's command is sent, not posted, so the log can be read without Drain.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(CMD_STEP, 1), MAKEWPARAM(CMD_RUN, 1)}));

  log.clear();
  EnableMenuItem(menu, CMD_STEP, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_TRUE(Key(VK_F1, 0)) << "the key is taken";
  EXPECT_TRUE(Commands().empty()) << "but a grayed item's command is not sent";

  // A grayed popup does not block the items inside it.
  EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
  EXPECT_TRUE(Key('R', KF_CONTROL_DOWN));
  // The log was not cleared after the grayed F1, so this also shows that Step's command has still
  // not arrived.
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(CMD_LEVEL_1, 1)}));
}

TEST_F(MenuTest, MenuItemsPostTheirCommands) {
  // This is the whole window, not its menu bar; findChildren searches it recursively.
  auto* bar = QtWindowTitled("menu");
  ASSERT_TRUE(bar);
  Drain();
  QAction* about = nullptr;
  for (QAction* a : bar->findChildren<QAction*>())
    if (a->text() == "About...") about = a;
  ASSERT_TRUE(about);
  log.clear();
  about->trigger();
  // A menu item's command is posted, so it reaches the log only when the queue is drained.
  Drain();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(CMD_ABOUT, 0)}));
  RECT client{};
  GetClientRect(top, &client);
  RECT outer{};
  GetWindowRect(top, &outer);
  // The client rectangle grown by the frame and a menu line must be as high as the window. Only
  // the heights compare, since one rectangle is in client and the other in screen coordinates.
  RECT expected = client;
  AdjustWindowRectEx(&expected, WS_OVERLAPPEDWINDOW, TRUE, 0);
  EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top) << "the menu line is part of the window";
}

// The menu bar's Qt objects, in the order they stand, menus included.
std::vector<QPointer<QObject>> MenuObjects(QMenuBar* bar) {
  // CPU, for instance, gives its action, its menu and then its inner actions. The walk stops one
  // popup deep, so Level &1 is not in the list. A QPointer turns null when its object dies, so a
  // saved list no longer matches after a rebuild, even if a new object lands at the old address.
  std::vector<QPointer<QObject>> out;
  for (QAction* a : bar->actions()) {
    out.emplace_back(a);
    if (QMenu* m = a->menu()) {
      out.emplace_back(m);
      for (QAction* inner : m->actions()) out.emplace_back(inner);
    }
  }
  return out;
}

// Finds the first action at any depth whose text matches exactly, ampersand and tab included; null
// if there is none.
QAction* ActionTexted(QMenuBar* bar, const QString& text) {
  for (QAction* a : bar->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(MenuTest, StatesChangeOnTheBarsOwnObjectsAndOnlyNewItemsMakeNewOnes) {
  QWidget* window = QtWindowTitled("menu");
  ASSERT_TRUE(window);
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_TRUE(bar);
  Drain();
  const std::vector<QPointer<QObject>> before = MenuObjects(bar);
  const QPointer<QAction> run = ActionTexted(bar, "&Run\tF2");
  const QPointer<QAction> step = ActionTexted(bar, "&Step\tF1");
  ASSERT_TRUE(run && step);

  // As a program brings its menu up to date after each command.
  for (bool running : {true, false, true}) {
    SCOPED_TRACE(running);
    ModifyMenu(menu, CMD_RUN, MF_BYCOMMAND | MF_STRING, CMD_RUN, running ? "Stop\tF2" : "&Run\tF2");
    EnableMenuItem(menu, CMD_STEP, MF_BYCOMMAND | (running ? MF_GRAYED : MF_ENABLED));
    CheckMenuItem(menu, CMD_LEVEL_1, MF_BYCOMMAND | (running ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, 1, MF_BYPOSITION | (running ? MF_GRAYED : MF_ENABLED));
    DrawMenuBar(top);
    Drain();
    // This compares objects, not texts, and must stop the test on failure: run and step would be
    // null if their actions had been replaced.
    ASSERT_EQ(MenuObjects(bar), before);
    EXPECT_EQ(run->text(), running ? "Stop\tF2" : "&Run\tF2");
    EXPECT_EQ(step->isEnabled(), !running);
    EXPECT_EQ(bar->actions()[1]->isEnabled(), !running) << "the Interrupts popup";
    // Level &1 lies too deep for MenuObjects, so each pass looks it up again and tests only its
    // check mark.
    QAction* level1 = ActionTexted(bar, "Level &1");
    ASSERT_TRUE(level1);
    EXPECT_EQ(level1->isChecked(), running);
  }

  HMENU cpu = GetSubMenu(menu, 0);
  ASSERT_TRUE(AppendMenu(cpu, MF_STRING, CMD_LEVEL_1 + 1, "&Trace"));
  DrawMenuBar(top);
  Drain();
  QAction* trace = ActionTexted(bar, "&Trace");
  ASSERT_TRUE(trace) << "an inserted item shows";
  EXPECT_EQ(bar->actions()[0]->menu()->actions().back(), trace);
  log.clear();
  trace->trigger();
  Drain();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(CMD_LEVEL_1 + 1, 0)}));
  ASSERT_TRUE(DeleteMenu(menu, CMD_LEVEL_1 + 1, MF_BYCOMMAND));
  DrawMenuBar(top);
  Drain();
  ASSERT_EQ(bar->actions()[0]->menu()->actions().size(), 3) << "a removed item goes";
  // The loop ended with running true, so Run, second in the popup, must still read Stop.
  EXPECT_EQ(bar->actions()[0]->menu()->actions()[1]->text(), "Stop\tF2") << "made again as the item stands";
}

// A popup destroyed while it is still on the bar shows as an empty menu,
// whether the bar is made again or only brought up to date; a popup handle
// that names no menu is refused. The bar keeps working: the popup opens
// empty at a click, and the other items still send their commands.
TEST_F(MenuTest, APopupDestroyedOnTheBarShowsEmptyAndABadPopupHandleIsRefused) {
  auto* bar = QtWindowTitled("menu")->findChild<QMenuBar*>();
  ASSERT_TRUE(bar);
  Drain();
  HMENU interrupts = GetSubMenu(menu, 1);
  // The handle is kept, to serve below as one that no longer names a menu.
  ASSERT_TRUE(DestroyMenu(interrupts));
  // The second pass updates a bar that has already taken in the destroyed popup.
  for (int i = 0; i < 2; ++i) {
    EnableMenuItem(menu, CMD_RUN, MF_BYCOMMAND | (i ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(top);
    Drain();
  }
  ASSERT_EQ(bar->actions().size(), 3);
  QAction* popup = bar->actions()[1];
  EXPECT_EQ(popup->text(), "&Interrupts");
  ASSERT_TRUE(popup->menu());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup).center());
  EXPECT_TRUE(popup->menu()->isVisible());
  EXPECT_TRUE(popup->menu()->actions().isEmpty());
  // An open popup would take the input meant for other widgets, so it is closed before going on.
  popup->menu()->close();

  EXPECT_FALSE(ModifyMenu(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(interrupts), "&CPU"));
  EXPECT_FALSE(ModifyMenu(menu, 0, MF_BYPOSITION | MF_POPUP, 12345, "&CPU"));
  // A refused ModifyMenu must leave the old item whole; CPU still has Step, Run and the separator.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3) << "the item keeps its popup";
  DrawMenuBar(top);
  Drain();
  log.clear();
  ActionTexted(bar, "About...")->trigger();
  Drain();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(CMD_ABOUT, 0)}));
}

using MenuFocusTest = RecorderTest;

// The focus messages the edits subclassed with it get, in order.
std::vector<std::pair<HWND, UINT>> focusSeen;

// Notes the focus messages, then passes every message on to the edit's former procedure, kept in
// its user data, so the edit behaves as before.
LRESULT CALLBACK WatchFocus(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) focusSeen.emplace_back(hwnd, msg);
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

// A disabled window has no focus: disabling the edit that has it, or the
// window around it, takes it away once and gives it to nobody, whatever Qt
// does with its own; a menu opened and closed then gives none, enabling
// gives none back, and the program cannot give a disabled window one.
TEST_F(MenuFocusTest, DisablingTheFocusedWindowLeavesNoFocusAndAMenuGivesNone) {
  HWND top = MakeTop("focus", 300, 200);
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 100, "&Item");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu");
  SetMenu(top, bar);
  DrawMenuBar(top);
  HWND box = MakeChild(top, 1, 0, 0, 300, 150);
  HWND edits[3];
  for (int i = 0; i < 3; ++i) {
    edits[i] = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10 + 30 * i, 100, 20, box,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(10 + i)), nullptr, nullptr);
    // The inner call installs WatchFocus and returns the former procedure, which the outer call
    // stores where WatchFocus looks for it. No message may reach the edit between the two.
    SetWindowLongPtr(edits[i], GWLP_USERDATA,
                     SetWindowLongPtr(edits[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchFocus)));
  }
  Drain();
  auto* menuBar = QtWindowTitled("focus")->findChild<QMenuBar*>();
  ASSERT_TRUE(menuBar);
  using Seen = std::vector<std::pair<HWND, UINT>>;
  for (HWND disabled : {edits[1], box}) {
    SCOPED_TRACE(disabled == box ? "the window around it" : "the edit");
    SetFocus(edits[1]);
    Drain();
    ASSERT_EQ(GetFocus(), edits[1]);
    // Drops the WM_SETFOCUS that the setup of this pass caused.
    focusSeen.clear();
    EnableWindow(disabled, FALSE);
    Drain();
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(focusSeen, (Seen{{edits[1], WM_KILLFOCUS}}));
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(menuBar->actions()[0]).center());
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    Drain();
    EnableWindow(disabled, TRUE);
    Drain();
    EXPECT_EQ(GetFocus(), nullptr);
    // The list is unchanged since the disabling, so neither the menu nor the enabling sent a
    // WM_SETFOCUS.
    EXPECT_EQ(focusSeen, (Seen{{edits[1], WM_KILLFOCUS}}));
  }

  // SetFocus on a disabled edit, or on one in a disabled window, leaves the
  // focus where it was, also as a menu opens and closes.
  // Offscreen, a menu that closes takes the activation with it: no window
  // manager hands it back.
  QtWindowTitled("focus")->activateWindow();
  QCoreApplication::processEvents();
  SetFocus(edits[2]);
  EnableWindow(edits[0], FALSE);
  Drain();
  focusSeen.clear();
  // SetFocus normally returns the previous holder, here edits[2], so null means that it refused.
  EXPECT_EQ(SetFocus(edits[0]), nullptr);
  QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(menuBar->actions()[0]).center());
  ASSERT_TRUE(QApplication::activePopupWidget());
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  Drain();
  EXPECT_EQ(GetFocus(), edits[2]);
  EXPECT_EQ(focusSeen, Seen{});
  // Now edits[2] loses the focus through its parent. The next call is refused for the same reason,
  // as edits[1] itself is enabled.
  EnableWindow(box, FALSE);
  EXPECT_EQ(SetFocus(edits[1]), nullptr);
  Drain();
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(focusSeen, (Seen{{edits[2], WM_KILLFOCUS}}));
}

}  // namespace

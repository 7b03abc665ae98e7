// What a desktop user does with the mouse and the keyboard: clicks into
// tool windows that are not active, menus by Alt, dialog mnemonics, fields
// that select their text when the dialog moves the focus into them.
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/core/breakpoint_list.h"
#include "simulator/core/breakpoints.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

constexpr uint16_t NOP = 0x4E71;

class DesktopInputTest : public WorkbenchTest {
 protected:
  // A key that lands somewhere unplanned must not leave a test waiting on a
  // dialog: any modal window nobody scripted is cancelled.
  void SetUp() override {
    WorkbenchTest::SetUp();
    Win32SetModalResponder([](ModalRecord& r) {
      if (r.kind == ModalKind::DIALOG) EndDialog(r.window, 0);
    });
  }

  // Lets Qt deliver what it has (window activation, focus), then runs the
  // workbench's loop over what that queued.
  void Settle() {
    QCoreApplication::processEvents();
    Turns(20);
  }

  static HWND ActiveChild() { return reinterpret_cast<HWND>(SendMessage(GetMdiClient(), WM_MDIGETACTIVE, 0, 0)); }

  void Click(HWND control) {
    QWidget* widget = Win32WidgetOf(control);
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    Settle();
  }

  // Keys as the window system gives them, text included, to where Qt sends
  // them: an open menu, else the focused widget. Each one goes through the
  // workbench's loop before the next.
  void Keys(std::initializer_list<int> keys, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (int key : keys) {
      QWidget* target =
          QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
      ASSERT_TRUE(target);
      QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
      Settle();
    }
  }

  static QMenuBar* MenuBar() { return FrameWidget() ? FrameWidget()->findChild<QMenuBar*>() : nullptr; }
  static QString OpenMenu() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title() : QString();
  }
  static QString Highlighted() {
    QAction* action = MenuBar() ? MenuBar()->activeAction() : nullptr;
    return action ? action->text() : QString();
  }

  // Whether the menu bar draws the highlight colour inside the rectangle.
  static bool ShowsHighlight(const QRect& area) {
    const QImage bar = MenuBar()->grab().toImage();
    const QColor highlight = MenuBar()->palette().color(QPalette::Highlight);
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (bar.pixelColor(x, y) == highlight) return true;
    return false;
  }

  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

// The field opens with its text selected, so what is typed replaces it.
TEST_F(DesktopInputTest, ShowAddressOpensWithItsFieldSelected) {
  Start();
  std::pair<DWORD, DWORD> selected;
  Win32SetModalResponder([&](ModalRecord& r) {
    HWND field = GetDlgItem(r.window, IDC_SHOW_ADDRESS);
    selected = Selection(field);
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Return})
      QTest::keyClick(Win32WidgetOf(field), key);
  });
  Command(CMD_SHOW_ADDRESS);
  EXPECT_EQ(selected, std::make_pair(DWORD(0), DWORD(8)));
  ASSERT_TRUE(IsMemoryWindowOpen());
  EXPECT_EQ(GetMemoryCursor(), 0x1234u);
}

// Tab and Shift+Tab select the field they reach; a click does not, and
// Ctrl+A then does.
TEST_F(DesktopInputTest, TabSelectsTheFieldItReachesAClickOnlyPlacesTheCaret) {
  Start();
  struct Seen {
    int id;
    std::pair<DWORD, DWORD> selection;
  };
  std::vector<Seen> seen;
  Win32SetModalResponder([&](ModalRecord& r) {
    HWND dialog = r.window;
    auto Pump = [&] {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &m)) {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
      seen.push_back({GetDlgCtrlID(GetFocus()), Selection(GetFocus())});
    };
    auto Key = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QTest::keyClick(Win32WidgetOf(GetFocus()), key, mods);
      Pump();
    };
    Pump();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* length = Win32WidgetOf(GetDlgItem(dialog, IDC_FILL_LENGTH));
    QTest::mouseClick(length, Qt::LeftButton, {}, QPoint(length->width() - 4, length->height() / 2));
    Pump();
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Win32WidgetOf(GetFocus()), Qt::Key_Escape);
  });
  Command(CMD_FILL_MEMORY);
  // The value shows "00", the start address "00000000", the length "0".
  const std::vector<std::pair<int, std::pair<DWORD, DWORD>>> expected = {
      {IDC_FILL_VALUE, {0, 2}},   // selected as the dialog opens
      {IDC_FILL_START, {0, 8}},   // Tab
      {IDC_FILL_VALUE, {0, 2}},   // Shift+Tab
      {IDC_FILL_LENGTH, {1, 1}},  // a click after the text: the caret only
      {IDC_FILL_LENGTH, {0, 1}},  // Ctrl+A
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].id, expected[i].first) << i;
    EXPECT_EQ(seen[i].selection, expected[i].second) << i;
  }
}

// With the disassembly window active, a click on D3 of the registers window
// and typing there must change D3, not D0 (the window's own focus rule).
TEST_F(DesktopInputTest, AClickIntoTheInactiveRegistersWindowTypesIntoTheClickedField) {
  Start();
  Command(CMD_WINDOW_REGISTERS);
  Command(CMD_WINDOW_DISASSEMBLY);
  Settle();
  ASSERT_EQ(ActiveChild(), GetDisassemblyWindow());
  CpuSetRegister(REG_D0, 0x11);
  CpuSetRegister(REG_D3, 0x33);
  RefreshRegisters();
  Click(GetRegisterEdit(REG_D3));
  EXPECT_EQ(ActiveChild(), GetRegistersWindow());
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D3));
  Keys({Qt::Key_End});
  for (int i = 0; i < 8; ++i) Keys({Qt::Key_Backspace});
  Keys({Qt::Key_7, Qt::Key_7, Qt::Key_Return});
  EXPECT_EQ(CpuGetRegister(REG_D3), 0x77u);
  EXPECT_EQ(CpuGetRegister(REG_D0), 0x11u);
  EXPECT_EQ(WindowText(GetRegisterEdit(REG_D0)), "00000011");
}

TEST_F(DesktopInputTest, AClickIntoTheInactiveDisassemblyWindowTypesIntoItsAddressField) {
  Start();
  Command(CMD_WINDOW_DISASSEMBLY);
  Command(CMD_WINDOW_REGISTERS);
  Settle();
  ASSERT_EQ(ActiveChild(), GetRegistersWindow());
  const uint32_t d0 = CpuGetRegister(REG_D0);
  Click(GetDisassemblyFromEdit());
  EXPECT_EQ(ActiveChild(), GetDisassemblyWindow());
  EXPECT_EQ(GetFocus(), GetDisassemblyFromEdit());
  EXPECT_EQ(Selection(GetDisassemblyFromEdit()).first, Selection(GetDisassemblyFromEdit()).second)
      << "a click places the caret and selects nothing";
  Keys({Qt::Key_A}, Qt::ControlModifier);
  EXPECT_EQ(Selection(GetDisassemblyFromEdit()), std::make_pair(DWORD(0), DWORD(8))) << "Ctrl+A selects all";
  Keys({Qt::Key_4, Qt::Key_0, Qt::Key_0, Qt::Key_Return});
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "00000400");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0x400u);
  EXPECT_EQ(CpuGetRegister(REG_D0), d0);
}

// The listing followed the PC away from an address typed earlier; the
// field still shows that address. Leaving the field moves the listing only
// when its text was changed since, and a gutter click acts on the line that
// was drawn where the pointer went down.
TEST_F(DesktopInputTest, LeavingTheFromFieldOrClickingTheGutterKeepsTheListingThePcChose) {
  constexpr uint32_t TYPED_TOP = 0x600;
  constexpr uint32_t PC = 0x4000;
  enum Leave { CAPTION_CLICK, GUTTER_CLICK };
  struct Case {
    const char* name;
    bool typeAfterFollow;  // 700, not committed
    Leave leave;
    uint32_t topAfterwards;
  };
  const Case cases[] = {
      {"unchanged, caption click", false, CAPTION_CLICK, PC},
      {"unchanged, gutter click", false, GUTTER_CLICK, PC},
      {"700 typed, caption click", true, CAPTION_CLICK, 0x700},
      {"700 typed, gutter click", true, GUTTER_CLICK, 0x700},
  };
  Start();
  for (uint32_t a = PC; a < PC + 0x100; a += 2) MemPokeWord(a, NOP);
  Command(CMD_WINDOW_DISASSEMBLY);
  Settle();
  HWND field = GetDisassemblyFromEdit();
  HWND viewer = GetDisassemblyViewer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BpRemoveAll();
    Click(field);
    Keys({Qt::Key_A}, Qt::ControlModifier);
    Keys({Qt::Key_6, Qt::Key_0, Qt::Key_0, Qt::Key_Return});
    ASSERT_EQ(ViewerGetTop(viewer), TYPED_TOP);
    CpuSetRegister(REG_PC, PC);
    RefreshDisassembly();
    Settle();
    ASSERT_EQ(ViewerGetTop(viewer), PC) << "the listing follows the PC";
    ASSERT_EQ(WindowText(field), "00000600");
    if (c.typeAfterFollow) {
      Keys({Qt::Key_A}, Qt::ControlModifier);
      Keys({Qt::Key_7, Qt::Key_0, Qt::Key_0});
    }
    if (c.leave == GUTTER_CLICK) {
      // The third line: 00004004 as drawn, 00000608 from 600, 00000708
      // from 700.
      QWidget* outer = Win32WidgetOf(viewer);
      POINT origin{0, 0};
      ClientToScreen(viewer, &origin);
      RECT frame{};
      GetWindowRect(viewer, &frame);
      const QPoint inOuter(origin.x - frame.left + 6, origin.y - frame.top + 2 * VIEWER_ROW_HEIGHT + 8);
      QWidget* client = outer->childAt(inOuter);
      ASSERT_TRUE(client);
      QTest::mouseClick(client, Qt::LeftButton, {}, client->mapFrom(outer, inOuter));
      // As on a desktop: the loop takes the press before Qt paints what the
      // focus change it caused has moved.
      Turns(20);
      Settle();
      EXPECT_TRUE(BpExists(PC + 4));
      EXPECT_EQ(BpCount(), 1);
    } else {
      QWidget* sub = Win32WidgetOf(GetDisassemblyWindow());
      QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, 8));
      Settle();
    }
    EXPECT_EQ(ViewerGetTop(viewer), c.topAfterwards);
  }
}

TEST_F(DesktopInputTest, AltAndALetterOpensItsMenuWhereArrowsEnterAndEscWork) {
  Start();
  Program(0x1000, {NOP, NOP});
  Command(CMD_WINDOW_REGISTERS);
  Settle();
  ASSERT_EQ(GetFocus(), GetRegisterEdit(REG_D0));

  Keys({Qt::Key_F}, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), "&File");
  EXPECT_EQ(WindowText(GetRegisterEdit(REG_D0)), "00000000") << "the letter typed nothing";
  Keys({Qt::Key_Right});
  EXPECT_EQ(OpenMenu(), "&CPU") << "past Edit, grayed without a source window";
  Keys({Qt::Key_Escape});
  EXPECT_EQ(OpenMenu(), "");
  Keys({Qt::Key_Escape});
  EXPECT_EQ(Highlighted(), "");

  Keys({Qt::Key_C}, Qt::AltModifier);
  EXPECT_EQ(OpenMenu(), "&CPU");
  Keys({Qt::Key_Return});
  EXPECT_EQ(OpenMenu(), "");
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1002u) << "Enter chose the first item, Step";
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D0)) << "the focus stays where it was";
}

TEST_F(DesktopInputTest, ALoneAltOrF10SelectsTheMenuBarAndEscLeavesIt) {
  Start();
  Program(0x1000, {NOP, NOP});
  Command(CMD_WINDOW_REGISTERS);
  Settle();
  QWidget* field = Win32WidgetOf(GetRegisterEdit(REG_D0));
  for (int key : {Qt::Key_Alt, Qt::Key_F10}) {
    SCOPED_TRACE(key);
    Keys({key});
    EXPECT_EQ(Highlighted(), "&File");
    EXPECT_EQ(OpenMenu(), "") << "selected, not opened";
    EXPECT_EQ(QApplication::focusWidget(), MenuBar());
    EXPECT_TRUE(ShowsHighlight(MenuBar()->actionGeometry(MenuBar()->activeAction())));
    Keys({Qt::Key_Right});
    EXPECT_EQ(Highlighted(), "&CPU") << "past Edit, grayed without a source window";
    Keys({Qt::Key_Escape});
    EXPECT_EQ(Highlighted(), "");
    EXPECT_EQ(QApplication::focusWidget(), field) << "the field has the keys again";
    EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D0));
  }
  Keys({Qt::Key_Alt});
  Keys({Qt::Key_Right, Qt::Key_Down});
  EXPECT_EQ(OpenMenu(), "&CPU");
  Keys({Qt::Key_Return});
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1002u);

  Keys({Qt::Key_Alt}, Qt::ShiftModifier);
  Keys({Qt::Key_F10}, Qt::ShiftModifier);
  EXPECT_EQ(Highlighted(), "") << "Alt or F10 with another key held selects nothing";
}

// Keys whose commands change only states and texts of the menu: the bar
// shows them on the Qt objects it already has.
TEST_F(DesktopInputTest, KeysThatChangeMenuStatesKeepTheMenuBarsObjects) {
  Start();
  Program(0x1000, {NOP, NOP, NOP});
  Command(CMD_WINDOW_REGISTERS);
  Settle();
  ASSERT_TRUE(MenuBar());
  auto menuObjects = [] {
    std::vector<QPointer<QObject>> objects;
    for (QObject* o : MenuBar()->findChildren<QObject*>())
      if (qobject_cast<QMenu*>(o) || qobject_cast<QAction*>(o)) objects.emplace_back(o);
    return objects;
  };
  const std::vector<QPointer<QObject>> objects = menuObjects();
  QPointer<QAction> clearAll;
  for (QAction* a : MenuBar()->findChildren<QAction*>())
    if (a->text() == "Clear All Breakpoints") clearAll = a;
  ASSERT_TRUE(clearAll);
  EXPECT_FALSE(clearAll->isEnabled());

  Keys({Qt::Key_F4});
  ASSERT_EQ(menuObjects(), objects);
  EXPECT_TRUE(clearAll->isEnabled()) << "a breakpoint at PC";
  Keys({Qt::Key_F4});
  ASSERT_EQ(menuObjects(), objects);
  EXPECT_FALSE(clearAll->isEnabled()) << "and gone again";
  Keys({Qt::Key_F1, Qt::Key_F4});
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1002u);
  ASSERT_EQ(menuObjects(), objects);
  EXPECT_TRUE(clearAll->isEnabled());
}

TEST_F(DesktopInputTest, AltAPressesAssembleAndAltCClosesTheAssemblerDialog) {
  Start();
  std::ofstream(scratch_ / "prog.asm") << "\tORG\t$1000\nstart\tNOP\n\tEND\tstart\n";
  bool focusedFirst = false;
  Win32SetModalResponder([&](ModalRecord& r) {
    if (r.kind != ModalKind::DIALOG) return;
    HWND name = GetDlgItem(r.window, IDC_ASM_FILE_NAME);
    focusedFirst = GetFocus() == name;
    SetWindowText(name, (scratch_ / "prog.asm").c_str());
    QTest::keyClick(Win32WidgetOf(name), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(Win32WidgetOf(name), Qt::Key_C, Qt::AltModifier);
  });
  Command(CMD_ASSEMBLE_FILE);
  EXPECT_TRUE(focusedFirst);
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "prog.h68")) << "Alt+A assembled";
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].answer, 0) << "Alt+C closed the dialog";
}

}  // namespace

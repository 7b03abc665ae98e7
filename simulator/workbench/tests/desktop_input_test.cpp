// What a desktop user does with the mouse and the keyboard: clicks into
// tool windows that are not active, fields that select their text when the
// dialog moves the focus into them, Ctrl+A.
#include <QTest>

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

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

}  // namespace

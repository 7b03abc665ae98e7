// What a desktop user does with the keyboard in a dialog: fields that
// select their text when the dialog moves the focus into them, Ctrl+A.
#include <QTest>

#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"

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

}  // namespace

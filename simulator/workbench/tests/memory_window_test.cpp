// The memory window and the Memory menu's dialogs inside a running
// workbench: the dialogs are filled in by the modal responder as a user
// would type into them.
#include <QImage>

#include <string>
#include <vector>

#include "test_support/test_pictures.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

constexpr uint8_t UNTOUCHED = 0xEE;

struct Typed {
  int id;
  const char* text;
};

// What the responder does in a memory dialog: choose a size entry (when
// sizeList is set), type into each field in turn (moving the focus on
// commits the field before), then press a button.
struct DialogScript {
  std::vector<Typed> fields;
  int sizeList = 0;
  int size = 0;
  int button = IDOK;
};

class MemoryWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    Start();
    for (uint32_t a = 0; a < 0x80000; ++a) MemPokeByte(a, UNTOUCHED);
  }

  // Answers every dialog with the script and every message box with OK;
  // fieldTexts receives each field's text as the dialog is about to close.
  void Answer(DialogScript script, const char* picture = nullptr) {
    Win32SetModalResponder([this, script, picture](ModalRecord& r) {
      if (r.kind == ModalKind::MESSAGE_BOX) {
        r.answer = IDOK;
        return;
      }
      HWND dialog = r.window;
      if (script.sizeList) {
        SendDlgItemMessage(dialog, script.sizeList, CB_SETCURSEL, static_cast<WPARAM>(script.size), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(script.sizeList), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, script.sizeList)));
      }
      for (const Typed& t : script.fields) {
        SetFocus(GetDlgItem(dialog, t.id));
        TypeText(GetDlgItem(dialog, t.id), t.text);
      }
      if (picture) Win32GrabClient(dialog).save(QString::fromStdString(TestPicturePath(picture)));
      SetFocus(GetDlgItem(dialog, script.button));
      fieldTexts_.clear();
      for (const Typed& t : script.fields) fieldTexts_.push_back(WindowText(GetDlgItem(dialog, t.id)));
      SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(script.button), 0);
    });
  }

  static std::vector<uint8_t> Ram(uint32_t address, int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(MemPeekByte(address + static_cast<uint32_t>(i)));
    return bytes;
  }

  static bool NothingWrittenBelow(uint32_t end) {
    for (uint32_t a = 0; a < end; ++a)
      if (MemPeekByte(a) != UNTOUCHED) return false;
    return true;
  }

  std::vector<std::string> fieldTexts_;
};

using Bytes = std::vector<uint8_t>;

TEST_F(MemoryWindowTest, TheWindowMenuOpensItAndExitKeepsItForTheNextStart) {
  Command(CMD_WINDOW_MEMORY);
  ASSERT_TRUE(IsMemoryWindowOpen());
  EXPECT_EQ(WindowText(GetMemoryWindow()), "Memory");
  EXPECT_TRUE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_MEMORY, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(GetFocus(), GetMemoryViewer());
  RECT client;
  GetClientRect(GetMemoryWindow(), &client);
  EXPECT_EQ(client.right, MEMORY_CLIENT_WIDTH);
  const char greeting[] = "Memory as bytes and characters";
  for (uint32_t i = 0; i < sizeof greeting - 1; ++i) MemPokeByte(0x20 + i, static_cast<uint8_t>(greeting[i]));
  MoveWindow(GetMemoryWindow(), 25, 35, 100, 100, TRUE);
  SendMessage(GetMemoryWindow(), WM_EXITSIZEMOVE, 0, 0);
  Win32GrabClient(GetMemoryWindow()).save(QString::fromStdString(TestPicturePath("memory_window.png")));
  Finish();
  EXPECT_EQ(ReadConfig().values[CFG_MEMORY_OPEN], 1);

  Start();
  ASSERT_TRUE(IsMemoryWindowOpen());
  RECT r;
  GetWindowRect(GetMemoryWindow(), &r);
  POINT corner{r.left, r.top};
  ScreenToClient(GetMdiClient(), &corner);
  EXPECT_EQ(corner.x, 25);
  EXPECT_EQ(corner.y, 35);
  Command(CMD_WINDOW_MEMORY);
  EXPECT_FALSE(IsMemoryWindowOpen());
  EXPECT_FALSE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_MEMORY, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(MemoryWindowTest, FillWritesCountItemsOfItsSizeAndNothingAfter) {
  struct Case {
    int size;
    const char* value;
    Bytes expected;  // from 0x1000, one byte past the last item included
  };
  const Case cases[] = {
      {0, "AB", {0xAB, 0xAB, 0xAB, UNTOUCHED}},
      {1, "1234", {0x12, 0x34, 0x12, 0x34, 0x12, 0x34, UNTOUCHED}},
      {2, "CAFEF00D", {0xCA, 0xFE, 0xF0, 0x0D, 0xCA, 0xFE, 0xF0, 0x0D, 0xCA, 0xFE, 0xF0, 0x0D, UNTOUCHED}},
  };
  for (const Case& c : cases) {
    for (uint32_t a = 0x1000; a < 0x1010; ++a) MemPokeByte(a, UNTOUCHED);
    Answer({{{IDC_FILL_VALUE, c.value}, {IDC_FILL_START, "1000"}, {IDC_FILL_LENGTH, "3"}}, IDC_FILL_SIZE, c.size},
           c.size == 1 ? "fill_memory_dialog.png" : nullptr);
    Command(CMD_FILL_MEMORY);
    EXPECT_EQ(Ram(0x1000, static_cast<int>(c.expected.size())), c.expected) << "size " << c.size;
  }
  EXPECT_EQ(Win32ModalLog().back().caption, "Fill Memory");
}

TEST_F(MemoryWindowTest, ALengthOfZeroOrACancelChangesNothing) {
  Answer({{{IDC_FILL_VALUE, "55"}, {IDC_FILL_START, "0"}, {IDC_FILL_LENGTH, "0"}}});
  Command(CMD_FILL_MEMORY);
  Answer({{{IDC_CLEAR_START, "0"}, {IDC_CLEAR_LENGTH, "0"}}});
  Command(CMD_CLEAR_MEMORY);
  Answer({{{IDC_COPY_COUNT, "0"}, {IDC_COPY_FROM, "100"}, {IDC_COPY_TO, "0"}}});
  Command(CMD_COPY_MEMORY_BLOCK);
  Answer({{{IDC_FILL_VALUE, "55"}, {IDC_FILL_START, "0"}, {IDC_FILL_LENGTH, "16"}}, 0, 0, IDCANCEL});
  Command(CMD_FILL_MEMORY);
  EXPECT_TRUE(NothingWrittenBelow(0x200));
  EXPECT_EQ(Win32ModalLog().size(), 4u);
}

TEST_F(MemoryWindowTest, ClearZeroesItsBytes) {
  Answer({{{IDC_CLEAR_START, "2001"}, {IDC_CLEAR_LENGTH, "3"}}}, "clear_memory_dialog.png");
  Command(CMD_CLEAR_MEMORY);
  EXPECT_EQ(Ram(0x2000, 5), (Bytes{UNTOUCHED, 0, 0, 0, UNTOUCHED}));
}

TEST_F(MemoryWindowTest, OverlappingCopiesTakeTheBlockAsItWasInBothDirections) {
  for (uint32_t i = 0; i < 16; ++i) MemPokeByte(0x100 + i, static_cast<uint8_t>(i));
  Answer({{{IDC_COPY_COUNT, "16"}, {IDC_COPY_FROM, "100"}, {IDC_COPY_TO, "108"}}}, "copy_memory_dialog.png");
  Command(CMD_COPY_MEMORY_BLOCK);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(MemPeekByte(0x108 + i), i) << i;

  for (uint32_t i = 0; i < 16; ++i) MemPokeByte(0x208 + i, static_cast<uint8_t>(i));
  Answer({{{IDC_COPY_COUNT, "16"}, {IDC_COPY_FROM, "208"}, {IDC_COPY_TO, "200"}}});
  Command(CMD_COPY_MEMORY_BLOCK);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(MemPeekByte(0x200 + i), i) << i;
}

// Ranges running off the end of RAM (or of the address space) keep what
// lands inside and never come round to address 0.
TEST_F(MemoryWindowTest, RangesPastTheEndOfRamKeepThePartInsideAndNeverWrap) {
  Answer({{{IDC_FILL_VALUE, "11223344"}, {IDC_FILL_START, "7FFFE"}, {IDC_FILL_LENGTH, "3"}}, IDC_FILL_SIZE, 2});
  Command(CMD_FILL_MEMORY);
  EXPECT_EQ(Ram(0x7FFFC, 4), (Bytes{UNTOUCHED, UNTOUCHED, 0x11, 0x22}));

  Answer({{{IDC_FILL_VALUE, "11223344"}, {IDC_FILL_START, "FFFFFFFC"}, {IDC_FILL_LENGTH, "3"}}, IDC_FILL_SIZE, 2});
  Command(CMD_FILL_MEMORY);
  Answer({{{IDC_CLEAR_START, "FFFFFFFF"}, {IDC_CLEAR_LENGTH, "99999999"}}});
  Command(CMD_CLEAR_MEMORY);
  Answer({{{IDC_COPY_COUNT, "99999999"}, {IDC_COPY_FROM, "0"}, {IDC_COPY_TO, "FFFFFFF0"}}});
  Command(CMD_COPY_MEMORY_BLOCK);
  EXPECT_TRUE(NothingWrittenBelow(0x1000));

  // Bytes read from beyond RAM are zero; a block landing at the end is cut.
  for (uint32_t i = 0; i < 8; ++i) MemPokeByte(0x7FFF8 + i, static_cast<uint8_t>(0x10 + i));
  Answer({{{IDC_COPY_COUNT, "16"}, {IDC_COPY_FROM, "7FFF8"}, {IDC_COPY_TO, "300"}}});
  Command(CMD_COPY_MEMORY_BLOCK);
  EXPECT_EQ(Ram(0x306, 4), (Bytes{0x16, 0x17, 0, 0}));
  Answer({{{IDC_COPY_COUNT, "16"}, {IDC_COPY_FROM, "300"}, {IDC_COPY_TO, "7FFFC"}}});
  Command(CMD_COPY_MEMORY_BLOCK);
  EXPECT_EQ(Ram(0x7FFFC, 4), (Bytes{0x10, 0x11, 0x12, 0x13}));
  EXPECT_TRUE(NothingWrittenBelow(0x300));
}

TEST_F(MemoryWindowTest, FindShowsTheFirstMatchAfterItsStartAtAnyAlignment) {
  struct Case {
    int size;
    uint32_t at;
    const char* value;
  };
  const Case cases[] = {
      {0, 0x4000, "4E"},   {0, 0x4001, "4E"},       {1, 0x4000, "1234"},
      {1, 0x4003, "1234"}, {2, 0x4000, "89ABCDEF"}, {2, 0x4005, "89ABCDEF"},
  };
  for (const Case& c : cases) {
    for (uint32_t a = 0x3FF0; a < 0x4010; ++a) MemPokeByte(a, UNTOUCHED);
    const uint32_t value = std::stoul(c.value, nullptr, 16);
    const int bytes = 1 << c.size;
    for (int i = 0; i < bytes; ++i)
      MemPokeByte(c.at + static_cast<uint32_t>(i), static_cast<uint8_t>(value >> (8 * (bytes - 1 - i))));
    Answer({{{IDC_FIND_VALUE, c.value}, {IDC_FIND_START, "3FF0"}}, IDC_FIND_SIZE, c.size},
           c.size == 2 ? "find_value_dialog.png" : nullptr);
    Command(CMD_FIND_VALUE);
    ASSERT_TRUE(IsMemoryWindowOpen());
    EXPECT_EQ(GetMemoryCursor(), c.at) << "size " << c.size;
    EXPECT_EQ(ViewerGetTop(GetMemoryViewer()), c.at & ~0xFu);
  }
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 0);
}

TEST_F(MemoryWindowTest, FindStartsAfterTheCursor) {
  MemPokeByte(0x400, 0x4E);
  MemPokeByte(0x2000, 0x4E);
  ShowMemoryAddress(0x400);
  Answer({{{IDC_FIND_VALUE, "4E"}}});
  Command(CMD_FIND_VALUE);
  EXPECT_EQ(GetMemoryCursor(), 0x2000u);
}

// Find Next (Ctrl+Shift+G) goes on one byte after the match shown, so each
// press shows the next match, wherever the memory window's cursor went
// meanwhile; past the last one it says so, and says so again from there.
TEST_F(MemoryWindowTest, FindNextGoesFromMatchToMatchAndSaysWhenThereIsNoMore) {
  for (uint32_t a = 0x7FF20; a < 0x80000; a += 2) MemPokeWord(a, 0x00AB);
  Answer({{{IDC_FIND_VALUE, "AB"}, {IDC_FIND_START, "7FF00"}}});
  Command(CMD_FIND_VALUE);
  ASSERT_EQ(GetMemoryCursor(), 0x7FF21u);
  const auto findNext = [this] {
    Press(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    Turns(20);
  };
  for (uint32_t match = 0x7FF23; match < 0x80000; match += 2) {
    if (match == 0x7FF41) ViewerSetCurrent(GetMemoryViewer(), 0);
    findNext();
    ASSERT_EQ(GetMemoryCursor(), match);
  }
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 0);
  findNext();
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 1);
  EXPECT_EQ(GetMemoryCursor(), 0x7FFFFu);
  findNext();
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 2);

  // A search that found nothing leaves the next one where it began.
  Answer({{{IDC_FIND_VALUE, "77"}, {IDC_FIND_START, "100"}}});
  Command(CMD_FIND_VALUE);
  MemPokeByte(0x180, 0x77);
  findNext();
  EXPECT_EQ(GetMemoryCursor(), 0x180u);
}

// A Find confirmed in an earlier run of the program is not the next run's.
TEST_F(MemoryWindowTest, FindNextBeforeAnyFindAsksAsFindDoes) {
  Answer({{{IDC_FIND_VALUE, "77"}}});
  Command(CMD_FIND_VALUE);
  Finish();
  Start();
  MemPokeWord(0x10, 0xBEEF);
  Win32ClearModalLog();
  Answer({{{IDC_FIND_VALUE, "BEEF"}}, IDC_FIND_SIZE, 1});
  Command(CMD_FIND_NEXT_VALUE);
  ASSERT_FALSE(Win32ModalLog().empty());
  EXPECT_EQ(Win32ModalLog().front().caption, "Find Value In Memoy");
  EXPECT_EQ(GetMemoryCursor(), 0x10u);
}

TEST_F(MemoryWindowTest, AMissSaysSoAndAStartAtTheTopOfTheAddressSpaceNeverWraps) {
  MemPokeByte(0x10, 0x77);
  Command(CMD_WINDOW_MEMORY);
  ViewerSetCurrent(GetMemoryViewer(), 0x40);
  Answer({{{IDC_FIND_VALUE, "77"}}});
  Command(CMD_FIND_VALUE);
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 1);
  EXPECT_EQ(Win32ModalLog().back().caption, "Find");
  EXPECT_EQ(GetMemoryCursor(), 0x40u);

  Answer({{{IDC_FIND_VALUE, "77"}, {IDC_FIND_START, "FFFFFFFF"}}});
  Command(CMD_FIND_VALUE);
  Command(CMD_FIND_NEXT_VALUE);
  EXPECT_EQ(MessageBoxCount("Value not found in memory", "Find"), 3);
  EXPECT_EQ(GetMemoryCursor(), 0x40u);
}

// The shared rule of every numeric field: only empty or all-digit text is
// taken; invalid text stays as typed while the value keeps its old one.
TEST_F(MemoryWindowTest, FieldsTakeOnlyEmptyOrAllDigitTextAndShowTheirCanonicalForm) {
  Answer({{{IDC_FILL_VALUE, "12.4"}, {IDC_FILL_START, "12.4"}, {IDC_FILL_LENGTH, ""}}});
  Command(CMD_FILL_MEMORY);
  EXPECT_EQ(fieldTexts_, (std::vector<std::string>{"12.4", "12.4", "0"}));

  // An empty hex field is zero; a value is shown at its size's width, and
  // a size change writes it again in the new width.
  Answer({{{IDC_FILL_VALUE, "1234"}, {IDC_FILL_START, ""}, {IDC_FILL_LENGTH, "2"}}, IDC_FILL_SIZE, 1});
  Command(CMD_FILL_MEMORY);
  EXPECT_EQ(fieldTexts_, (std::vector<std::string>{"1234", "00000000", "2"}));
  EXPECT_EQ(Ram(0, 5), (Bytes{0x12, 0x34, 0x12, 0x34, UNTOUCHED}));

  Win32SetModalResponder([this](ModalRecord& r) {
    HWND d = r.window;
    HWND value = GetDlgItem(d, IDC_FILL_VALUE);
    fieldTexts_ = {WindowText(value), WindowText(GetDlgItem(d, IDC_FILL_START)),
                   WindowText(GetDlgItem(d, IDC_FILL_LENGTH))};
    SetWindowText(value, "ABCD");
    SendDlgItemMessage(d, IDC_FILL_SIZE, CB_SETCURSEL, 0, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_FILL_SIZE, CBN_SELCHANGE), 0);
    fieldTexts_.push_back(WindowText(value));
    SendDlgItemMessage(d, IDC_FILL_SIZE, CB_SETCURSEL, 1, 0);
    SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_FILL_SIZE, CBN_SELCHANGE), 0);
    fieldTexts_.push_back(WindowText(value));
    // Characters outside the field's base never reach it.
    SetWindowText(GetDlgItem(d, IDC_FILL_LENGTH), "");
    for (char c : std::string("1a.g2")) SendDlgItemMessage(d, IDC_FILL_LENGTH, WM_CHAR, static_cast<WPARAM>(c), 0);
    fieldTexts_.push_back(WindowText(GetDlgItem(d, IDC_FILL_LENGTH)));
    SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CMD_FILL_MEMORY);
  EXPECT_EQ(fieldTexts_, (std::vector<std::string>{"00", "00000000", "0", "CD", "00CD", "1.2"}));
}

TEST_F(MemoryWindowTest, ShowAddressOpensTheWindowWithTheRowAtTheTopAndTheCursorOnIt) {
  ASSERT_FALSE(IsMemoryWindowOpen());
  Answer({{{IDC_SHOW_ADDRESS, "1234"}}}, "show_address_dialog.png");
  Command(CMD_SHOW_ADDRESS);
  ASSERT_TRUE(IsMemoryWindowOpen());
  EXPECT_EQ(Win32ModalLog().back().caption, "Show Address");
  EXPECT_EQ(ViewerGetTop(GetMemoryViewer()), 0x1230u);
  EXPECT_EQ(GetMemoryCursor(), 0x1234u);
  EXPECT_TRUE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_MEMORY, MF_BYCOMMAND) & MF_CHECKED);

  // Past the end of RAM means its last byte.
  Answer({{{IDC_SHOW_ADDRESS, "80000"}}});
  Command(CMD_SHOW_ADDRESS);
  EXPECT_EQ(fieldTexts_.front(), "0007FFFF");
  EXPECT_EQ(GetMemoryCursor(), 0x7FFFFu);
  EXPECT_EQ(ViewerGetTop(GetMemoryViewer()), 0x80000u - 256);
}

TEST_F(MemoryWindowTest, HexTypedIntoTheWindowChangesRamAndTheStackView) {
  Command(CMD_WINDOW_REGISTERS);
  Command(CMD_WINDOW_MEMORY);
  const uint32_t stack = CpuGetRegister(REG_A7);
  ViewerSetTop(GetRegistersStackView(), 0);
  ShowMemoryAddress(stack);
  SetFocus(GetMemoryViewer());
  SendMessage(GetMemoryViewer(), WM_KEYDOWN, 'A', 0);
  SendMessage(GetMemoryViewer(), WM_KEYDOWN, '5', 0);
  EXPECT_EQ(MemPeekByte(stack), 0xA5);
  EXPECT_EQ(GetMemoryCursor(), stack + 1);
  // The registers window was refreshed: its stack view is back on A7.
  EXPECT_EQ(ViewerGetTop(GetRegistersStackView()), stack);
}

TEST_F(MemoryWindowTest, ARunDisablesTheViewerAndItsEndEnablesIt) {
  Program(0x1000, {0x60FE});  // BRA to itself
  Command(CMD_WINDOW_MEMORY);
  Command(CMD_RUN);
  EXPECT_FALSE(IsWindowEnabled(GetMemoryViewer()));
  EXPECT_TRUE(PopupGrayed(MENU_POS_MEMORY));
  Command(CMD_RUN);
  EXPECT_TRUE(IsWindowEnabled(GetMemoryViewer()));
  EXPECT_FALSE(PopupGrayed(MENU_POS_MEMORY));
}

}  // namespace

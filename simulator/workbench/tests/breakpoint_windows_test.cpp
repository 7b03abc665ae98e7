// The disassembly window, the Set Breakpoint dialog and the breakpoint
// list inside a running workbench; every way of changing breakpoints must
// leave the list, the gutter and the menu showing the same set.
#include <QColor>
#include <QImage>

#include <set>
#include <string>
#include <vector>

#include "test_support/test_pictures.h"
#include "simulator/core/breakpoints.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/breakpoint_dialog.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

// Drives the workbench with menu commands and window messages, then reads the results back from
// the controls, the pixels of the listing and the simulator core. The fixture starts the workbench
// and loads a row of NOPs before each test. Dialogs are modal, so a test first installs a
// responder, through Answer or Win32SetModalResponder, and only then issues the command that opens
// the dialog; the responder fills the fields and closes it. ExpectShown ties the views together by
// comparing list rows, gutter colours, menu state and core count with one expected set.
constexpr uint32_t CODE = 0x1000;
constexpr uint16_t NOP = 0x4E71;
constexpr uint16_t ADDQ_1_D0 = 0x5280;
// The displacement byte FC is -4, counted from the address after the branch: at 0x1002 that is
// 0x1004 - 4 = 0x1000, so behind ADDQ_1_D0 it closes an endless loop.
constexpr uint16_t BRA_BACK_4 = 0x60FC;
// Pixel height of a listing line. Diamonds and GutterClick turn line numbers into y positions with
// it, so it must match the rows the viewer draws.
constexpr int LINE_HEIGHT = 16;

// Serves list boxes and combo boxes alike because the caller supplies the message pair. An error
// count of -1 skips the loop and gives an empty vector.
std::vector<std::string> ListEntries(HWND list, UINT countMsg, UINT textMsg) {
  std::vector<std::string> rows;
  const auto n = static_cast<int>(SendMessage(list, countMsg, 0, 0));
  for (int i = 0; i < n; ++i) {
    // Neither text message is told the buffer size, so a row has to fit in 127 characters and its
    // terminator.
    char row[128] = "";
    SendMessage(list, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
    rows.emplace_back(row);
  }
  return rows;
}

std::vector<std::string> ComboEntries(HWND dialog, int id) {
  return ListEntries(GetDlgItem(dialog, id), CB_GETCOUNT, CB_GETLBTEXT);
}

void Choose(HWND dialog, int id, int entry) {
  // CB_SETCURSEL sends no notification by itself; the message after it tells the dialog of the
  // change as a user's choice would.
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Notifies the parent directly and leaves the button itself alone, so a check box keeps its state
// and Answer has to set it with CheckDlgButton beforehand.
void Click(HWND parent, HWND button) {
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(GetDlgCtrlID(button)), BN_CLICKED),
              reinterpret_cast<LPARAM>(button));
}

// A condition as a user enters it in the dialog.
struct Condition {
  const char* address = nullptr;  // nullptr: leave the field as it opened
  bool conditional = false;
  // Index in the operand list: 0 to 7 are D0 to D7, 8 to 15 are A0 to A7, and 16 to 20 are the
  // flags, ending with X.
  int operand = 0;
  int relation = 0;  // the entry of the relation list
  // Entry of the size list: 0 is Byte, 1 Word, 2 Long.
  int size = 0;
  const char* value = nullptr;
};

class BreakpointWindowsTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    Start();
    // Ten two-byte instructions fill 0x1000 to 0x1013, so listing line n shows CODE + 2 * n, which
    // Diamonds and the gutter clicks count on.
    Program(CODE, {NOP, NOP, NOP, NOP, NOP, NOP, NOP, NOP, NOP, NOP});
  }

  void OpenBoth() {
    Command(CMD_WINDOW_DISASSEMBLY);
    Command(CMD_WINDOW_BREAKPOINTS);
    ASSERT_TRUE(IsDisassemblyWindowOpen());
    ASSERT_TRUE(IsBreakpointsWindowOpen());
  }

  // Fills the Set Breakpoint dialog and presses OK; message boxes get OK.
  void Answer(Condition c, const char* picture = nullptr) {
    // The responder runs after Answer has returned, so it captures by value, and the strings
    // behind the pointers must live until then; callers pass literals. It stays installed until
    // another one replaces it.
    Win32SetModalResponder([c, picture](ModalRecord& r) {
      if (r.kind == ModalKind::MESSAGE_BOX) {
        r.answer = IDOK;
        return;
      }
      HWND d = r.window;
      if (c.address) {
        SetFocus(GetDlgItem(d, IDC_BREAK_ADDRESS));
        TypeText(GetDlgItem(d, IDC_BREAK_ADDRESS), c.address);
      }
      if (c.conditional) {
        // The box must be checked before the notification, since the controls below it are enabled
        // only for a conditional breakpoint.
        CheckDlgButton(d, IDC_BREAK_CONDITIONAL, BST_CHECKED);
        Click(d, GetDlgItem(d, IDC_BREAK_CONDITIONAL));
        // The operand comes before the relation because choosing an operand refills the relation
        // list with the entries that fit its kind.
        Choose(d, IDC_BREAK_OPERAND, c.operand);
        Choose(d, IDC_BREAK_RELATION, c.relation);
        Choose(d, IDC_BREAK_SIZE, c.size);
      }
      if (c.value) {
        SetFocus(GetDlgItem(d, IDC_BREAK_VALUE));
        TypeText(GetDlgItem(d, IDC_BREAK_VALUE), c.value);
      }
      // Takes the focus out of the edited field before the dialog is confirmed, as a user's click
      // on OK would.
      SetFocus(GetDlgItem(d, IDOK));
      if (picture) Win32GrabClient(d).save(QString::fromStdString(TestPicturePath(picture)));
      SendMessage(d, WM_COMMAND, IDOK, 0);
    });
  }

  static std::vector<std::string> Rows() { return ListEntries(GetBreakpointsList(), LB_GETCOUNT, LB_GETTEXT); }

  // The addresses of the lines that show a red diamond in the gutter.
  static std::set<uint32_t> Diamonds() {
    std::set<uint32_t> marked;
    const QImage image = Win32GrabClient(GetDisassemblyViewer());
    for (int line = 0; line < 20; ++line) {
      const QColor c(image.pixel(6, LINE_HEIGHT * line + 3 + 6));
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) marked.insert(CODE + 2 * static_cast<uint32_t>(line));
    }
    return marked;
  }

  static std::set<uint32_t> Listed() {
    std::set<uint32_t> listed;
    // A row starts with eight hex digits before the tab, so "00001004\tAlways" yields 0x1004;
    // stoul throws if no hex number leads the row.
    for (const std::string& row : Rows())
      listed.insert(static_cast<uint32_t>(std::stoul(row.substr(0, 8), nullptr, 16)));
    return listed;
  }

  // The list, the gutter and Clear All's graying all show the set.
  void ExpectShown(const std::set<uint32_t>& expected, const char* after) {
    EXPECT_EQ(Listed(), expected) << after;
    EXPECT_EQ(Diamonds(), expected) << after;
    EXPECT_EQ(Grayed(CMD_CLEAR_ALL_BREAKPOINTS), expected.empty()) << after;
    // Listed returns a set and so hides a repeated row; the core's own count would still differ if
    // an address were stored twice.
    EXPECT_EQ(BpCount(), static_cast<int>(expected.size())) << after;
  }

  static void GutterClick(int line) {
    SendMessage(GetDisassemblyViewer(), WM_LBUTTONDOWN, MK_LBUTTON,
                MAKELPARAM(5, static_cast<uint32_t>(LINE_HEIGHT * line + 8)));
  }

  static void SelectRow(int row) {
    // Selecting by message is silent for list boxes too, so the window is sent LBN_SELCHANGE by
    // hand to learn which row its buttons act on.
    SendMessage(GetBreakpointsList(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(GetBreakpointsWindow(), WM_COMMAND, MAKEWPARAM(BREAKPOINTS_LIST_ID, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetBreakpointsList()));
  }
};

TEST_F(BreakpointWindowsTest, TheDisassemblyWindowOpensAtPcAndMovesItsTopByTheFieldTheArrowsAndUsePc) {
  Command(CMD_WINDOW_DISASSEMBLY);
  ASSERT_TRUE(IsDisassemblyWindowOpen());
  EXPECT_EQ(WindowText(GetDisassemblyWindow()), "Disassembly");
  EXPECT_TRUE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_DISASSEMBLY, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "00001000");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), CODE);
  EXPECT_EQ(ViewerGetCurrent(GetDisassemblyViewer()), CODE);

  auto arrow = [](int delta) {
    // UDN_DELTAPOS asks before the position changes: a result of 0 allows the step and nonzero
    // refuses it, which is how the limits below are checked.
    NMUPDOWN change{
        {GetDlgItem(GetDisassemblyWindow(), DISASSEMBLY_UPDOWN_ID), DISASSEMBLY_UPDOWN_ID, UDN_DELTAPOS}, 1, delta};
    return SendMessage(GetDisassemblyWindow(), WM_NOTIFY, DISASSEMBLY_UPDOWN_ID, reinterpret_cast<LPARAM>(&change));
  };
  EXPECT_EQ(arrow(1), 0);
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "00001001");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), CODE + 1);

  SetFocus(GetDisassemblyFromEdit());
  // An empty field committed with Enter counts as address 0 and is rewritten with eight digits.
  SetWindowText(GetDisassemblyFromEdit(), "");
  SendMessage(GetDisassemblyFromEdit(), WM_CHAR, '\r', 0);
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "00000000");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0u);
  EXPECT_NE(arrow(-1), 0) << "nothing below address 0";
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0u);

  SetWindowText(GetDisassemblyFromEdit(), "7FFFF");
  SendMessage(GetDisassemblyFromEdit(), WM_CHAR, '\r', 0);
  EXPECT_NE(arrow(1), 0) << "nothing above the last byte of RAM";
  // With its dot this is no hex number: the text stays as typed and the listing keeps the top of
  // the entry before it, 0x7FFFF.
  SetWindowText(GetDisassemblyFromEdit(), "20.0");
  SendMessage(GetDisassemblyFromEdit(), WM_CHAR, '\r', 0);
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "20.0");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0x7FFFFu);

  // Use PC must also recover from the rejected text, replacing it along with the top of the
  // listing.
  Click(GetDisassemblyWindow(), GetDlgItem(GetDisassemblyWindow(), DISASSEMBLY_USE_PC_ID));
  EXPECT_EQ(WindowText(GetDisassemblyFromEdit()), "00001000");
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), CODE);
}

TEST_F(BreakpointWindowsTest, TheMarkerFollowsStepsAndAPcTypedIntoTheRegistersWindow) {
  // The branch sits at 0x1002 and counts its displacement from the word after its opcode: 0x1004 +
  // 0x100 = 0x1104.
  Program(CODE, {NOP, 0x6000, 0x0100});  // NOP, then BRA.W to 0x1104
  Command(CMD_WINDOW_DISASSEMBLY);
  Command(CMD_STEP);
  EXPECT_EQ(ViewerGetCurrent(GetDisassemblyViewer()), CODE + 2);
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), CODE) << "still among the lines shown";
  Command(CMD_STEP);
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0x1104u) << "the branch left the view";

  Command(CMD_WINDOW_REGISTERS);
  SetFocus(GetRegisterEdit(REG_PC));
  SetWindowText(GetRegisterEdit(REG_PC), "2000");
  SendMessage(GetRegisterEdit(REG_PC), WM_CHAR, '\r', 0);
  EXPECT_EQ(ViewerGetCurrent(GetDisassemblyViewer()), 0x2000u);
  EXPECT_EQ(ViewerGetTop(GetDisassemblyViewer()), 0x2000u);
}

TEST_F(BreakpointWindowsTest, TheDialogOffersTheRelationsOfItsOperandKind) {
  // These checks run while Command is still waiting for the dialog, so the responder has to end by
  // sending IDCANCEL.
  Win32SetModalResponder([](ModalRecord& r) {
    HWND d = r.window;
    EXPECT_EQ(r.caption, "Set Breakpoint");
    EXPECT_EQ(WindowText(GetDlgItem(d, IDC_BREAK_ADDRESS)), "00001000");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_BREAK_ADDRESS)));
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_BREAK_CONDITIONAL), BST_UNCHECKED);
    for (int id : {IDC_BREAK_OPERAND, IDC_BREAK_RELATION, IDC_BREAK_SIZE, IDC_BREAK_VALUE})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
    const std::vector<std::string> operands = ComboEntries(d, IDC_BREAK_OPERAND);
    // Eight data registers, eight address registers and five flags make 21 entries, which puts A7
    // at 15 and X at 20.
    EXPECT_EQ(operands.size(), 21u);
    EXPECT_EQ(operands[15], "A7");
    EXPECT_EQ(operands[20], "X");
    EXPECT_EQ(ComboEntries(d, IDC_BREAK_SIZE), (std::vector<std::string>{"Byte", "Word", "Long"}));
    EXPECT_EQ(WindowText(GetDlgItem(d, IDC_BREAK_VALUE)), "00");

    CheckDlgButton(d, IDC_BREAK_CONDITIONAL, BST_CHECKED);
    Click(d, GetDlgItem(d, IDC_BREAK_CONDITIONAL));
    for (int id : {IDC_BREAK_OPERAND, IDC_BREAK_RELATION, IDC_BREAK_SIZE, IDC_BREAK_VALUE})
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;

    // A flag is either set or not, so size and value have nothing to apply to and are disabled.
    Choose(d, IDC_BREAK_OPERAND, BP_OPERAND_Z);
    EXPECT_EQ(ComboEntries(d, IDC_BREAK_RELATION), (std::vector<std::string>{"is set", "is not set"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_BREAK_SIZE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_BREAK_VALUE)));

    // Back to a register, D3: the six comparisons return with the first one selected, and the size
    // can be chosen again.
    Choose(d, IDC_BREAK_OPERAND, 3);
    const std::vector<std::string> relations = ComboEntries(d, IDC_BREAK_RELATION);
    ASSERT_EQ(relations.size(), 6u);
    EXPECT_EQ(relations[5], "is less than or equal to");
    EXPECT_EQ(SendDlgItemMessage(d, IDC_BREAK_RELATION, CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_BREAK_SIZE)));
    Win32GrabClient(d).save(QString::fromStdString(TestPicturePath("set_breakpoint_dialog.png")));
    SendMessage(d, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CMD_SET_BREAKPOINT);
  // One logged dialog proves that the responder and its checks ran; cancelling must leave no
  // breakpoint behind.
  EXPECT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(BpCount(), 0);
}

TEST_F(BreakpointWindowsTest, ListRowsNameTheConditionAndReopeningShowsItAtItsSize) {
  OpenBoth();
  struct Case {
    Condition condition;
    const char* row;
    const char* reopenedValue;  // nullptr: a flag, no value
  };
  // The value is shown at the width of its size: FF as a byte, 8000 as a word, and 1234 as a long
  // becomes 00001234. Flag rows have no value but keep the blank before it, so their expected
  // texts end in a space.
  const Case cases[] = {
      {{"1000"}, "00001000\tAlways", "00"},
      {{"1002", true, 0, 0, 0, "FF"}, "00001002\tD0 is equal to FF", "FF"},
      {{"1004", true, 3, 2, 1, "8000"}, "00001004\tD3 is greater than 8000", "8000"},
      {{"1006", true, 15, 5, 2, "1234"}, "00001006\tA7 is less than or equal to 00001234", "00001234"},
      {{"1008", true, BP_OPERAND_C, 0}, "00001008\tC is set ", nullptr},
      {{"100A", true, BP_OPERAND_Z, 1}, "0000100A\tZ is not set ", nullptr},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Answer(c.condition);
    Command(CMD_SET_BREAKPOINT);
    expected.push_back(c.row);
  }
  EXPECT_EQ(Rows(), expected);

  for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    std::string address, value, size;
    // Starts as true so that the check below fails if the responder never runs.
    bool addressEnabled = true;
    // Capturing by reference is fine here because the dialog opens and closes within the Click of
    // the same pass.
    Win32SetModalResponder([&](ModalRecord& r) {
      HWND d = r.window;
      address = WindowText(GetDlgItem(d, IDC_BREAK_ADDRESS));
      addressEnabled = IsWindowEnabled(GetDlgItem(d, IDC_BREAK_ADDRESS));
      value = WindowText(GetDlgItem(d, IDC_BREAK_VALUE));
      SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    SelectRow(row);
    Click(GetBreakpointsWindow(), GetBreakpointsEditButton());
    EXPECT_EQ(address, expected[static_cast<size_t>(row)].substr(0, 8));
    EXPECT_FALSE(addressEnabled) << "an existing breakpoint keeps its address";
    if (c.reopenedValue) {
      EXPECT_EQ(value, c.reopenedValue) << c.row;
    }
  }
  Win32GrabClient(GetBreakpointsWindow()).save(QString::fromStdString(TestPicturePath("breakpoints_window.png")));
  Win32GrabClient(GetDisassemblyWindow()).save(QString::fromStdString(TestPicturePath("disassembly_window.png")));

  // An edit from the list rewrites the condition in place.
  Answer({nullptr, true, 1, 1, 1, "ABCD"});
  // The null address keeps Answer off the disabled address field. Operand 1, relation 1 and size 1
  // turn the row from Always into a word comparison with D1.
  SelectRow(0);
  Click(GetBreakpointsWindow(), GetBreakpointsEditButton());
  EXPECT_EQ(Rows().front(), "00001000\tD1 is not equal to ABCD");
}

TEST_F(BreakpointWindowsTest, DuplicateAndOddAddressesAreRefusedWithTheirMessages) {
  Answer({"1000"});
  Command(CMD_SET_BREAKPOINT);
  // The responder from Answer is still installed, so this enters 1000 a second time.
  Command(CMD_SET_BREAKPOINT);
  EXPECT_EQ(MessageBoxCount("A breakpoint is already set for that address.", "Breakpoint Error"), 1);
  Answer({"1001"});
  Command(CMD_SET_BREAKPOINT);
  EXPECT_EQ(MessageBoxCount("A breakpoint cannot be set at an odd address.", "Breakpoint Error"), 1);
  EXPECT_EQ(BpCount(), 1);
  EXPECT_EQ(Win32ModalLog().back().flags, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(BreakpointWindowsTest, ResultCodesOutsideTheTableReadAsAnUnknownError) {
  // One code below the table and two above it, so both bounds are covered.
  for (int code : {-1, 7, 1000}) EXPECT_STREQ(BreakpointErrorText(code), "Unknown breakpoint error.") << code;
  EXPECT_STREQ(BreakpointErrorText(BP_EXISTS), "A breakpoint is already set for that address.");
  EXPECT_STREQ(BreakpointErrorText(BP_OK), "No error");
}

TEST_F(BreakpointWindowsTest, ClearingRowsKeepsTheSelectionOnARowThatExists) {
  OpenBoth();
  for (uint32_t a : {CODE, CODE + 2, CODE + 4}) ASSERT_EQ(BpAdd(a, 0, 0, 0, 0, 0, 0), BP_OK);
  // BpAdd changes the core without telling the windows, so the list must be refreshed before a row
  // can be selected.
  RefreshBreakpointList();
  SelectRow(2);
  Click(GetBreakpointsWindow(), GetBreakpointsClearButton());
  ExpectShown({CODE, CODE + 2}, "the last row cleared");
  EXPECT_EQ(SendMessage(GetBreakpointsList(), LB_GETCURSEL, 0, 0), 1);
  SelectRow(0);
  Click(GetBreakpointsWindow(), GetBreakpointsClearButton());
  ExpectShown({CODE + 2}, "the first row cleared");
  EXPECT_EQ(SendMessage(GetBreakpointsList(), LB_GETCURSEL, 0, 0), 0);
  // No SelectRow here on purpose: the click relies on the selection that the previous clear left
  // on row 0.
  Click(GetBreakpointsWindow(), GetBreakpointsClearButton());
  ExpectShown({}, "the only row cleared");
  for (HWND control : {GetBreakpointsList(), GetBreakpointsClearButton(), GetBreakpointsEditButton()})
    EXPECT_FALSE(IsWindowEnabled(control));
}

TEST_F(BreakpointWindowsTest, EveryWayOfChangingBreakpointsShowsTheSameSetEverywhere) {
  OpenBoth();
  // The toggle acts at the PC, which is still CODE because nothing has run.
  Command(CMD_TOGGLE_BREAKPOINT);
  ExpectShown({CODE}, "F4");
  GutterClick(2);
  ExpectShown({CODE, CODE + 4}, "gutter click on an empty line");
  GutterClick(0);
  ExpectShown({CODE + 4}, "gutter click on a diamond");
  Answer({"1008"});
  Command(CMD_SET_BREAKPOINT);
  ExpectShown({CODE + 4, CODE + 8}, "dialog");
  // Row 0 is now 0x1004, the lower of the two addresses, so 0x1008 is what remains.
  SelectRow(0);
  Click(GetBreakpointsWindow(), GetBreakpointsClearButton());
  ExpectShown({CODE + 8}, "list");
  Command(CMD_TOGGLE_BREAKPOINT);
  ExpectShown({CODE, CODE + 8}, "F4 again");

  // Clear All takes Step Over's hidden breakpoint too.
  ASSERT_EQ(BpAdd(CODE + 12, 0, 0, BP_ONE_SHOT | BP_INTERNAL, 0, 0, 0), BP_OK);
  Command(CMD_CLEAR_ALL_BREAKPOINTS);
  ExpectShown({}, "Clear All");
  EXPECT_FALSE(BpExists(CODE + 12));
  // The long at 0x100C spans two NOPs, so this value shows that both words hold the program's own
  // code again.
  EXPECT_EQ(MemPeekLong(CODE + 12), 0x4E714E71u) << "the hidden breakpoint's word was put back";

  // Sets a breakpoint again so that loading a program has something to remove.
  Command(CMD_TOGGLE_BREAKPOINT);
  const auto program = scratch_ / "nop.h68";
  // The S1 record puts one NOP at 0x1000. The temporary stream closes at the end of the statement,
  // so the file is complete before the load reads it.
  std::ofstream(program) << "S00600004844521B\nS10510004E712B\nS9030000FC\n";
  Win32SetModalResponder([program](ModalRecord& r) { r.fileName = program.string(); });
  Command(CMD_LOAD_PROGRAM);
  ExpectShown({}, "Load Program");
}

TEST_F(BreakpointWindowsTest, ARunDisablesBothWindowsAndTheStopEnablesThem) {
  Program(CODE, {ADDQ_1_D0, BRA_BACK_4});
  OpenBoth();
  // An empty list is disabled anyway, so one breakpoint is needed to see the run's effect. At
  // 0x2000 it lies outside the loop and cannot stop it.
  ASSERT_EQ(BpAdd(0x2000, 0, 0, 0, 0, 0, 0), BP_OK);
  RefreshBreakpointList();
  Command(CMD_RUN);
  for (HWND control : {GetDisassemblyViewer(), GetDisassemblyFromEdit(), GetBreakpointsList(),
                       GetBreakpointsClearButton(), GetBreakpointsEditButton()})
    EXPECT_FALSE(IsWindowEnabled(control));
  EXPECT_TRUE(PopupGrayed(MENU_POS_BREAKPOINTS));
  // The same command stops a run in progress; the endless loop would not end by itself.
  Command(CMD_RUN);
  for (HWND control : {GetDisassemblyViewer(), GetDisassemblyFromEdit(), GetBreakpointsList(),
                       GetBreakpointsClearButton(), GetBreakpointsEditButton()})
    EXPECT_TRUE(IsWindowEnabled(control));
  EXPECT_EQ(ViewerGetCurrent(GetDisassemblyViewer()), CpuGetRegister(REG_PC));
}

TEST_F(BreakpointWindowsTest, AConditionalBreakpointStopsARunOnlyWhenItsConditionHolds) {
  Program(CODE, {ADDQ_1_D0, BRA_BACK_4});
  OpenBoth();
  // Operand 0, relation 0 and size 0 mean that the low byte of D0 equals 5. Each pass of the loop
  // adds 1, so the breakpoint is passed over until the fifth pass returns to 0x1000.
  Answer({"1000", true, 0, 0, 0, "05"});
  Command(CMD_SET_BREAKPOINT);
  Command(CMD_RUN);
  Turns(200);
  ASSERT_FALSE(CpuIsRunning());
  EXPECT_EQ(CpuGetRegister(REG_D0), 5u);
  EXPECT_EQ(CpuGetRegister(REG_PC), CODE);
  EXPECT_EQ(StatusText(), "Breakpoint at 0x00001000");
  EXPECT_TRUE(IsWindowEnabled(GetBreakpointsList()));
  EXPECT_EQ(ViewerGetCurrent(GetDisassemblyViewer()), CODE);

  // A byte condition on the low byte alone: it holds again at 0x105.
  Command(CMD_RUN);
  // The low byte needs 256 more passes to reach 05 again, hence the larger number of turns.
  // Stopping at once with D0 still 5 would fail the check below.
  Turns(1000);
  ASSERT_FALSE(CpuIsRunning());
  EXPECT_EQ(CpuGetRegister(REG_D0), 0x105u);
}

TEST_F(BreakpointWindowsTest, ExitKeepsBothWindowsOpenAtTheirPositions) {
  OpenBoth();
  MoveWindow(GetDisassemblyWindow(), 15, 25, 100, 100, TRUE);
  // MoveWindow alone is not a user's drag; this message marks the end of one for the window.
  SendMessage(GetDisassemblyWindow(), WM_EXITSIZEMOVE, 0, 0);
  MoveWindow(GetBreakpointsWindow(), 35, 45, 100, 100, TRUE);
  SendMessage(GetBreakpointsWindow(), WM_EXITSIZEMOVE, 0, 0);
  Finish();
  const ConfigRecord saved = ReadConfig();
  EXPECT_EQ(saved.values[CFG_DISASSEMBLY_OPEN], 1);
  EXPECT_EQ(saved.values[CFG_BREAKPOINTS_OPEN], 1);
  Start();
  ASSERT_TRUE(IsDisassemblyWindowOpen());
  ASSERT_TRUE(IsBreakpointsWindowOpen());
  for (auto [window, x, y] : {std::tuple{GetDisassemblyWindow(), 15, 25}, std::tuple{GetBreakpointsWindow(), 35, 45}}) {
    // GetWindowRect answers in screen coordinates, while MoveWindow placed the child relative to
    // the MDI client, so the corner is converted before comparing.
    RECT r;
    GetWindowRect(window, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetMdiClient(), &corner);
    EXPECT_EQ(corner.x, x);
    EXPECT_EQ(corner.y, y);
  }
  // The close box closes them before the frame, so they stay closed.
  SendMessage(GetFrameWindow(), WM_CLOSE, 0, 0);
  Finish();
  EXPECT_EQ(ReadConfig().values[CFG_DISASSEMBLY_OPEN], 0);
  EXPECT_EQ(ReadConfig().values[CFG_BREAKPOINTS_OPEN], 0);
}

}  // namespace

// Every list, combo box, check box and up-down a workbench window acts on,
// worked by Qt's own mouse and key events, so that Qt selects, focuses and
// notifies in the order a user meets; each case reads back what the window
// then did.
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "test_support/loop_waits.h"
#include "simulator/config/config.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/breakpoints_window.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t NOP = 0x4E71;

enum class Input { MOUSE, KEYS };

class RealInputTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    for (auto [fixture, as] : {std::pair{"panel", "panel.so"}, std::pair{"counter", "zcounter.so"}})
      fs::copy_file(fs::path(DEVICE_FIXTURE_DIR) / (std::string(fixture) + ".so"), scratch_ / as);
  }

 public:
  using Scenario = std::string (RealInputTest::*)(Input);

  // Runs a scenario in a workbench of its own, with no window open from
  // the one before; what the window acted on.
  std::string Run(Scenario scenario, Input how) {
    fs::remove(scratch_ / CONFIG_FILE_NAME);
    Start();
    BpRemoveAll();
    Program(0x1000, {NOP, NOP, NOP, NOP});
    std::string seen = (this->*scenario)(how);
    Win32SetModalResponder(nullptr);
    Finish();
    return seen;
  }

  // Inside a dialog its own pump with the dialog's keys, else the
  // workbench's loop, over what Qt has queued.
  void Settle() {
    QCoreApplication::processEvents();
    if (!dialog_) {
      Turns(20);
      return;
    }
    MSG m;
    while (IsWindow(dialog_) && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dialog_, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
  }

  // A key where the workbench has its focus.
  void Key(Qt::Key key) {
    QWidget* target = Win32WidgetOf(GetFocus());
    ASSERT_TRUE(target);
    QTest::keyClick(target, key);
    Settle();
  }

  void Keys(Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) Key(key);
  }

  void ClickAt(QWidget* widget, QPoint at) {
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    Settle();
  }

  void ClickMiddle(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

  // A row of a list box: clicked, or reached with Down from the top.
  void SelectRow(HWND list, int row, Input how) {
    auto* view = qobject_cast<QListWidget*>(Win32WidgetOf(list));
    ASSERT_TRUE(view);
    if (how == Input::MOUSE) {
      ClickAt(view->viewport(), view->visualItemRect(view->item(row)).center());
      return;
    }
    SetFocus(list);
    Key(Qt::Key_Home);
    Keys(Qt::Key_Down, row);
  }

  // An entry of a drop-down list, reached by turning the wheel over the
  // closed box or by the arrow keys on it. (Offscreen, Qt's dropped list
  // takes no release from a test's mouse on most boxes.)
  void Choose(HWND box, int entry, Input how) {
    auto* combo = qobject_cast<QComboBox*>(Win32WidgetOf(box));
    ASSERT_TRUE(combo);
    const auto from = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    if (how == Input::MOUSE) {
      const QPoint at = combo->rect().center();
      for (int i = 0; i < std::abs(entry - from); ++i) {
        QWheelEvent turn(at, combo->mapToGlobal(at), {}, QPoint(0, entry > from ? -120 : 120), Qt::NoButton, {},
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &turn);
        Settle();
      }
      return;
    }
    SetFocus(box);
    Keys(entry > from ? Qt::Key_Down : Qt::Key_Up, std::abs(entry - from));
  }

  // A check box or push button: clicked, or Space with the focus on it.
  void Press(HWND button, Input how) {
    if (how == Input::MOUSE) {
      ClickMiddle(Win32WidgetOf(button));
      return;
    }
    SetFocus(button);
    Key(Qt::Key_Space);
  }

  // One step of an up-down: its arrow clicked, or the arrow key in its
  // buddy.
  void Step(HWND updown, int direction, Input how) {
    if (how == Input::MOUSE) {
      QWidget* box = Win32WidgetOf(updown);
      ASSERT_TRUE(box);
      ClickMiddle(box->findChild<QToolButton*>(direction > 0 ? QStringLiteral("up") : QStringLiteral("down")));
      return;
    }
    SetFocus(reinterpret_cast<HWND>(SendMessage(updown, UDM_GETBUDDY, 0, 0)));
    Key(direction > 0 ? Qt::Key_Up : Qt::Key_Down);
  }

  // Opens a dialog from the menu and works it inside; ends it by OK when
  // the work leaves it open.
  void InDialog(WORD command, const std::function<void(HWND)>& work) {
    Win32SetModalResponder([this, work](ModalRecord& r) {
      if (r.kind != ModalKind::DIALOG) return;
      HWND outer = dialog_;
      dialog_ = r.window;
      work(r.window);
      if (IsWindow(r.window) && IsWindowVisible(r.window)) {
        SetFocus(GetDlgItem(r.window, IDOK));
        SendMessage(r.window, WM_COMMAND, IDOK, 0);
      }
      dialog_ = outer;
    });
    Command(command);
  }

  static std::string Enabled(HWND dialog, std::initializer_list<int> ids) {
    std::string marks;
    for (int id : ids) marks += IsWindowEnabled(GetDlgItem(dialog, id)) ? '1' : '0';
    return marks;
  }

  static std::string ListedBreakpoints() {
    std::string rows;
    const auto n = static_cast<int>(SendMessage(GetBreakpointsList(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char row[128] = "";
      SendMessage(GetBreakpointsList(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
      rows += (rows.empty() ? "" : " ") + std::string(row).substr(0, 8);
    }
    return rows;
  }

  void OpenBreakpointsAt(std::initializer_list<uint32_t> addresses) {
    for (uint32_t a : addresses) BpAdd(a, 0, BP_EQUAL, 0, BP_SIZE_BYTE, BP_OPERAND_D0, 0);
    Command(CMD_WINDOW_BREAKPOINTS);
    Settle();
  }

  // The scenarios.

  std::string BreakpointRowCleared(Input how) {
    OpenBreakpointsAt({0x1000, 0x2000, 0x3000});
    SelectRow(GetBreakpointsList(), 2, how);
    Press(GetBreakpointsClearButton(), how);
    return ListedBreakpoints();
  }

  std::string BreakpointRowEdited(Input how) {
    OpenBreakpointsAt({0x1000, 0x2000, 0x3000});
    SelectRow(GetBreakpointsList(), 2, how);
    std::string edited;
    Win32SetModalResponder([&](ModalRecord& r) {
      edited = WindowText(GetDlgItem(r.window, IDC_BREAK_ADDRESS));
      EndDialog(r.window, 0);
    });
    Press(GetBreakpointsEditButton(), how);
    return edited;
  }

  std::string DeviceRowShown(Input how) {
    std::string shown;
    InDialog(CMD_SHOW_DEVICES, [&](HWND d) {
      SelectRow(GetDlgItem(d, IDC_DEVICE_LIST), 1, how);
      for (int id : {IDC_DEVICE_BASE, IDC_DEVICE_SIZE, IDC_DEVICE_DESCRIPTION})
        shown += WindowText(GetDlgItem(d, id)).substr(0, 24) + "|";
    });
    return shown;
  }

  std::string BreakpointConditionBox(Input how) {
    std::string enabled;
    InDialog(CMD_SET_BREAKPOINT, [&](HWND d) {
      Press(GetDlgItem(d, IDC_BREAK_CONDITIONAL), how);
      enabled = Enabled(d, {IDC_BREAK_OPERAND, IDC_BREAK_RELATION, IDC_BREAK_SIZE, IDC_BREAK_VALUE});
    });
    return enabled + " " + BreakpointRowText(*BpGetNth(0));
  }

  std::string BreakpointConditionLists(Input how) {
    InDialog(CMD_SET_BREAKPOINT, [&](HWND d) {
      Press(GetDlgItem(d, IDC_BREAK_CONDITIONAL), how);
      Choose(GetDlgItem(d, IDC_BREAK_OPERAND), 3, how);
      Choose(GetDlgItem(d, IDC_BREAK_RELATION), 2, how);
      Choose(GetDlgItem(d, IDC_BREAK_SIZE), 1, how);
    });
    return BreakpointRowText(*BpGetNth(0));
  }

  std::string FillSizeList(Input how) {
    InDialog(CMD_FILL_MEMORY, [&](HWND d) {
      Choose(GetDlgItem(d, IDC_FILL_SIZE), 1, how);
      for (auto [id, text] : {std::pair{IDC_FILL_VALUE, "1234"}, {IDC_FILL_START, "2000"}, {IDC_FILL_LENGTH, "2"}}) {
        SetFocus(GetDlgItem(d, id));
        TypeText(GetDlgItem(d, id), text);
      }
    });
    char words[16];
    std::snprintf(words, sizeof words, "%04X %04X %04X", MemPeekWord(0x2000), MemPeekWord(0x2002),
                  MemPeekWord(0x2004));
    return words;
  }

  std::string FindSizeList(Input how) {
    // A byte search would stop at the 12 of 0x3001; the word is at 0x3004.
    for (uint32_t a = 0x3000; a < 0x3008; ++a) MemPokeByte(a, 0);
    MemPokeByte(0x3001, 0x12);
    MemPokeWord(0x3004, 0x1234);
    InDialog(CMD_FIND_VALUE, [&](HWND d) {
      Choose(GetDlgItem(d, IDC_FIND_SIZE), 1, how);
      for (auto [id, text] : {std::pair{IDC_FIND_VALUE, "1234"}, {IDC_FIND_START, "2FFF"}}) {
        SetFocus(GetDlgItem(d, id));
        TypeText(GetDlgItem(d, id), text);
      }
    });
    char at[16];
    std::snprintf(at, sizeof at, "%08X", IsMemoryWindowOpen() ? GetMemoryCursor() : 0u);
    return at;
  }

  std::string FlagBox(Input how) {
    Command(CMD_WINDOW_REGISTERS);
    Settle();
    const int before = CpuGetFlag(FLAG_Z);
    Press(GetDlgItem(GetRegistersWindow(), REGISTERS_FIRST_FLAG_ID + FLAG_Z), how);
    return std::to_string(before) + "->" + std::to_string(CpuGetFlag(FLAG_Z));
  }

  std::string InterruptMaskUpDown(Input how) {
    Command(CMD_WINDOW_REGISTERS);
    Settle();
    Step(ChildOfClass(GetRegistersWindow(), UPDOWN_CLASS), -1, how);
    const std::string shown = WindowText(GetRegistersMaskDisplay());
    Command(CMD_STEP);
    return shown + " " + std::to_string(CpuGetIntMask());
  }

  std::string DisassemblyUpDown(Input how) {
    Command(CMD_WINDOW_DISASSEMBLY);
    Settle();
    HWND updown = GetDlgItem(GetDisassemblyWindow(), DISASSEMBLY_UPDOWN_ID);
    Step(updown, 1, how);
    Step(updown, 1, how);
    Step(updown, -1, how);
    return WindowText(GetDisassemblyFromEdit()) + " " + std::to_string(ViewerGetTop(GetDisassemblyViewer()));
  }

  std::string InterruptUpDowns(Input how) {
    std::string shown;
    InDialog(CMD_USER_INTERRUPT, [&](HWND d) {
      Step(GetDlgItem(d, IDC_INTERRUPT_VECTOR_UPDOWN), 1, how);
      Step(GetDlgItem(d, IDC_INTERRUPT_LEVEL_UPDOWN), 1, how);
      Step(GetDlgItem(d, IDC_INTERRUPT_LEVEL_UPDOWN), 1, how);
      shown = WindowText(GetDlgItem(d, IDC_INTERRUPT_VECTOR)) + " " + WindowText(GetDlgItem(d, IDC_INTERRUPT_LEVEL));
    });
    return shown + " level " + std::to_string(CpuGetIntLevel());
  }

  std::string ResetOverrideBox(Input how) {
    std::string enabled;
    InDialog(CMD_RESET_PARAMETERS, [&](HWND d) {
      Press(GetDlgItem(d, IDC_RESET_OVERRIDE), how);
      enabled = Enabled(d, {IDC_RESET_PC, IDC_RESET_STACK});
    });
    return enabled + " " + std::to_string(ConfigGet(CFG_RESET_OVERRIDE));
  }

  std::string AssemblerBoxes(Input how) {
    Command(CMD_NEW_SOURCE);
    std::string enabled;
    InDialog(CMD_ASSEMBLE_FILE, [&](HWND d) {
      Press(GetDlgItem(d, IDC_ASM_USE_EDITOR), how);
      Press(GetDlgItem(d, IDC_ASM_LOAD), how);
      enabled = Enabled(d, {IDC_ASM_FILE_NAME, IDC_ASM_BROWSE, IDC_ASM_EDITORS, IDC_ASM_RESET});
      EndDialog(d, 0);
    });
    return enabled;
  }

 private:
  static HWND ChildOfClass(HWND parent, const char* name) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char found[64] = "";
      GetClassName(child, found, sizeof found);
      if (std::string(found) == name) return child;
    }
    return nullptr;
  }

  HWND dialog_ = nullptr;
};

struct Case {
  const char* name;
  RealInputTest::Scenario scenario;
  const char* expected;
  bool keys = true;  // false: the control has no key of its own
};

const Case CASES[] = {
    {"breakpoint row 00003000, then Clear", &RealInputTest::BreakpointRowCleared, "00001000 00002000"},
    {"breakpoint row 00003000, then Edit", &RealInputTest::BreakpointRowEdited, "00003000"},
    {"second device", &RealInputTest::DeviceRowShown, "0x00080010|4|A free-running count: ea|"},
    {"Set Breakpoint's check box", &RealInputTest::BreakpointConditionBox, "1111 00001000\tD0 is equal to 00"},
    {"Set Breakpoint's lists", &RealInputTest::BreakpointConditionLists, "00001000\tD3 is greater than 0000"},
    {"Fill Memory's size", &RealInputTest::FillSizeList, "1234 1234 0000"},
    {"Find Value's size", &RealInputTest::FindSizeList, "00003004"},
    {"registers window's Z flag", &RealInputTest::FlagBox, "0->1"},
    {"registers window's interrupt mask", &RealInputTest::InterruptMaskUpDown, "6 6", false},
    {"disassembly window's up-down", &RealInputTest::DisassemblyUpDown, "00001001 4097", false},
    {"User Interrupt's up-downs", &RealInputTest::InterruptUpDowns, "65 3 level 3"},
    {"System Reset Parameters' check box", &RealInputTest::ResetOverrideBox, "11 1"},
    {"Assembler's check boxes", &RealInputTest::AssemblerBoxes, "0011"},
};

TEST_F(RealInputTest, AClickActsOnWhatItHit) {
  for (const Case& c : CASES) EXPECT_EQ(Run(c.scenario, Input::MOUSE), c.expected) << c.name;
}

TEST_F(RealInputTest, KeysActOnWhatTheyReached) {
  for (const Case& c : CASES) {
    if (!c.keys) continue;
    EXPECT_EQ(Run(c.scenario, Input::KEYS), c.expected) << c.name;
  }
}

// Every dialog closed by a click and nothing more from the window system:
// the command behind it goes on at once. What was typed before the click
// is what it acts on (Set Breakpoint's address, a space on Edit's check
// box), and the breakpoint list shows it as the command returns.
TEST_F(RealInputTest, EveryDialogClosedByAClickActsWithoutAnotherEvent) {
  const struct {
    const char* caption;
    WORD command;  // 0: the breakpoint list's Edit button
    const char* typed;
    int button;
  } dialogs[] = {
      {"Set Breakpoint", CMD_SET_BREAKPOINT, "1004", IDOK},
      {"Set Breakpoint", 0, " ", IDOK},
      {"Set Breakpoint", CMD_SET_BREAKPOINT, "1010", IDCANCEL},
      {"Fill Memory", CMD_FILL_MEMORY, nullptr, IDOK},
      {"Clear Memory", CMD_CLEAR_MEMORY, nullptr, IDOK},
      {"Copy Memory Block", CMD_COPY_MEMORY_BLOCK, nullptr, IDOK},
      {"Find Value In Memoy", CMD_FIND_VALUE, nullptr, IDCANCEL},
      {"Show Address", CMD_SHOW_ADDRESS, nullptr, IDOK},
      {"User Interrupt", CMD_USER_INTERRUPT, nullptr, IDCANCEL},
      {"System Reset Parameters", CMD_RESET_PARAMETERS, nullptr, IDOK},
      {"Assembler", CMD_ASSEMBLE_FILE, nullptr, IDC_ASM_CLOSE},
      {"Devices", CMD_SHOW_DEVICES, nullptr, IDOK},
      {"About TAVRIN", CMD_ABOUT, nullptr, IDOK},
  };
  Start();
  BpRemoveAll();
  Program(0x1000, {NOP, NOP, NOP, NOP});
  Command(CMD_WINDOW_BREAKPOINTS);
  Settle();
  for (const auto& d : dialogs) {
    SCOPED_TRACE(std::string(d.caption) + (d.command ? "" : " by Edit"));
    std::string opened;
    LoopWaits waits;
    Win32SetModalResponder([&](ModalRecord& r) {
      if (r.kind != ModalKind::DIALOG) return;
      opened = r.caption;
      if (d.typed) QTest::keyClicks(Win32WidgetOf(GetFocus()), d.typed);
      // The click comes once the dialog's loop has taken the keys.
      QTimer::singleShot(0, Win32WidgetOf(r.window), [&d, &waits, dialog = r.window] {
        QWidget* button = Win32WidgetOf(GetDlgItem(dialog, d.button));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        waits.Start();
      });
    });
    if (d.command) Command(d.command);
    else QTest::mouseClick(Win32WidgetOf(GetBreakpointsEditButton()), Qt::LeftButton);
    EXPECT_EQ(waits.Stop(), 0) << "the dialog's loop waited for another event";
    EXPECT_EQ(opened, d.caption);
    Settle();
  }
  Win32SetModalResponder(nullptr);
  ASSERT_EQ(SendMessage(GetBreakpointsList(), LB_GETCOUNT, 0, 0), 1);
  char row[128] = "";
  SendMessage(GetBreakpointsList(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
  EXPECT_STREQ(row, "00001004\tD0 is equal to 00");
  Finish();
}

}  // namespace

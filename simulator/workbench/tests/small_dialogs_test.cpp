// The reset parameters, user interrupt and about dialogs, opened from the
// menu of a running workbench and filled in by the modal responder.
#include <QImage>

#include <string>
#include <vector>

#include "test_support/test_pictures.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

// Opens small modal dialogs from the menu and works each one from inside a modal responder. The
// responder must be set before Command, which returns only after the dialog has ended; it reads
// the fields, types, and presses a button. What it saw leaves through captured variables and
// texts_, and the test then compares that with the processor, the configuration and the modal log.
// Finish followed by Start shows what survives a restart.
constexpr uint16_t NOP = 0x4E71;

struct Typed {
  int id;
  const char* text;
};

class SmallDialogsTest : public WorkbenchTest {
 protected:
  // The dialog's client as a picture, and whether it stands centred over
  // its owner (to the pixel, give or take the halving).
  void Look(HWND dialog, HWND owner, const char* picture) {
    Win32GrabClient(dialog).save(QString::fromStdString(TestPicturePath(picture)));
    RECT d{};
    RECT o{};
    GetWindowRect(dialog, &d);
    GetWindowRect(owner, &o);
    EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1) << picture;
    EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1) << picture;
  }

  // Types each text into its field, moving the focus as a user does so
  // that the field before commits, then presses a button.
  static void Fill(HWND dialog, const std::vector<Typed>& fields, int button) {
    for (const Typed& t : fields) {
      SetFocus(GetDlgItem(dialog, t.id));
      TypeText(GetDlgItem(dialog, t.id), t.text);
    }
    // Moving the focus to the button commits the last field before the command arrives. With an
    // empty list this only presses the button.
    SetFocus(GetDlgItem(dialog, button));
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
  }

  static void ClickOverride(HWND dialog, bool checked) {
    // CheckDlgButton changes the mark without notifying the dialog, so the click message follows
    // by hand, once the box already has its new state.
    CheckDlgButton(dialog, IDC_RESET_OVERRIDE, checked ? BST_CHECKED : BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_RESET_OVERRIDE, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_RESET_OVERRIDE)));
  }

  // What the reset parameters dialog showed when it opened.
  struct Opened {
    bool checked;
    // True only when both the PC and the stack field are enabled.
    bool fieldsEnabled;
    std::string pc;
    std::string stack;
  };
  static Opened Read(HWND d) {
    return {IsDlgButtonChecked(d, IDC_RESET_OVERRIDE) == BST_CHECKED,
            IsWindowEnabled(GetDlgItem(d, IDC_RESET_PC)) && IsWindowEnabled(GetDlgItem(d, IDC_RESET_STACK)),
            WindowText(GetDlgItem(d, IDC_RESET_PC)), WindowText(GetDlgItem(d, IDC_RESET_STACK))};
  }

  // Filled by the responders while a dialog is up and checked after Command has returned.
  std::vector<std::string> texts_;
};

TEST_F(SmallDialogsTest, ResetParametersAreLimitedToRamTakenByTheNextResetAndKeptAcrossARestart) {
  Start();
  Program(0x1000, {NOP});
  Opened opened{};
  Win32SetModalResponder([&](ModalRecord& r) {
    opened = Read(r.window);
    ClickOverride(r.window, true);
    EXPECT_TRUE(Read(r.window).fieldsEnabled) << "a click enables the fields at once";
    // 80000 is one past the highest stack address accepted, so it is cut to 7FFFF; 2000 is in
    // range and stays.
    Fill(r.window, {{IDC_RESET_PC, "2000"}, {IDC_RESET_STACK, "80000"}}, IDOK);
    // Read after OK, when the fields hold the limited values; the dialog's controls still exist
    // inside the responder.
    texts_ = {WindowText(GetDlgItem(r.window, IDC_RESET_PC)), WindowText(GetDlgItem(r.window, IDC_RESET_STACK))};
    Look(r.window, GetMdiClient(), "reset_parameters_dialog.png");
  });
  Command(CMD_RESET_PARAMETERS);
  EXPECT_EQ(Win32ModalLog().back().caption, "System Reset Parameters");
  EXPECT_FALSE(opened.checked);
  EXPECT_FALSE(opened.fieldsEnabled);
  EXPECT_EQ(opened.pc, "00000000");
  EXPECT_EQ(texts_, (std::vector<std::string>{"00002000", "0007FFFF"}));
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1000u) << "nothing changes before the next reset";
  // The reset now takes PC and A7 from the parameters instead of the vectors.
  Command(CMD_SYSTEM_RESET);
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x2000u);
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x7FFFFu);

  // Cancel keeps what was chosen, whatever was typed.
  Win32SetModalResponder([&](ModalRecord& r) {
    ClickOverride(r.window, false);
    // The box was cleared just before, so a saved override of 1 proves that Cancel discarded the
    // change.
    Fill(r.window, {}, IDCANCEL);
  });
  Command(CMD_RESET_PARAMETERS);
  Finish();
  EXPECT_EQ(ReadConfig().values[CFG_RESET_OVERRIDE], 1);
  EXPECT_EQ(ReadConfig().values[CFG_RESET_PC], 0x2000);
  EXPECT_EQ(ReadConfig().values[CFG_RESET_SSP], 0x7FFFF);

  // The next start resets onto the parameters; clearing the box sends the
  // reset back to the vectors, and that too outlives the program.
  Start();
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x2000u);
  Win32SetModalResponder([&](ModalRecord& r) {
    opened = Read(r.window);
    ClickOverride(r.window, false);
    Fill(r.window, {}, IDOK);
  });
  Command(CMD_RESET_PARAMETERS);
  EXPECT_TRUE(opened.checked);
  EXPECT_TRUE(opened.fieldsEnabled);
  EXPECT_EQ(opened.stack, "0007FFFF");
  // With the override off, loading a program leads back to PC 1000 and stack 8000, although 2000
  // and 7FFFF are still stored.
  Program(0x1000, {NOP});
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1000u);
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x8000u);
  Finish();
  Start();
  EXPECT_EQ(ConfigGet(CFG_RESET_OVERRIDE), 0);
  Win32SetModalResponder([&](ModalRecord& r) {
    opened = Read(r.window);
    Fill(r.window, {}, IDCANCEL);
  });
  Command(CMD_RESET_PARAMETERS);
  EXPECT_FALSE(opened.checked);
  EXPECT_FALSE(opened.fieldsEnabled);
  EXPECT_EQ(opened.pc, "00002000") << "the values stay for the next time the box is checked";
}

TEST_F(SmallDialogsTest, UserInterruptRefusesVectorsAndLevelsOutOfRangeAndStaysOpen) {
  Start();
  struct Case {
    const char* vector;
    const char* level;
    const char* message;
  };
  const char* const vectorMessage = "The interrupt vector must be between 64 amd 255";
  const char* const levelMessage = "The priority level must be between 1 amd 7";
  // 63 and 256 lie just outside the vector range, and an empty text counts as out of range too;
  // their level is valid. 64 and 255 are the valid ends, paired with levels 0 and 8 so that only
  // the level can be refused.
  for (const Case c : {Case{"63", "1", vectorMessage}, Case{"256", "1", vectorMessage}, Case{"", "1", vectorMessage},
                       Case{"64", "0", levelMessage}, Case{"255", "8", levelMessage}}) {
    // The log starts empty for each case, so the two entries expected below are the dialog and its
    // message box.
    Win32ClearModalLog();
    bool stayedOpen = false;
    Win32SetModalResponder([&](ModalRecord& r) {
      // The responder is entered again for the message box while Fill is still pressing OK in the
      // outer call. Answering it lets that call go on.
      if (r.kind == ModalKind::MESSAGE_BOX) {
        r.answer = IDOK;
        return;
      }
      Fill(r.window, {{IDC_INTERRUPT_VECTOR, c.vector}, {IDC_INTERRUPT_LEVEL, c.level}}, IDOK);
      // An accepted OK would have hidden the dialog, so being visible shows the refusal.
      stayedOpen = IsWindowVisible(r.window);
      texts_ = {WindowText(GetDlgItem(r.window, IDC_INTERRUPT_VECTOR)),
                WindowText(GetDlgItem(r.window, IDC_INTERRUPT_LEVEL))};
      // The refused OK left the dialog running, so Cancel has to end it before Command can return.
      SendMessage(r.window, WM_COMMAND, IDCANCEL, 0);
    });
    Command(CMD_USER_INTERRUPT);
    EXPECT_TRUE(stayedOpen) << c.vector << "/" << c.level;
    EXPECT_EQ(texts_, (std::vector<std::string>{c.vector, c.level})) << "the texts stay as typed";
    EXPECT_EQ(MessageBoxCount(c.message, "User Interrupt Error"), 1) << c.vector << "/" << c.level;
    ASSERT_EQ(Win32ModalLog().size(), 2u);
    EXPECT_EQ(Win32ModalLog().back().flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // A refused request must not reach the processor.
    EXPECT_EQ(CpuGetIntLevel(), 0);
  }
}

TEST_F(SmallDialogsTest, UserInterruptReachesTheProcessorAndTheRegistersWindowShowsItsLevel) {
  Start();
  Program(0x1000, {NOP, NOP, NOP});
  // A vector's entry lies at four times its number, so vector 200 is the long word at 800 (0x320),
  // and its handler starts at 3000.
  MemPokeLong(200 * 4, 0x3000);
  Command(CMD_WINDOW_REGISTERS);

  // The up-downs start at 64 and 1 and stay inside their ranges.
  Win32SetModalResponder([&](ModalRecord& r) {
    HWND d = r.window;
    texts_ = {WindowText(GetDlgItem(d, IDC_INTERRUPT_VECTOR)), WindowText(GetDlgItem(d, IDC_INTERRUPT_LEVEL))};
    // Down at level 1 stays at 1. Ten times Up then stops at 7, and one Up takes the vector from
    // 64 to 65, which gives the five texts checked below in this order.
    SendDlgItemMessage(d, IDC_INTERRUPT_LEVEL_UPDOWN, WM_KEYDOWN, VK_DOWN, 0);
    texts_.push_back(WindowText(GetDlgItem(d, IDC_INTERRUPT_LEVEL)));
    for (int i = 0; i < 10; ++i) SendDlgItemMessage(d, IDC_INTERRUPT_LEVEL, WM_KEYDOWN, VK_UP, 0);
    texts_.push_back(WindowText(GetDlgItem(d, IDC_INTERRUPT_LEVEL)));
    SendDlgItemMessage(d, IDC_INTERRUPT_VECTOR, WM_KEYDOWN, VK_UP, 0);
    texts_.push_back(WindowText(GetDlgItem(d, IDC_INTERRUPT_VECTOR)));
    Look(d, GetMdiClient(), "user_interrupt_dialog.png");
    Fill(d, {{IDC_INTERRUPT_VECTOR, "200"}, {IDC_INTERRUPT_LEVEL, "5"}}, IDOK);
  });
  Command(CMD_USER_INTERRUPT);
  EXPECT_EQ(texts_, (std::vector<std::string>{"64", "1", "1", "7", "65"}));
  // The request is pending as soon as the dialog closes, before any step.
  EXPECT_EQ(CpuGetIntLevel(), 5);

  // Masked at 7 after the reset, the request waits and the window says so.
  Command(CMD_STEP);
  EXPECT_EQ(WindowText(GetRegistersLevelDisplay()), "5");
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1002u);

  // Unmasked, the next step takes it through vector 200.
  CpuSetSr(0x2000);
  // A step commits the window's fields first, so they are refreshed to keep old contents from
  // overwriting the new status.
  RefreshRegisters();
  Command(CMD_STEP);
  // The step that takes the interrupt ends at the handler's first instruction without running it.
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x3000u);
  // Taking the interrupt raises the mask to its own level, 5.
  EXPECT_EQ(WindowText(GetRegistersMaskDisplay()), "5");

  // Each opening starts again from 64 and 1.
  Win32SetModalResponder([&](ModalRecord& r) {
    texts_ = {WindowText(GetDlgItem(r.window, IDC_INTERRUPT_VECTOR)),
              WindowText(GetDlgItem(r.window, IDC_INTERRUPT_LEVEL))};
    SendMessage(r.window, WM_COMMAND, IDCANCEL, 0);
  });
  Command(CMD_USER_INTERRUPT);
  EXPECT_EQ(texts_, (std::vector<std::string>{"64", "1"}));
}

TEST_F(SmallDialogsTest, AboutBoxShowsTheIconAndTheNameOverTheFrame) {
  Start();
  QImage picture;
  Win32SetModalResponder([&](ModalRecord& r) {
    // The picture is taken before OK, while the box is still on the screen.
    picture = Win32GrabClient(r.window);
    // This box is centred over the frame; the other two dialogs are centred over the MDI client.
    Look(r.window, GetFrameWindow(), "about_dialog.png");
    SendMessage(r.window, WM_COMMAND, IDOK, 0);
  });
  Command(CMD_ABOUT);
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog().back().caption, "About TAVRIN");
  EXPECT_EQ(Win32ModalLog().back().answer, IDOK);
  // A null picture has no size, so the search below would never run and would report a missing
  // mark instead.
  ASSERT_FALSE(picture.isNull());
  // The die's bright mark of the icon stands in the top left of the box.
  bool markSeen = false;
  // Only the upper half and left quarter are searched, for one exact opaque colour; the first
  // match ends both loops.
  for (int y = 0; y < picture.height() / 2 && !markSeen; ++y)
    for (int x = 0; x < picture.width() / 4 && !markSeen; ++x) markSeen = picture.pixel(x, y) == 0xFFE8B030u;
  EXPECT_TRUE(markSeen);
}

}  // namespace

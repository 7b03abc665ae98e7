// The registers window inside a running workbench: opening from the Window
// menu, field commits, A7 and the stack pointers, red marks after a step.
#include <QColor>
#include <QImage>

#include "test_support/test_pictures.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/workbench_fixture.h"
#include "simulator/workbench/viewer_control.h"

namespace {

// Drives the registers window of a running workbench with messages and menu commands, then
// compares its fields with the processor's registers. OpenWith comes first in each test: it starts
// the workbench, loads opcodes at CODE and opens the window. Type leaves a text uncommitted in its
// field; Enter, Tab, loss of focus, a step or closing the window carries it to the processor, and
// the tests check those moments one by one.
constexpr uint32_t CODE = 0x1000;
constexpr uint16_t NOP = 0x4E71;
// MOVEQ #0,D3 clears the whole of D3 and sets Z, so a single step can change one register and one
// flag.
constexpr uint16_t MOVEQ_0_D3 = 0x7600;

class RegistersWindowTest : public WorkbenchTest {
 protected:
  // The menu command is a toggle, so the window has to be closed before this is called.
  void OpenWith(std::initializer_list<uint16_t> program) {
    Start();
    Program(CODE, program);
    Command(CMD_WINDOW_REGISTERS);
    ASSERT_TRUE(IsRegistersWindowOpen());
  }
  static std::string Field(int index) { return WindowText(GetRegisterEdit(index)); }
  // Taking the focus first makes the field that had it commit. The text replaces the field's
  // content, and an empty text leaves the field empty.
  static void Type(int index, const char* text) {
    SetFocus(GetRegisterEdit(index));
    TypeText(GetRegisterEdit(index), text);
  }
  static void Char(int index, char c) { SendMessage(GetRegisterEdit(index), WM_CHAR, static_cast<WPARAM>(c), 0); }
  static bool Checked(int flag) { return SendMessage(GetFlagCheckBox(flag), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // One matching pixel is enough. The limits leave room for smoothed letter edges: (220, 60, 60)
  // counts as red, while white fails on its green and blue.
  static bool HasRedText(HWND control) {
    const QImage image = Win32GrabClient(control);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c(image.pixel(x, y));
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  }
};

TEST_F(RegistersWindowTest, TheWindowMenuOpensAndClosesIt) {
  OpenWith({NOP});
  EXPECT_EQ(WindowText(GetRegistersWindow()), "CPU Registers");
  EXPECT_TRUE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_REGISTERS, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(Field(REG_PC), "00001000");
  EXPECT_EQ(Field(REG_A7), "00008000");
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D0));
  // The stack view starts at the address in A7.
  EXPECT_EQ(ViewerGetTop(GetRegistersStackView()), 0x8000u);
  EXPECT_NE(WindowText(GetRegistersPcLine()).find("NOP"), std::string::npos);
  EXPECT_EQ(WindowText(GetRegistersMaskDisplay()), "7");
  RECT client;
  GetClientRect(GetRegistersWindow(), &client);
  EXPECT_EQ(client.right, REGISTERS_CLIENT_WIDTH);
  // The window rule always counts a menu line, which a child does not have.
  EXPECT_EQ(client.bottom, REGISTERS_CLIENT_HEIGHT + GetSystemMetrics(SM_CYMENU));
  Command(CMD_WINDOW_REGISTERS);
  EXPECT_FALSE(IsRegistersWindowOpen());
  EXPECT_FALSE(GetMenuState(GetMenu(GetFrameWindow()), CMD_WINDOW_REGISTERS, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(RegistersWindowTest, EnterTabAndFocusLossCommitAField) {
  OpenWith({NOP});
  Type(REG_D0, "1234");
  Char(REG_D0, '\r');
  EXPECT_EQ(CpuGetRegister(REG_D0), 0x1234u);
  EXPECT_EQ(Field(REG_D0), "00001234");
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D0));

  Type(REG_D1, "beef");
  Char(REG_D1, '\t');
  EXPECT_EQ(CpuGetRegister(REG_D1), 0xBEEFu);
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D2));

  // USP is the last field in the Tab order, so Tab wraps round to D0.
  Type(REG_USP, "10");
  Char(REG_USP, '\t');
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_D0));

  Type(REG_A2, "2a");
  // No key is sent here; moving the focus to A3 is what commits A2.
  SetFocus(GetRegisterEdit(REG_A3));
  EXPECT_EQ(CpuGetRegister(REG_A2), 0x2Au);
  EXPECT_EQ(Field(REG_A2), "0000002A");
}

TEST_F(RegistersWindowTest, ShiftTabFromD0GoesToUsp) {
  OpenWith({NOP});
  SetFocus(GetRegisterEdit(REG_D0));
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  Turns(20);
  EXPECT_EQ(GetFocus(), GetRegisterEdit(REG_USP));
}

TEST_F(RegistersWindowTest, OnlyHexDigitsPointAndBackspaceReachTheField) {
  OpenWith({NOP});
  Type(REG_D4, "");
  // The g and the Z are dropped, which leaves 1.2 in the field.
  for (char c : std::string("1g.Z2")) Char(REG_D4, c);
  EXPECT_EQ(Field(REG_D4), "1.2");
  // A text with a point is no hex number: Enter leaves both the register and the text as they
  // were. An emptied field, by contrast, is rewritten as eight zeros.
  Char(REG_D4, '\r');
  EXPECT_EQ(CpuGetRegister(REG_D4), 0u);
  EXPECT_EQ(Field(REG_D4), "1.2");
  Type(REG_D4, "");
  Char(REG_D4, '\r');
  EXPECT_EQ(Field(REG_D4), "00000000");
}

TEST_F(RegistersWindowTest, A7FollowsTheStackPointerOfTheCurrentMode) {
  OpenWith({NOP});
  ASSERT_TRUE(Checked(FLAG_S));
  // In supervisor mode A7 and SSP are the same register, so the commit must show in both fields
  // and move the stack view.
  Type(REG_A7, "9000");
  Char(REG_A7, '\r');
  EXPECT_EQ(Field(REG_SSP), "00009000");
  EXPECT_EQ(CpuGetRegister(REG_SSP), 0x9000u);
  EXPECT_EQ(ViewerGetTop(GetRegistersStackView()), 0x9000u);

  Type(REG_USP, "6000");
  Char(REG_USP, '\r');
  EXPECT_EQ(Field(REG_A7), "00009000");

  // Leaving supervisor mode switches A7 from SSP's 9000 to the 6000 typed into USP before.
  SendMessage(GetFlagCheckBox(FLAG_S), BM_CLICK, 0, 0);
  EXPECT_EQ(CpuGetFlag(FLAG_S), 0);
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x6000u);
  EXPECT_EQ(Field(REG_A7), "00006000");

  Type(REG_A7, "7000");
  Char(REG_A7, '\r');
  EXPECT_EQ(Field(REG_USP), "00007000");
  EXPECT_EQ(Field(REG_SSP), "00009000");
  EXPECT_EQ(CpuGetRegister(REG_USP), 0x7000u);

  // SSP is now the inactive stack pointer, so A7 keeps USP's 7000.
  Type(REG_SSP, "a000");
  Char(REG_SSP, '\r');
  EXPECT_EQ(Field(REG_A7), "00007000");
}

// The value typed into A7 must survive the commit of every field that a
// step makes while the focus is still there.
TEST_F(RegistersWindowTest, AStepTakesTheValueStillBeingTypedIntoA7) {
  OpenWith({NOP, NOP});
  Type(REG_A7, "a000");
  // A7 and SSP are one register here, so committing the SSP field's old 00008000 after A7 would
  // undo the A000.
  Command(CMD_STEP);
  EXPECT_EQ(CpuGetRegister(REG_A7), 0xA000u);
  EXPECT_EQ(CpuGetRegister(REG_SSP), 0xA000u);
  EXPECT_EQ(CpuGetRegister(REG_PC), CODE + 2);
  EXPECT_EQ(Field(REG_PC), "00001002");
}

TEST_F(RegistersWindowTest, AStepMarksWhatItChangedAndTheNextStepClearsIt) {
  OpenWith({MOVEQ_0_D3, NOP});
  Type(REG_D3, "5");
  Char(REG_D3, '\r');
  // With D3 at 5 and Z clear, MOVEQ #0 changes both; a value that stays the same gets no mark.
  SendMessage(GetFlagCheckBox(FLAG_Z), BM_SETCHECK, BST_UNCHECKED, 0);
  Command(CMD_STEP);
  EXPECT_EQ(Field(REG_D3), "00000000");
  EXPECT_TRUE(IsRegisterMarkedChanged(REG_D3));
  EXPECT_TRUE(IsFlagMarkedChanged(FLAG_Z));
  EXPECT_FALSE(IsRegisterMarkedChanged(REG_D2));
  // MOVEQ clears C too, but C was clear already.
  EXPECT_FALSE(IsFlagMarkedChanged(FLAG_C));
  EXPECT_TRUE(HasRedText(GetRegisterEdit(REG_D3)));
  EXPECT_FALSE(HasRedText(GetRegisterEdit(REG_D2)));
  // PC moves with the step and still is not painted red.
  EXPECT_FALSE(HasRedText(GetRegisterEdit(REG_PC)));
  EXPECT_TRUE(HasRedText(GetFlagCheckBox(FLAG_Z)));
  Win32GrabClient(GetRegistersWindow()).save(QString::fromStdString(TestPicturePath("registers_window.png")));

  Command(CMD_STEP);
  EXPECT_FALSE(IsRegisterMarkedChanged(REG_D3));
  EXPECT_FALSE(IsFlagMarkedChanged(FLAG_Z));
  EXPECT_FALSE(HasRedText(GetRegisterEdit(REG_D3)));
  EXPECT_FALSE(HasRedText(GetFlagCheckBox(FLAG_Z)));
}

TEST_F(RegistersWindowTest, ClosingCommitsWhatWasTypedAndARunDisablesTheFields) {
  OpenWith({0x60FE});  // BRA to itself
  // The branch never ends by itself, so the run lasts until the second CMD_RUN stops it.
  Command(CMD_RUN);
  EXPECT_FALSE(IsWindowEnabled(GetRegisterEdit(REG_D0)));
  EXPECT_FALSE(IsWindowEnabled(GetFlagCheckBox(FLAG_Z)));
  Command(CMD_RUN);
  EXPECT_TRUE(IsWindowEnabled(GetRegisterEdit(REG_D0)));
  Type(REG_D6, "66");
  // The focus is still in D6 and no Enter was sent, so closing has to commit the 66.
  Command(CMD_WINDOW_REGISTERS);
  EXPECT_EQ(CpuGetRegister(REG_D6), 0x66u);
}

TEST_F(RegistersWindowTest, ExitKeepsItOpenForTheNextStartAtItsPosition) {
  OpenWith({NOP});
  MoveWindow(GetRegistersWindow(), 30, 40, 100, 100, TRUE);
  // This message ends a user's drag; MoveWindow does not send it, and the position is expected in
  // the configuration after it.
  SendMessage(GetRegistersWindow(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(ConfigGet(CFG_REGISTERS_X), 30);
  EXPECT_EQ(ConfigGet(CFG_REGISTERS_Y), 40);
  Finish();
  EXPECT_EQ(ReadConfig().values[CFG_REGISTERS_OPEN], 1);
  Start();
  ASSERT_TRUE(IsRegistersWindowOpen());
  RECT r;
  GetWindowRect(GetRegistersWindow(), &r);
  // GetWindowRect gives screen coordinates, while the stored position is relative to the MDI
  // client.
  POINT corner{r.left, r.top};
  ScreenToClient(GetMdiClient(), &corner);
  EXPECT_EQ(corner.x, 30);
  EXPECT_EQ(corner.y, 40);
}

}  // namespace

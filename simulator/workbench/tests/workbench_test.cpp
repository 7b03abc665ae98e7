// Start-up and shutdown, the frame, the menu state and the command
// dispatcher, driven through the workbench's own message loop.
#include <QImage>
#include <QPixmap>

#include "test_support/test_pictures.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/exceptions.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/find_dialog.h"
#include "simulator/workbench/tests/workbench_fixture.h"

namespace {

constexpr uint16_t ADDQ_1_D0 = 0x5280;
// The displacement is the low byte, 0xFC = -4, counted from the address after the opcode. Placed
// at 0x1002 it jumps to 0x1004 - 4 = 0x1000.
constexpr uint16_t BRA_BACK_4 = 0x60FC;
constexpr uint16_t NOP = 0x4E71;
// Takes the word after it as its operand, so a program must supply two words.
constexpr uint16_t STOP = 0x4E72;

// Hands out a copy, so a test can change fields without touching the shared defaults.
ConfigRecord Config() {
  ConfigRecord record = ConfigDefaults;
  return record;
}

// Follows one record from the file to the windows and the processor, then through a move and the
// exit back to the file. The width and height in the record are those of the client area, not of
// the outer frame.
TEST_F(WorkbenchTest, StartsFromTheConfigurationAndExitWritesItBackToTheStartFolder) {
  ConfigRecord record = Config();
  record.values[CFG_FRAME_LEFT] = 40;
  record.values[CFG_FRAME_TOP] = 30;
  record.values[CFG_FRAME_WIDTH] = 640;
  record.values[CFG_FRAME_HEIGHT] = 420;
  for (int open : {CFG_REGISTERS_OPEN, CFG_MEMORY_OPEN, CFG_BREAKPOINTS_OPEN, CFG_DISASSEMBLY_OPEN})
    record.values[open] = 1;
  // With the override on, the reset takes its program counter and stack pointer from the record,
  // not from the vectors in memory, which would both read 0 here.
  record.values[CFG_RESET_OVERRIDE] = 1;
  record.values[CFG_RESET_PC] = 0x2000;
  record.values[CFG_RESET_SSP] = 0x7000;
  WriteConfig(record);
  Start();

  HWND frame = GetFrameWindow();
  ASSERT_TRUE(IsWindow(frame));
  char title[96] = "";
  GetWindowText(frame, title, sizeof title);
  EXPECT_STREQ(title, "TAVRIN - The Windows MC68000 Simulator");
  RECT client{};
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 420);
  RECT outer{};
  GetWindowRect(frame, &outer);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  EXPECT_TRUE(IsWindowVisible(frame));
  // The processor was set up after the configuration was read.
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x2000u);
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x7000u);
  EXPECT_EQ(StatusText(), "Processor Ready");

  // A moved and resized frame is remembered when the move ends.
  MoveWindow(frame, 70, 60, outer.right - outer.left + 20, outer.bottom - outer.top + 10, TRUE);
  // MoveWindow does not send this message; Windows sends it when the user lets go of the frame, so
  // the test has to send it.
  SendMessage(frame, WM_EXITSIZEMOVE, 0, 0);

  // A file name resolved against the current folder at exit would now end up in the wrong place,
  // which the check after Finish would catch.
  std::filesystem::create_directories(scratch_ / "elsewhere");
  std::filesystem::current_path(scratch_ / "elsewhere");
  EXPECT_EQ(Finish(), 0);

  EXPECT_FALSE(std::filesystem::exists(scratch_ / "elsewhere" / CONFIG_FILE_NAME));
  const ConfigRecord saved = ReadConfig();
  EXPECT_EQ(saved.version, CONFIG_VERSION);
  EXPECT_EQ(saved.values[CFG_FRAME_LEFT], 70);
  EXPECT_EQ(saved.values[CFG_FRAME_TOP], 60);
  // The outer frame grew by 20 and 10 while its borders stayed the same, so the client grew
  // equally: 640 + 20 and 420 + 10.
  EXPECT_EQ(saved.values[CFG_FRAME_WIDTH], 660);
  EXPECT_EQ(saved.values[CFG_FRAME_HEIGHT], 430);
  EXPECT_EQ(saved.values[CFG_SHOW_STATE], 0);
  // The tool windows were open at exit, so their flags must not be cleared by the shutdown closing
  // them.
  for (int open : {CFG_REGISTERS_OPEN, CFG_MEMORY_OPEN, CFG_BREAKPOINTS_OPEN, CFG_DISASSEMBLY_OPEN})
    EXPECT_EQ(saved.values[open], 1) << "tool-window flag " << open;
  EXPECT_EQ(saved.values[CFG_RESET_PC], 0x2000);
}

// SetUp leaves the scratch folder empty, so there is no configuration to read and the defaults
// apply.
TEST_F(WorkbenchTest, FirstStartCentresA600By400Frame) {
  Start();
  RECT expected{};
  // A position of -1, -1 asks for a centred frame. The result holds the outer width and height in
  // right and bottom, not edges, which is why they are compared with differences below.
  CalcWindowRect(&expected, FRAME_STYLE, 0, -1, -1, 600, 400);
  RECT outer{};
  GetWindowRect(GetFrameWindow(), &outer);
  EXPECT_EQ(outer.left, expected.left);
  EXPECT_EQ(outer.top, expected.top);
  EXPECT_EQ(outer.right - outer.left, expected.right);
  EXPECT_EQ(outer.bottom - outer.top, expected.bottom);
  EXPECT_EQ(expected.left, GetSystemMetrics(SM_CXSCREEN) / 2 - expected.right / 2);
}

TEST_F(WorkbenchTest, ASavedFrameBeyondTheScreenIsBroughtWithinItsWorkArea) {
  struct Case {
    const char* what;
    int left, top, width, height;
  };
  // The extreme values also test the arithmetic: INT32_MAX plus a width of 600 does not fit in 32
  // bits.
  const Case cases[] = {
      {"huge", 10, 10, 40000, 40000},
      {"far off", INT32_MAX, INT32_MAX, 600, 400},
      {"before the origin", INT32_MIN, -5000, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRecord record = ConfigDefaults;
    record.values[CFG_FRAME_LEFT] = c.left;
    record.values[CFG_FRAME_TOP] = c.top;
    record.values[CFG_FRAME_WIDTH] = c.width;
    record.values[CFG_FRAME_HEIGHT] = c.height;
    record.values[CFG_REGISTERS_OPEN] = 1;
    // A tool window gets an extreme position too. Its place is not compared; the start and the
    // exit just have to get through it.
    record.values[CFG_REGISTERS_X] = INT32_MAX;
    record.values[CFG_REGISTERS_Y] = INT32_MIN;
    WriteConfig(record);
    Start();
    RECT work{}, outer{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(GetFrameWindow(), &outer);
    EXPECT_GE(outer.left, work.left);
    EXPECT_GE(outer.top, work.top);
    EXPECT_LE(outer.right, work.right);
    EXPECT_LE(outer.bottom, work.bottom);
    // An empty rectangle would meet the four limits above, so the size is checked as well.
    EXPECT_GT(outer.right - outer.left, 0);
    // Ends this workbench before the next case starts one; TearDown would only finish the last.
    EXPECT_EQ(Finish(), 0);
  }
}

// However the user resizes the frame (the window manager resizes its Qt
// window), the MDI client's grey reaches its own edge, right and bottom,
// wherever the frame's new client puts that edge.
TEST_F(WorkbenchTest, TheMdiClientFillsTheFrameAfterEveryResize) {
  Start();
  QWidget* frame = FrameWidget();
  ASSERT_TRUE(frame);
  // Large, then small, then in between, so that the client has to follow both shrinking and
  // growing.
  for (QSize size : {QSize(900, 700), QSize(520, 330), QSize(760, 600)}) {
    SCOPED_TRACE(size.width());
    frame->resize(size);
    // Lets Qt deliver what the resize has queued before the sizes are read.
    QCoreApplication::processEvents();
    RECT client{}, mdi{};
    GetClientRect(GetFrameWindow(), &client);
    GetWindowRect(GetMdiClient(), &mdi);
    EXPECT_EQ(mdi.right - mdi.left, client.right);
    const QImage shown = Win32WidgetOf(GetMdiClient())->grab().toImage();
    const int w = shown.width(), h = shown.height();
    EXPECT_EQ(w, client.right);
    // Four pixels in from the edge: a client left at its earlier, smaller size would show another
    // colour or end too soon.
    EXPECT_EQ(shown.pixelColor(w - 4, h / 2).name(), "#808080") << "right";
    EXPECT_EQ(shown.pixelColor(w / 2, h - 4).name(), "#808080") << "bottom";
  }
}

// 0 is normal, 1 minimized and 2 maximized. Any other value, such as 7 or -1, shows the frame
// normally and is written back as 0.
TEST_F(WorkbenchTest, ShowStateFromTheConfigurationAndAnUnknownOneShowsNormally) {
  struct Case {
    int showState;
    bool iconic;
    bool zoomed;
  };
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{7, false, false},
                       Case{-1, false, false}}) {
    ConfigRecord record = Config();
    record.values[CFG_SHOW_STATE] = c.showState;
    WriteConfig(record);
    Start();
    HWND frame = GetFrameWindow();
    EXPECT_TRUE(IsWindowVisible(frame)) << c.showState;
    EXPECT_EQ(IsIconic(frame) != 0, c.iconic) << c.showState;
    EXPECT_EQ(IsZoomed(frame) != 0, c.zoomed) << c.showState;
    Finish();
    EXPECT_EQ(ReadConfig().values[CFG_SHOW_STATE], c.iconic ? 1 : c.zoomed ? 2 : 0) << c.showState;
  }
}

TEST_F(WorkbenchTest, F2RunsAndStopsBetweenTwoInstructionsWithATextFieldFocused) {
  Start();
  Program(0x1000, {ADDQ_1_D0, BRA_BACK_4});
  // With the focus in an edit field, the accelerator has to be taken by the loop before the field
  // can see the key.
  HWND field = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 20, GetMdiClient(), nullptr,
                              GetModuleHandle(nullptr), nullptr);
  SetFocus(field);
  ASSERT_EQ(GetFocus(), field);

  Press(Qt::Key_F2);
  Turns(4);
  ASSERT_TRUE(CpuIsRunning());
  EXPECT_EQ(MenuText(CMD_RUN), "Stop\tF2");
  EXPECT_EQ(StatusText(), "Processor Running");
  // While running, the commands that would disturb the processor are grayed. Run stays enabled
  // because the same item now stops it, and interrupts can still be requested.
  for (UINT id : {CMD_STEP, CMD_STEP_OVER, CMD_RESTORE_DEFAULT_STATE, CMD_LOAD_PROGRAM}) EXPECT_TRUE(Grayed(id)) << id;
  EXPECT_FALSE(Grayed(CMD_RUN));
  EXPECT_TRUE(PopupGrayed(MENU_POS_MEMORY));
  EXPECT_TRUE(PopupGrayed(MENU_POS_BREAKPOINTS));
  EXPECT_FALSE(PopupGrayed(MENU_POS_INTERRUPTS));

  Turns(1000);
  ASSERT_TRUE(CpuIsRunning());
  // The program adds 1 to D0 on each pass, so D0 shows how far the run got and whether it goes on
  // later.
  const uint32_t counted = CpuGetRegister(REG_D0);
  EXPECT_GT(counted, 100u);

  Press(Qt::Key_F2);
  // The key is only queued so far. Exactly one turn follows, and it must stop the run without
  // executing anything, so both the program counter and D0 have to stay as they are.
  const uint32_t pc = CpuPc;
  Turn();
  EXPECT_FALSE(CpuIsRunning()) << "the key is taken before the next instruction";
  EXPECT_EQ(CpuGetRegister(REG_D0), counted);
  EXPECT_EQ(CpuPc, pc);
  EXPECT_EQ(MenuText(CMD_RUN), "Run\tF2");
  EXPECT_EQ(StatusText(), "Processor Ready");
  EXPECT_FALSE(Grayed(CMD_STEP));
  EXPECT_FALSE(PopupGrayed(MENU_POS_MEMORY));
  // More turns, to show that the run has really ended and D0 no longer grows.
  Turns(4);
  EXPECT_EQ(CpuGetRegister(REG_D0), counted);
  char text[16] = "";
  GetWindowText(field, text, sizeof text);
  EXPECT_STREQ(text, "") << "the accelerator key never reached the field";
}

TEST_F(WorkbenchTest, TheFindDialogTakesItsKeysBeforeTheAccelerators) {
  Start();
  Program(0x1000, {ADDQ_1_D0, BRA_BACK_4});
  // A plain popup is enough here: what counts is that SetFindDialog names it and that the focus
  // lies inside it.
  HWND find = CreateWindowEx(0, WC_STATIC, "Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 80,
                             GetFrameWindow(), nullptr, GetModuleHandle(nullptr), nullptr);
  HWND field = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 4, 4, 120, 20, find, nullptr,
                              GetModuleHandle(nullptr), nullptr);
  SetFindDialog(find);
  SetFocus(field);
  Press(Qt::Key_F2);
  Turns(4);
  EXPECT_FALSE(CpuIsRunning());
  // Once the dialog is withdrawn, the same key with the same focus starts the run, which shows
  // that the dialog was what held it back.
  SetFindDialog(nullptr);
  Press(Qt::Key_F2);
  Turns(4);
  EXPECT_TRUE(CpuIsRunning()) << "without the dialog the same key is an accelerator";
  // The program loops for ever, so the run has to be ended by hand.
  CpuStop();
  DestroyWindow(find);
}

// The two ADDQ instructions make each step visible twice: the program counter moves by 2 and D0
// grows by 1. Stepping over an instruction that calls nothing does the same as a plain step.
TEST_F(WorkbenchTest, F1StepsOneInstructionAndShiftF1StepsOverAPlainOne) {
  Start();
  Program(0x1000, {ADDQ_1_D0, ADDQ_1_D0, NOP});
  SetFocus(GetFrameWindow());
  Press(Qt::Key_F1);
  Turns(4);
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1002u);
  EXPECT_EQ(CpuGetRegister(REG_D0), 1u);
  EXPECT_FALSE(CpuIsRunning());
  Press(Qt::Key_F1, Qt::ShiftModifier);
  Turns(4);
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1004u);
  EXPECT_EQ(CpuGetRegister(REG_D0), 2u);
  EXPECT_EQ(StatusText(), "Processor Ready");
}

TEST_F(WorkbenchTest, ABreakpointStopsTheRunAndNamesItsAddress) {
  Start();
  // The last word is 0x60F8, a branch with displacement -8: from 0x1006 it goes to 0x1008 - 8 =
  // 0x1000. Without the breakpoint the loop would never end.
  Program(0x1000, {ADDQ_1_D0, NOP, NOP, BRA_BACK_4 - 4});
  ASSERT_EQ(BpAdd(0x1004, 0, 0, 0, 0, 0, 0), BP_OK);
  Command(CMD_RUN);
  Turns(100);
  EXPECT_FALSE(CpuIsRunning());
  // The run stops before the instruction at the breakpoint, so the program counter equals its
  // address.
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1004u);
  EXPECT_EQ(StatusText(), "Breakpoint at 0x00001004");
  EXPECT_EQ(MenuText(CMD_RUN), "Run\tF2");
  EXPECT_FALSE(Grayed(CMD_CLEAR_ALL_BREAKPOINTS));
  Command(CMD_CLEAR_ALL_BREAKPOINTS);
  EXPECT_EQ(BpCount(), 0);
  EXPECT_TRUE(Grayed(CMD_CLEAR_ALL_BREAKPOINTS));
  // Removing the breakpoint must leave the program's own word in memory.
  EXPECT_EQ(MemPeekWord(0x1004), NOP);
}

TEST_F(WorkbenchTest, StopGraysStepAndRunUntilASystemReset) {
  Start();
  // 0x2700 is the operand of STOP, not a third instruction.
  Program(0x1000, {NOP, STOP, 0x2700});
  Command(CMD_RUN);
  Turns(100);
  ASSERT_FALSE(CpuIsRunning());
  EXPECT_EQ(StatusText(), "Processer halted, press F3 to perform a System Reset");
  for (UINT id : {CMD_STEP, CMD_STEP_OVER, CMD_RUN}) EXPECT_TRUE(Grayed(id)) << id;
  EXPECT_EQ(MenuText(CMD_RUN), "Run\tF2");

  SetFocus(GetFrameWindow());
  const uint32_t pc = CpuPc;
  // Both keys are queued first, then the turns handle them. A grayed command must be refused by
  // its accelerator too, not just in the menu.
  Press(Qt::Key_F1);
  Press(Qt::Key_F2);
  Turns(8);
  EXPECT_EQ(CpuPc, pc) << "grayed items' accelerators do nothing";
  EXPECT_FALSE(CpuIsRunning());

  // The reset reads the vectors that Program stored, so execution is back at 0x1000 and the
  // commands are available again.
  Press(Qt::Key_F3);
  Turns(4);
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1000u);
  EXPECT_EQ(StatusText(), "Processor Ready");
  for (UINT id : {CMD_STEP, CMD_STEP_OVER, CMD_RUN}) EXPECT_FALSE(Grayed(id)) << id;
}

// The vector number is 24 plus the level, so level 1 gives 25 and level 7 gives 31. No turn of the
// loop runs in between, so each request is still pending when it is checked.
TEST_F(WorkbenchTest, AutoVectorLevelsRequestTheirVectors) {
  Start();
  const std::pair<WORD, int> levels[] = {{CMD_AUTOVECTOR_1, 1}, {CMD_AUTOVECTOR_3, 3}, {CMD_AUTOVECTOR_7, 7}};
  for (const auto& [id, level] : levels) {
    Command(id);
    EXPECT_EQ(CpuPendingInt.level, level);
    EXPECT_EQ(CpuPendingInt.vector, 24 + level);
  }
}

TEST_F(WorkbenchTest, CtrlEChangesNothing) {
  Start();
  Program(0x1000, {NOP});
  SetFocus(GetFrameWindow());
  Press(Qt::Key_E, Qt::ControlModifier);
  Turns(4);
  // Sent directly as well, so the command itself is tested and not only the key.
  Command(CMD_NO_ACTION);
  EXPECT_TRUE(IsWindow(GetFrameWindow()));
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1000u);
  EXPECT_TRUE(Win32ModalLog().empty());
  // No editor is open: the editing commands are grayed.
  EXPECT_TRUE(PopupGrayed(MENU_POS_EDIT));
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_SAVE_SOURCE_AS}) EXPECT_TRUE(Grayed(id)) << id;
}

// Adds what loading needs: a program file in the scratch folder, which TearDown removes, and an
// answer for the file dialog.
class LoadProgramTest : public WorkbenchTest {
 protected:
  std::filesystem::path WriteProgram(const char* name, const char* text) {
    const auto path = scratch_ / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // anything loads it.
    std::ofstream(path) << text;
    return path;
  }

  void AnswerFileWith(const std::filesystem::path& path) {
    // The path is captured by value, because the responder is still called after this function has
    // returned.
    Win32SetModalResponder([path](ModalRecord& r) {
      if (r.kind == ModalKind::OPEN_FILE) r.fileName = path.string();
      if (r.kind == ModalKind::MESSAGE_BOX) r.answer = IDOK;
    });
  }
};

TEST_F(LoadProgramTest, AChosenFileLoadsAfterEveryBreakpointIsRemoved) {
  Start();
  Program(0x1000, {NOP, NOP, 0x4E75});
  ASSERT_EQ(BpAdd(0x1002, 0, 0, 0, 0, 0, 0), BP_OK);
  // The data record writes just one word, 0x4E71 at 0x1000. Its checksum is the complement of the
  // byte sum: 05 + 10 + 00 + 4E + 71 = D4, giving 2B. Address 0x1002 is not in the file, so it
  // shows what removing the breakpoint left there.
  AnswerFileWith(WriteProgram("good.h68", "S00600004844521B\nS10510004E712B\nS9030000FC\n"));
  Command(CMD_LOAD_PROGRAM);
  // A single entry means that only the file dialog appeared and no error box followed.
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].kind, ModalKind::OPEN_FILE);
  EXPECT_NE(Win32ModalLog()[0].text.find("*.h68"), std::string::npos);
  EXPECT_EQ(BpCount(), 0);
  EXPECT_EQ(MemPeekWord(0x1000), 0x4E71);
  EXPECT_EQ(MemPeekWord(0x1002), NOP) << "the breakpoint's word was put back";
}

TEST_F(LoadProgramTest, ABadFileShowsTheLoaderMessageAndCancelKeepsBreakpoints) {
  Start();
  Program(0x1000, {NOP, NOP});
  ASSERT_EQ(BpAdd(0x1002, 0, 0, 0, 0, 0, 0), BP_OK);
  // An empty file name is how the dialog reports a cancel.
  Win32SetModalResponder([](ModalRecord& r) { r.fileName.clear(); });
  Command(CMD_LOAD_PROGRAM);
  EXPECT_EQ(BpCount(), 1) << "cancelled: nothing removed";

  Win32ClearModalLog();
  // The same data record with its checksum one too high, 2C where 2B is right.
  AnswerFileWith(WriteProgram("bad.h68", "S10510004E712C\n"));
  Command(CMD_LOAD_PROGRAM);
  // The breakpoints go before the file is read, so they are gone even though the load fails.
  EXPECT_EQ(BpCount(), 0);
  ASSERT_EQ(Win32ModalLog().size(), 2u);
  const ModalRecord& box = Win32ModalLog()[1];
  EXPECT_EQ(box.kind, ModalKind::MESSAGE_BOX);
  EXPECT_EQ(box.caption, "Load Program Error");
  EXPECT_EQ(box.text, "The checksum of this S-Record is incorrect.");
  EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);

  Win32ClearModalLog();
  const auto huge = scratch_ / "huge.h68";
  // A sparse file has the size without filling the disk. Its record is valid, so if it were
  // loaded, 0x1000 would hold 0x1234 and the last check would fail.
  ASSERT_TRUE(sparse_file::Make(huge.string(), sparse_file::TWO_GIGABYTES, "S10510001234A4\n"));
  AnswerFileWith(huge);
  Command(CMD_LOAD_PROGRAM);
  ASSERT_EQ(Win32ModalLog().size(), 2u);
  EXPECT_EQ(Win32ModalLog()[1].text, "This file is too large to be a MC68000 program.");
  EXPECT_EQ(MemPeekWord(0x1000), NOP) << "nothing loaded";
}

TEST_F(WorkbenchTest, RestoreDefaultStateAsksFirstAndClearsEverythingOnOk) {
  Start();
  Program(0x1000, {ADDQ_1_D0, NOP});
  CpuSetRegister(REG_D3, 0x1234);
  ASSERT_EQ(BpAdd(0x1002, 0, 0, 0, 0, 0, 0), BP_OK);

  int answer = IDCANCEL;
  // Captured by reference, so changing answer later also changes what the second box gets.
  Win32SetModalResponder([&answer](ModalRecord& r) { r.answer = answer; });
  Command(CMD_RESTORE_DEFAULT_STATE);
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].caption, "Restore Default State");
  EXPECT_EQ(Win32ModalLog()[0].text,
            "This will reset the chip, clear memory and clear all breakpoints.\nDo you wish to continue?");
  EXPECT_EQ(Win32ModalLog()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
  // After a cancel, registers, breakpoints and memory must all be untouched.
  EXPECT_EQ(CpuGetRegister(REG_D3), 0x1234u);
  EXPECT_EQ(BpCount(), 1);
  EXPECT_EQ(MemPeekWord(0x1000), ADDQ_1_D0);

  answer = IDOK;
  Command(CMD_RESTORE_DEFAULT_STATE);
  EXPECT_EQ(BpCount(), 0);
  // The registers read 0 after the reset because memory is cleared too, including the vectors at 0
  // and 4 that Program had set.
  for (int32_t r = REG_D0; r <= REG_USP; ++r) EXPECT_EQ(CpuGetRegister(r), 0u) << "register " << r;
  // Samples the vectors, the program and the last long word of RAM, 0x80000 - 4.
  for (uint32_t a : {0u, 4u, 0x1000u, 0x1002u, 0x7FFFCu}) EXPECT_EQ(MemPeekLong(a), 0u) << a;
  EXPECT_EQ(StatusText(), "Processor Ready");
}

TEST_F(WorkbenchTest, ScreenshotOfTheFrameWithItsMenu) {
  Start();
  QWidget* frame = FrameWidget();
  ASSERT_TRUE(frame);
  const QImage shot = frame->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The default client is 600 by 400, so the whole frame cannot be smaller than that.
  EXPECT_GE(shot.width(), 600);
  EXPECT_GE(shot.height(), 400);
  EXPECT_TRUE(shot.save(QString::fromStdString(TestPicturePath("tavrin_frame.png"))));
}

}  // namespace

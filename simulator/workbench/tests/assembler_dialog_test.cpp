// The Assembler dialog in a running workbench: assembling named files and
// editors' files, loading and resetting after a clean run only, and the
// whole road from a new source to a result read in the tool windows.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include <optional>
#include <set>

#include "test_support/file_dialog_user.h"
#include "test_support/spanish_system_texts.h"
#include "test_support/test_file_size_limit.h"
#include "test_support/test_pictures.h"
#include "test_support/user_input.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"
#include "simulator/core/breakpoints.h"
#include "simulator/workbench/disasm_window.h"
#include "simulator/workbench/memory_window.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/editor_fixture.h"
#include "simulator/workbench/tests/names_beyond_ascii.h"
#include "test_support/hang_guard.h"

namespace {

constexpr uint16_t STOP = 0x4E72;
constexpr uint16_t MOVEQ_5_D0 = 0x7005;
constexpr int LINE_HEIGHT = 16;

// The reset vectors, then five added into D0 and stored.
constexpr char CLEAN_SOURCE[] =
    "\tORG\t0\n\tDC.L\t$8000,start\n"
    "\tORG\t$1000\nstart\tMOVEQ\t#5,D0\n\tADDQ.L\t#2,D0\n\tMOVE.L\tD0,$2000\n\tSTOP\t#$2700\n\tEND\tstart\n";

class AssemblerTest : public EditorTest {
 protected:
  // Opens the dialog from the menu; act plays the user's part before Close.
  void Assembler(const std::function<void(HWND)>& act) {
    onDialog_ = [act](HWND dialog) {
      act(dialog);
      SendMessage(dialog, WM_COMMAND, IDC_ASM_CLOSE, 0);
    };
    Command(CMD_ASSEMBLE_FILE);
    onDialog_ = nullptr;
  }

  static void Click(HWND dialog, int id) { SendMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

  static std::vector<std::string> Output(HWND dialog) {
    std::vector<std::string> lines;
    const auto count = SendDlgItemMessage(dialog, IDC_ASM_OUTPUT, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendDlgItemMessage(dialog, IDC_ASM_OUTPUT, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      std::string line(static_cast<size_t>(length) + 1, '\0');
      SendDlgItemMessage(dialog, IDC_ASM_OUTPUT, LB_GETTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(line.data()));
      line.resize(static_cast<size_t>(length));
      lines.push_back(line);
    }
    return lines;
  }

  // Assembles a named file with the given boxes checked; the output lines.
  std::vector<std::string> AssembleFile(const std::string& path, const std::vector<int>& boxes) {
    std::vector<std::string> lines;
    Assembler([&](HWND dialog) {
      SetDlgItemText(dialog, IDC_ASM_FILE_NAME, path.c_str());
      for (int box : boxes) Click(dialog, box);
      Click(dialog, IDC_ASM_ASSEMBLE);
      lines = Output(dialog);
    });
    return lines;
  }
};

TEST_F(AssemblerTest, ACleanFileLoadsBesideItsSourceKeepingBreakpointsThenResetsAndRuns) {
  Start();
  WriteFile("prog.ASM", CLEAN_SOURCE);
  // Set before the load, on the word the program's STOP will take.
  ASSERT_EQ(BpAdd(0x1008, 0, 0, 0, 0, 0, 0), BP_OK);
  const auto lines = AssembleFile(Path("prog.ASM"), {IDC_ASM_LISTING, IDC_ASM_LOAD, IDC_ASM_RESET});
  EXPECT_EQ(lines, (std::vector<std::string>{"No warnings detected", "No errors detected"}));
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "prog.h68"));
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "prog.lst"));
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1000u) << "reset onto the loaded vectors";
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x8000u);
  EXPECT_EQ(BpCount(), 1);

  Key(Qt::Key_F1);
  EXPECT_EQ(CpuGetRegister(REG_D0), 5u);
  Key(Qt::Key_F2);
  Turns(100);
  EXPECT_EQ(StatusText(), "Breakpoint at 0x00001008") << "the kept breakpoint covers the new program";
  EXPECT_EQ(MemPeekLong(0x2000), 7u);
  Command(CMD_CLEAR_ALL_BREAKPOINTS);
  EXPECT_EQ(MemPeekWord(0x1008), STOP);
}

TEST_F(AssemblerTest, AnyMessageAWarningTooListsTheCountsAndLoadsNothing) {
  Start();
  WriteFile("warn.asm", "\tORG\t$1000\n\tMOVE.L\t#'ABCDE',D0\n\tEND\n");
  WriteFile("error.asm", "\tORG\t$1000\n\tMOVEQ\t#5,D0\n\tFROB\tD0\n\tEND\n");
  const auto warned = AssembleFile(Path("warn.asm"), {IDC_ASM_LOAD, IDC_ASM_RESET});
  ASSERT_EQ(warned.size(), 3u);
  EXPECT_EQ(warned[0], "WARNING in line 2: ASCII constant exceeds 4 characters");
  EXPECT_EQ(warned[1], "1 warnings");
  EXPECT_EQ(warned[2], "0 errors");
  const auto failed = AssembleFile(Path("error.asm"), {IDC_ASM_LOAD});
  EXPECT_EQ(failed, (std::vector<std::string>{"ERROR in line 3: Invalid opcode", "0 warnings", "1 errors"}));
  ASSERT_TRUE(sparse_file::Make(Path("huge.asm"), sparse_file::TWO_GIGABYTES, CLEAN_SOURCE));
  EXPECT_EQ(AssembleFile(Path("huge.asm"), {IDC_ASM_LOAD}),
            (std::vector<std::string>{"ERROR: Source file exceeds 16 MB, the whole address space", "0 warnings",
                                      "1 errors"}));
  EXPECT_EQ(MemPeekLong(0x1000), 0u) << "nothing loaded";
  EXPECT_TRUE(Win32ModalLog().size() == 3u) << "no load error box, only the three dialogs";
}

TEST_F(AssemblerTest, AFileThatCannotBeAssembledIsNamedWithoutCounts) {
  Start();
  const auto missing = AssembleFile(Path("missing.asm"), {IDC_ASM_LOAD});
  EXPECT_EQ(missing, (std::vector<std::string>{"The source file \"" + Path("missing.asm") +
                                               "\" could not be opened: No such file or directory."}));
  // A FIFO would block the program until something wrote to it.
  special_files::MakeFifo(Path("pipe.asm"));
  EXPECT_EQ(AssembleFile(Path("pipe.asm"), {}),
            (std::vector<std::string>{"The source file \"" + Path("pipe.asm") +
                                      "\" could not be opened: Not a regular file."}));
  // A file that could not be written is named in a box, with the reason.
  WriteFile("kept.asm", CLEAN_SOURCE);
  WriteFile("kept.h68", "kept");
  std::filesystem::permissions(scratch_ / "kept.h68", std::filesystem::perms(0444));
  WriteFile("listed.asm", CLEAN_SOURCE);
  std::filesystem::create_directory(scratch_ / "listed.lst");
  WriteFile("long.asm", CLEAN_SOURCE);
  const struct {
    std::string source;
    std::vector<int> options;
    bool diskFull;
    std::string said;
  } unwritten[] = {
      {"kept.asm", {IDC_ASM_LISTING}, false, "\"" + Path("kept.h68") + "\" could not be written: Permission denied."},
      {"listed.asm", {IDC_ASM_LISTING}, false, "\"" + Path("listed.lst") + "\" could not be written: Is a directory."},
      {"long.asm", {}, true, "\"" + Path("long.h68") + "\" could not be written: File too large."},
  };
  for (const auto& c : unwritten) {
    SCOPED_TRACE(c.source);
    std::optional<FileSizeLimit> full;
    if (c.diskFull) full.emplace(16);
    Win32ClearModalLog();
    const auto listed = AssembleFile(Path(c.source), c.options);
    full.reset();
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
    if (!Win32ModalLog().empty()) {
      EXPECT_EQ(Win32ModalLog().back().text, c.said);
    }
  }
  EXPECT_EQ(FileContents("kept.h68"), "kept");
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "kept.lst")) << "neither file takes the place of the last good one";
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "long.h68"));
  // A path far longer than any fixed buffer of old.
  const std::string deep = Path(std::string(600, 'd') + ".asm");
  const auto long_ = AssembleFile(deep, {});
  ASSERT_EQ(long_.size(), 1u);
  EXPECT_NE(long_[0].find(deep), std::string::npos);

  Command(CMD_NEW_SOURCE);
  std::vector<std::string> unsaved;
  Assembler([&](HWND dialog) {
    Click(dialog, IDC_ASM_USE_EDITOR);
    Click(dialog, IDC_ASM_ASSEMBLE);
    unsaved = Output(dialog);
  });
  EXPECT_EQ(unsaved, (std::vector<std::string>{"The editor's text has not been saved to a file yet."}));
}

TEST_F(AssemblerTest, ControlsAreEnabledByWhatTheyNeed) {
  Start();
  WriteFile("browsed.asm", CLEAN_SOURCE);
  Assembler([&](HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_USE_EDITOR)) << "no editor open";
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_EDITORS));
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_ASSEMBLE));
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_RESET));
    Click(dialog, IDC_ASM_LOAD);
    EXPECT_TRUE(Enabled(dialog, IDC_ASM_RESET));
    Click(dialog, IDC_ASM_LOAD);
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_RESET));
    Script({Path("browsed.asm")});
    Click(dialog, IDC_ASM_BROWSE);
    char text[512] = "";
    GetDlgItemText(dialog, IDC_ASM_FILE_NAME, text, sizeof text);
    EXPECT_EQ(std::string(text), Path("browsed.asm"));
    EXPECT_TRUE(Enabled(dialog, IDC_ASM_ASSEMBLE));
    SetDlgItemText(dialog, IDC_ASM_FILE_NAME, "");
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_ASSEMBLE));
  });

  // An editor's file is assembled as last saved, not as it now reads.
  WriteFile("saved.asm", CLEAN_SOURCE);
  Script({Path("saved.asm")});
  Command(CMD_NEW_SOURCE);
  Command(CMD_OPEN_SOURCE);
  Type("\tFROB\n");
  std::vector<std::string> lines;
  Assembler([&](HWND dialog) {
    EXPECT_TRUE(Enabled(dialog, IDC_ASM_USE_EDITOR));
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_ASM_EDITORS, CB_GETCOUNT, 0, 0), 2);
    Click(dialog, IDC_ASM_USE_EDITOR);
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_BROWSE));
    EXPECT_FALSE(Enabled(dialog, IDC_ASM_FILE_NAME));
    EXPECT_TRUE(Enabled(dialog, IDC_ASM_EDITORS));
    EXPECT_TRUE(Enabled(dialog, IDC_ASM_ASSEMBLE));
    SendDlgItemMessage(dialog, IDC_ASM_EDITORS, CB_SETCURSEL, 1, 0);
    Click(dialog, IDC_ASM_ASSEMBLE);
    lines = Output(dialog);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"No warnings detected", "No errors detected"}));
}

TEST_F(AssemblerTest, TheFileNameFieldTakesAtMost511TypedOrPastedCharactersButABrowsedPathWhole) {
  Start();
  // Three folders deep, so the path is longer than the field takes.
  const std::string deep =
      std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(150, 'c') + "/deep.asm";
  WriteFile(deep, CLEAN_SOURCE);
  ASSERT_GT(Path(deep).size(), 511u);
  Script({Path(deep)});
  std::vector<std::string> lines;
  Assembler([&](HWND dialog) {
    HWND field = GetDlgItem(dialog, IDC_ASM_FILE_NAME);
    for (int i = 0; i < 600; ++i) SendMessage(field, WM_CHAR, 'x', 0);
    EXPECT_EQ(GetWindowTextLength(field), 511);
    SetWindowText(field, "");
    QApplication::clipboard()->setText(QString(600, QLatin1Char('y')));
    SendMessage(field, WM_PASTE, 0, 0);
    EXPECT_EQ(GetWindowTextLength(field), 511);

    Click(dialog, IDC_ASM_BROWSE);
    EXPECT_EQ(GetWindowTextLength(field), static_cast<int>(Path(deep).size()));
    Click(dialog, IDC_ASM_ASSEMBLE);
    lines = Output(dialog);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"No warnings detected", "No errors detected"}));
}

// Typed into the dialog's own loop, as its keys reach the field.
void TypeIntoField(HWND dialog, int id, const QString& text) {
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  user_input::TypeInto(Win32WidgetOf(field), text);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
}

// A source in a folder and under a name beyond ASCII, its path typed into
// the dialog: the program and listing land beside it under names the disk
// spells as it spells the source's, and Load Program takes the program. A
// name the program cannot hold is refused, and no file made under another.
TEST_F(AssemblerTest, NamesBeyondAsciiAssembleBesideTheirSourceAndLoad) {
  namespace fs = std::filesystem;
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) {
    WriteFile(OnDisk(name, ".asm"), CLEAN_SOURCE);
    if (!name.program) WriteFile(OnDisk(name, ".h68"), "S9030000FC\n");
  }
  Start();
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) {
    SCOPED_TRACE(name.disk);
    MemPokeWord(0x1000, 0);
    if (!name.program) {
      // The field cannot be typed into with what the code page lacks; a
      // paste shows the program's '?' and names no file of the disk's.
      Assembler([&](HWND dialog) {
        QApplication::clipboard()->setText(QString::fromUtf8(Path(OnDisk(name, ".asm"))));
        SendDlgItemMessage(dialog, IDC_ASM_FILE_NAME, WM_PASTE, 0, 0);
        Click(dialog, IDC_ASM_ASSEMBLE);
        ASSERT_EQ(Output(dialog).size(), 1u);
        EXPECT_NE(Output(dialog)[0].find("could not be opened"), std::string::npos);
      });
      Script({Path(OnDisk(name, ".h68"))});
      Win32ClearModalLog();
      Command(CMD_LOAD_PROGRAM);
      ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Open"});
      EXPECT_NE(Win32ModalLog().back().text.find(CODE_PAGE_REFUSAL), std::string::npos);
      continue;
    }
    const std::string typed = Path(InProgram(name, ".asm"));
    std::vector<std::string> lines;
    Assembler([&](HWND dialog) {
      TypeIntoField(dialog, IDC_ASM_FILE_NAME, QString::fromLatin1(typed.c_str()));
      char field[512] = "";
      GetDlgItemText(dialog, IDC_ASM_FILE_NAME, field, sizeof field);
      EXPECT_EQ(std::string(field), typed);
      Click(dialog, IDC_ASM_LISTING);
      Click(dialog, IDC_ASM_LOAD);
      Click(dialog, IDC_ASM_ASSEMBLE);
      lines = Output(dialog);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"No warnings detected", "No errors detected"}));
    EXPECT_EQ(MemPeekWord(0x1000), MOVEQ_5_D0) << "loaded after the assembly";
    EXPECT_TRUE(fs::is_regular_file(scratch_ / OnDisk(name, ".h68")));
    EXPECT_TRUE(fs::is_regular_file(scratch_ / OnDisk(name, ".lst")));

    MemPokeWord(0x1000, 0);
    Script({Path(OnDisk(name, ".h68"))});
    Win32ClearModalLog();
    Command(CMD_LOAD_PROGRAM);
    EXPECT_TRUE(BoxCaptions().empty());
    EXPECT_EQ(MemPeekWord(0x1000), MOVEQ_5_D0) << "loaded by Load Program";
  }
  std::set<std::string> expected;
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII)
    for (const char* tail : {".asm", ".h68", ".lst"})
      if (name.program || std::string(tail) != ".lst") expected.insert(name.disk + std::string(tail));
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(scratch_ / FOLDER_ON_DISK)) found.insert(entry.path().filename());
  EXPECT_EQ(found, expected) << "every name as the disk spells it, and no other";
}

TEST_F(AssemblerTest, FromANewSourceToTheSumInTheToolWindows) {
  Start();
  Key(Qt::Key_N, Qt::ControlModifier);
  Type(
      "\tORG\t0\n\tDC.L\t$8000,start\n"
      "\tORG\t$1000\nstart\tLEA\ttable,A0\n\tMOVEQ\t#4,D1\n\tCLR.L\tD0\n"
      "loop\tADD.W\t(A0)+,D0\n\tSUBQ.W\t#1,D1\n\tBNE\tloop\n\tMOVE.W\tD0,sum\n"
      "done\tSTOP\t#$2700\n"
      "\tORG\t$2000\ntable\tDC.W\t3,5,7,11\nsum\tDS.W\t1\n\tEND\tstart\n");
  Script({Path("sum.asm")});
  Command(CMD_SAVE_SOURCE_AS);
  ASSERT_TRUE(std::filesystem::exists(scratch_ / "sum.asm"));

  Script({Path("sum.asm")});
  Assembler([&](HWND dialog) {
    Click(dialog, IDC_ASM_BROWSE);
    Click(dialog, IDC_ASM_LOAD);
    Click(dialog, IDC_ASM_RESET);
    Click(dialog, IDC_ASM_ASSEMBLE);
    EXPECT_EQ(Output(dialog), (std::vector<std::string>{"No warnings detected", "No errors detected"}));
  });
  ASSERT_EQ(CpuGetRegister(REG_PC), 0x1000u);

  // The breakpoint goes on the STOP: shown first in the disassembly window
  // through its from field, then a click in its gutter.
  uint32_t done = 0x1000;
  while (MemPeekWord(done) != STOP && done < 0x1100) done += 2;
  Key(Qt::Key_D, Qt::ControlModifier);
  ASSERT_TRUE(IsDisassemblyWindowOpen());
  char from[16];
  std::snprintf(from, sizeof from, "%08X", done);
  SetWindowText(GetDisassemblyFromEdit(), from);
  CommitDisasmFromEdit(GetDisassemblyFromEdit());
  Win32GrabClient(GetDisassemblyViewer());  // drawn, as the click needs
  SendMessage(GetDisassemblyViewer(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, LINE_HEIGHT / 2));
  ASSERT_EQ(BpCount(), 1);
  EXPECT_EQ(BpGetNth(0)->address, done);

  Key(Qt::Key_R, Qt::ControlModifier);
  Key(Qt::Key_F2);
  Turns(1000);
  EXPECT_EQ(StatusText(), "Breakpoint at 0x" + std::string(from));
  EXPECT_EQ(WindowText(GetRegisterEdit(REG_D0)), "0000001A") << "3 + 5 + 7 + 11";
  ShowMemoryAddress(0x2008);
  ASSERT_TRUE(IsMemoryWindowOpen());
  EXPECT_EQ(GetMemoryCursor(), 0x2008u);
  EXPECT_EQ(MemPeekWord(GetMemoryCursor()), 26u);
  Win32GrabClient(GetMemoryWindow()).save(QString::fromStdString(TestPicturePath("road_memory_window.png")));
}

TEST_F(AssemblerTest, PictureOfTheDialogAfterARunWithMessages) {
  Start();
  WriteFile("faulty.asm",
            "\tORG\t$1000\nstart\tMOVEQ\t#300,D0\n\tBRA\tnowhere\n\tMOVE.L\t#'TOOLONG',D1\n\tEND\tstart\n");
  Command(CMD_NEW_SOURCE);
  Assembler([&](HWND dialog) {
    SetDlgItemText(dialog, IDC_ASM_FILE_NAME, Path("faulty.asm").c_str());
    Click(dialog, IDC_ASM_LOAD);
    Click(dialog, IDC_ASM_ASSEMBLE);
    EXPECT_EQ(Output(dialog).size(), 5u);
    EXPECT_TRUE(Win32GrabClient(dialog).save(QString::fromStdString(TestPicturePath("assembler_dialog.png"))));
  });
}

// TAVRIN speaks English: a reason the system gives in the user's language
// is said in English in every box and in the output.
TEST_F(AssemblerTest, EveryReasonIsSaidInEnglishWhateverTheLocale) {
  const SpanishSystemTexts spanish;
  if (!spanish.Available()) GTEST_SKIP() << SpanishSystemTexts::MISSING;
  Start();
  WriteFile("kept.asm", "OLD\r\n");
  std::filesystem::permissions(scratch_ / "kept.asm", std::filesystem::perms(0444));
  Command(CMD_NEW_SOURCE);
  Type("NEW");
  Script({Path("kept.asm")}, {IDYES, IDOK});
  Win32ClearModalLog();
  Command(CMD_SAVE_SOURCE_AS);
  ASSERT_FALSE(Win32ModalLog().empty());
  EXPECT_EQ(Win32ModalLog().back().text, "\"" + Path("kept.asm") + "\" could not be saved: Permission denied.");

  EXPECT_EQ(AssembleFile(Path("missing.asm"), {}),
            std::vector<std::string>{"The source file \"" + Path("missing.asm") +
                                     "\" could not be opened: No such file or directory."});
  WriteFile("listed.asm", CLEAN_SOURCE);
  std::filesystem::create_directory(scratch_ / "listed.lst");
  Win32ClearModalLog();
  AssembleFile(Path("listed.asm"), {IDC_ASM_LISTING});
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
  EXPECT_EQ(Win32ModalLog().back().text, "\"" + Path("listed.lst") + "\" could not be written: Is a directory.");
}

// A line wider than the output box, a long source name with the reason it
// could not be opened, is read whole: clicks on the box's bar scroll it
// sideways until the line's end shows.
TEST_F(AssemblerTest, ALineWiderThanTheOutputIsReadWholeByScrollingSideways) {
  Start();
  const std::string path = Path(std::string(40, 'd') + "/" + std::string(40, 'e') + "/missing.asm");
  const std::string said = "The source file \"" + path + "\" could not be opened: No such file or directory.";
  Assembler([&](HWND dialog) {
    SetDlgItemText(dialog, IDC_ASM_FILE_NAME, path.c_str());
    Click(dialog, IDC_ASM_ASSEMBLE);
    ASSERT_EQ(Output(dialog), std::vector<std::string>{said});
    auto* list = qobject_cast<QListWidget*>(Win32WidgetOf(GetDlgItem(dialog, IDC_ASM_OUTPUT)));
    ASSERT_TRUE(list);
    QCoreApplication::processEvents();
    QScrollBar* bar = list->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "no way to scroll sideways";
    const int textWidth = list->fontMetrics().horizontalAdvance(QString::fromStdString(said));
    ASSERT_GT(textWidth, list->viewport()->width()) << "the line fits: nothing to scroll";
    // The bar's groove just left of its right arrow pages right.
    const QPoint pageRight(bar->width() - bar->height() - 4, bar->height() / 2);
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i) user_input::Click(bar, pageRight);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    EXPECT_GE(row.width(), textWidth) << "the row holds the whole line";
    EXPECT_LE(row.right(), list->viewport()->width()) << "the line's end shows";
    Win32GrabClient(dialog).save(QString::fromStdString(TestPicturePath("assembler_long_line_end.png")));
  });
}

// Browse's file dialog, a file clicked in it and Open clicked: the
// Assembler dialog is the active window again, with the focus on Browse,
// as the system hands it back when a dialog over a dialog ends; once
// Close is clicked the frame is, with the editor still its active child
// and the Edit menu there for it.
TEST_F(AssemblerTest, AfterBrowseTheDialogIsActiveAndAfterCloseTheFrameWithItsEditor) {
  WriteFile("small.asm", CLEAN_SOURCE);
  Start();
  Command(CMD_WINDOW_REGISTERS);
  Command(CMD_NEW_SOURCE);
  const HWND editor = GetActiveEditor();
  std::string chosen;
  bool activeAfterBrowse = false;
  bool focusOnBrowse = false;
  onDialog_ = [&](HWND dialog) {
    Win32SetModalResponder(nullptr);
    QWidget* window = Win32WidgetOf(dialog);
    user_input::Activate(window);
    {
      const FileDialogUser user(FileDialogUser::Way::CLICK, QStringLiteral("small.asm"));
      user_input::Click(Win32WidgetOf(GetDlgItem(dialog, IDC_ASM_BROWSE)));
    }
    chosen = WindowText(GetDlgItem(dialog, IDC_ASM_FILE_NAME));
    activeAfterBrowse = QTest::qWaitForWindowActive(window, HANG_GUARD_MS) && GetActiveWindow() == dialog;
    focusOnBrowse = GetFocus() == GetDlgItem(dialog, IDC_ASM_BROWSE);
    user_input::Click(Win32WidgetOf(GetDlgItem(dialog, IDC_ASM_CLOSE)));
  };
  Command(CMD_ASSEMBLE_FILE);
  onDialog_ = nullptr;
  EXPECT_EQ(chosen, Path("small.asm"));
  EXPECT_TRUE(activeAfterBrowse);
  EXPECT_TRUE(focusOnBrowse);
  EXPECT_TRUE(QTest::qWaitForWindowActive(FrameWidget(), HANG_GUARD_MS));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(GetMdiClient(), WM_MDIGETACTIVE, 0, 0)), editor);
  EXPECT_EQ(GetFocus(), GetEditorControl(editor));
  EXPECT_FALSE(PopupGrayed(1)) << "the Edit menu";
}

}  // namespace

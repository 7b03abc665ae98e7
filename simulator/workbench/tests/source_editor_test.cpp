// The source editors inside a running workbench: captions, files on disk,
// the closing question, the Edit menu and its keys, searching, and runs.
#include <QAbstractScrollArea>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <string_view>

#include "test_support/caption_boxes.h"
#include "test_support/file_dialog_user.h"
#include "test_support/test_pictures.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"
#include "platform/win32/commdlg.h"
#include "simulator/workbench/find_dialog.h"
#include "simulator/workbench/registers_window.h"
#include "simulator/workbench/tests/editor_fixture.h"
#include "simulator/workbench/tests/names_beyond_ascii.h"
#include "test_support/hang_guard.h"

namespace {

// ADDQ_1_D0 and BRA_BACK_4 make an endless loop when placed one after the other. The low byte FC
// is a displacement of -4, counted from the word after the branch: with the ADDQ at 0x1000 the
// branch sits at 0x1002, and 0x1004 - 4 leads back to 0x1000. A run of them lasts until something
// stops it.
constexpr uint16_t ADDQ_1_D0 = 0x5280;
constexpr uint16_t BRA_BACK_4 = 0x60FC;

// The control reports the selection as two offsets, which index straight into the editor's text
// because both count a line end as the two characters CR LF. With only a caret, start equals end
// and the result is empty.
std::string Selected(HWND editor) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(GetEditorControl(editor), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return EditorText(editor).substr(start, end - start);
}

// The tests compare whole captions, so the prefix, the padding to two digits and the extension
// must match the program's own exactly: 7 gives Unitled07.asm, 100 gives Unitled100.asm.
std::string Untitled(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Unitled%02d.asm", number);
  return name;
}

// For a caret this is its position, and after a successful search the offset of the match. The
// null second pointer tells the control that the end is not wanted.
DWORD SelectionStart(HWND editor) {
  DWORD start = 0;
  SendMessage(GetEditorControl(editor), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return start;
}

TEST_F(EditorTest, CaptionsFollowNewOpenTypingSaveAndSaveAs) {
  Start();
  WriteFile("lf.asm", "  NOP\n  END\n");
  // The names answer the file dialogs in the order they come up: the open, the first save of the
  // untitled source, then Save As. The plain save at the end must use none, which the emptied
  // modal log proves.
  Script({Path("lf.asm"), Path("prog"), Path("copy.asm")});
  Command(CMD_NEW_SOURCE);
  // The counter lives as long as the process, which may have made editors before.
  const int first = std::atoi(WindowText(GetActiveEditor()).substr(std::strlen("Assembly Editor - Unitled")).c_str());
  // The number was read with atoi, which stops at the dot, so "07.asm" gives 7. Building the
  // caption again from it also checks the padding and the extension that atoi passed over.
  EXPECT_EQ(WindowText(GetActiveEditor()), "Assembly Editor - " + Untitled(first));
  Command(CMD_OPEN_SOURCE);
  HWND opened = GetActiveEditor();
  EXPECT_EQ(WindowText(opened), "Assembly Editor - lf.asm");
  EXPECT_EQ(EditorText(opened), "  NOP\r\n  END\r\n");
  EXPECT_FALSE(IsEditorModified(opened));
  Command(CMD_NEW_SOURCE);
  HWND editor = GetActiveEditor();
  EXPECT_EQ(WindowText(editor), "Assembly Editor - " + Untitled(first + 2)) << "the open consumed a number";
  EXPECT_EQ(GetEditorCount(), 3);
  // Records stand in the order the editors were made, so index 1 is the opened file between the
  // two untitled sources.
  EXPECT_EQ(GetEditorRecord(1)->window, opened);
  EXPECT_TRUE(Grayed(CMD_SAVE_SOURCE));

  Type("\tMOVEQ #1,D0\n");
  EXPECT_EQ(WindowText(editor), "Assembly Editor - " + Untitled(first + 2) + " *");
  EXPECT_FALSE(Grayed(CMD_SAVE_SOURCE));
  Command(CMD_SAVE_SOURCE);
  EXPECT_EQ(WindowText(editor), "Assembly Editor - prog.asm") << "the save dialog's default extension";
  EXPECT_EQ(FileContents("prog.asm"), "\tMOVEQ #1,D0\r\n");
  EXPECT_TRUE(Grayed(CMD_SAVE_SOURCE));

  Type("\tEND\n");
  Command(CMD_SAVE_SOURCE_AS);
  // Save As neither moves the editor to the new name nor clears its change mark. The old file
  // still lacks the last line, so Save must stay available and must go to prog.asm.
  EXPECT_EQ(WindowText(editor), "Assembly Editor - prog.asm *") << "Save As writes a copy";
  EXPECT_EQ(FileContents("copy.asm"), "\tMOVEQ #1,D0\r\n\tEND\r\n");
  EXPECT_EQ(FileContents("prog.asm"), "\tMOVEQ #1,D0\r\n");

  Win32ClearModalLog();
  Command(CMD_SAVE_SOURCE);
  EXPECT_TRUE(Win32ModalLog().empty()) << "a saved editor keeps its file";
  EXPECT_EQ(FileContents("prog.asm"), "\tMOVEQ #1,D0\r\n\tEND\r\n");
  EXPECT_EQ(WindowText(editor), "Assembly Editor - prog.asm");
  // A save must leave no temporary file beside the result, whichever of the three writes above
  // made it.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(EditorTest, EachEditorSavesIntoItsOwnFolderWithCrLfWhateverItRead) {
  Start();
  WriteFile("one/first.asm", "A\r\nB\r\n");
  // This file has a bare LF and no line end after its last line. The save must turn the first into
  // CR LF and must not add one at the end, hence "EC\r\nD" below.
  WriteFile("two/second.asm", "C\nD");
  Script({Path("one/first.asm"), Path("two/second.asm")});
  Command(CMD_OPEN_SOURCE);
  HWND first = GetActiveEditor();
  Command(CMD_OPEN_SOURCE);
  HWND second = GetActiveEditor();
  EXPECT_EQ(EditorText(second), "C\r\nD");
  Type("E");
  Command(CMD_SAVE_SOURCE);
  // The second editor is active after its open, and typing and Save both go to the active one.
  // Activating the first by message, after the second is saved, shows that each editor keeps its
  // own path. The caret is still at the start there, so F lands before A.
  SendMessage(GetMdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  Type("F");
  Command(CMD_SAVE_SOURCE);
  EXPECT_EQ(FileContents("one/first.asm"), "FA\r\nB\r\n");
  EXPECT_EQ(FileContents("two/second.asm"), "EC\r\nD");
}

// Only line ends change: LF and a lone CR are written as CR LF.
TEST_F(EditorTest, EveryByteComesBackAsItWasRead) {
  std::string every;
  std::string lines;
  // The count starts at 1 because a source with a NUL is refused. LF is 10 and CR is 13, with two
  // other bytes between them, so neither forms a pair and each becomes CR LF: 255 bytes read, 257
  // written.
  for (int c = 1; c <= 0xFF; ++c) {
    every += static_cast<char>(c);
    lines += c == '\n' || c == '\r' ? std::string("\r\n") : std::string(1, static_cast<char>(c));
  }
  // Here every line end is already a CR LF pair, so the save has nothing to convert and the file
  // must come back byte for byte.
  const std::string crLf = lines + lines;
  WriteFile("every.asm", every);
  WriteFile("crlf.asm", crLf);
  Start();
  Script({Path("every.asm"), Path("every copy.asm"), Path("crlf.asm")});
  Command(CMD_OPEN_SOURCE);
  // Save As works on an unchanged source, while Save is greyed until something changes. It also
  // leaves every.asm as it was.
  Command(CMD_SAVE_SOURCE_AS);
  EXPECT_TRUE(FileContents("every copy.asm") == lines) << "0xA0 once came back as 0x20";
  Command(CMD_OPEN_SOURCE);
  // Typing a character and deleting it restores the text but leaves the editor marked as changed,
  // which is what makes Save available here.
  Type("x");
  Key(Qt::Key_Backspace);
  Command(CMD_SAVE_SOURCE);
  EXPECT_TRUE(FileContents("crlf.asm") == crLf);
  EXPECT_TRUE(BoxCaptions().empty());
}

TEST_F(EditorTest, ASourceHoldingANulIsNotOpenedAndTheBoxSaysWhy) {
  // The length is passed because a plain C string would end at the NUL. The first line takes 7
  // characters and a CR LF, so the NUL sits at offset 9, the number the box must name. With the 9
  // of the second line and the 6 of the last, the total is 25.
  const std::string source("\tDC.B 1\r\n\0\tDC.B 2\r\n\tEND\r\n", 25);
  WriteFile("nul.asm", source);
  Start();
  Script({Path("nul.asm")});
  Command(CMD_OPEN_SOURCE);
  EXPECT_EQ(GetEditorCount(), 0);
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
  const std::string& text = Win32ModalLog().back().text;
  EXPECT_NE(text.find("\"" + Path("nul.asm") + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("NUL byte (at offset 9)"), std::string::npos) << text;
  // The refusal must not touch the file. The comparison is on whole strings, length included, so a
  // copy cut off at the NUL would fail.
  EXPECT_TRUE(FileContents("nul.asm") == source);
}

TEST_F(EditorTest, ALongTextIsSavedWhole) {
  Start();
  std::string lines;
  while (lines.size() + 6 <= static_cast<size_t>(EDITOR_TEXT_LIMIT)) lines += "\tNOP\r\n";
  // Whole lines of 6 characters seldom fill the limit exactly, so semicolons make up the rest:
  // with 1048576 characters, 174762 lines take 1048572 and 4 are left. The text then sits exactly
  // on the limit, the largest that opens.
  lines.resize(EDITOR_TEXT_LIMIT, ';');
  WriteFile("long.asm", lines);
  Script({Path("long.asm")});
  Command(CMD_OPEN_SOURCE);
  // Beyond the limit nothing can be typed, but something can be deleted.
  Key(Qt::Key_Delete);
  Command(CMD_SAVE_SOURCE);
  // The caret stands at the start after the open, so Delete removed the first tab. The file must
  // hold everything from the second character on, with no tail lost at the limit.
  const std::string saved = FileContents("long.asm");
  EXPECT_EQ(saved.size(), lines.size() - 1);
  EXPECT_TRUE(saved == lines.substr(1));
}

// A file larger than an editor holds is refused before it is read, and an
// editor with changes stays as it was.
TEST_F(EditorTest, AFileLargerThanAnEditorHoldsIsRefused) {
  // One character past the limit, the smallest file that must be refused. The other file is far
  // beyond it, and being sparse it needs little room on the disk.
  WriteFile("over.asm", std::string(EDITOR_TEXT_LIMIT, ';') + "\n");
  ASSERT_TRUE(sparse_file::Make(Path("huge.asm"), sparse_file::TWO_GIGABYTES, "\tNOP\n"));
  Start();
  // The changed editor is there to be disturbed: after each refusal it must still be the only one,
  // active, with its text and its change mark intact.
  Command(CMD_NEW_SOURCE);
  HWND editor = GetActiveEditor();
  Type("\tNOP\n");
  for (const char* name : {"over.asm", "huge.asm"}) {
    SCOPED_TRACE(name);
    Script({Path(name)});
    Win32ClearModalLog();
    Command(CMD_OPEN_SOURCE);
    ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
    EXPECT_EQ(Win32ModalLog().back().text,
              "\"" + Path(name) + "\" was not opened: it is larger than the 1048576 characters an editor can hold.");
    EXPECT_EQ(GetEditorCount(), 1);
    EXPECT_EQ(GetActiveEditor(), editor);
    EXPECT_EQ(EditorText(editor), "\tNOP\r\n");
    EXPECT_TRUE(IsEditorModified(editor));
  }
}

// The editor holds every line end as CR LF, and that is what its bound
// counts: a file opens only when it fits so, and then takes what is typed
// up to the bound, saves, and opens again. What is saved is the same CR LF
// text whatever the line ends read, so it is opened again once.
TEST_F(EditorTest, AFileOpensOnlyWhenItFitsWithItsLineEndsAsTheEditorHoldsThem) {
  const struct {
    const char* ends;
    const char* end;
  } kinds[] = {{"LF", "\n"}, {"CR", "\r"}, {"CR LF", "\r\n"}};
  // One character short of the bound in the editor: NOP lines, then ';'s.
  constexpr std::string_view NOP_LINE = "\tNOP";
  // The bound counts line ends as held, so the line length is 4 + 2 = 6 whatever the file uses.
  // LINES is then 1048575 / 6 = 174762, which covers 1048572 characters, and source() adds 3
  // semicolons to reach 1048575.
  constexpr size_t HELD_LINE = NOP_LINE.size() + 2;
  constexpr size_t LINES = (EDITOR_TEXT_LIMIT - 1) / HELD_LINE;
  const auto source = [&](std::string_view end) {
    std::string text;
    text.reserve(EDITOR_TEXT_LIMIT + 2);
    for (size_t i = 0; i < LINES; ++i) text.append(NOP_LINE).append(end);
    return text.append(EDITOR_TEXT_LIMIT - 1 - LINES * HELD_LINE, ';');
  };
  // Whatever line ends a pass writes to disk, the editor must hold this same text, one character
  // short of the bound.
  const std::string held = source("\r\n");
  Start();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.ends);
    const std::string onDisk = source(k.end);
    WriteFile("edge.asm", onDisk);
    // With LF ends this file has only 174762 * 5 + 3 + 1 = 873814 bytes, well under the bound, yet
    // it would take 1048577 characters in the editor. A check of the size on disk alone would let
    // it in.
    WriteFile("over.asm", onDisk + k.end);  // a line end more: one past in the editor
    Win32ClearModalLog();
    Script({Path("over.asm"), Path("edge.asm")});
    Command(CMD_OPEN_SOURCE);
    ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
    EXPECT_EQ(Win32ModalLog().back().text, "\"" + Path("over.asm") +
                                               "\" was not opened: it is larger than the 1048576 characters an editor "
                                               "can hold.");
    EXPECT_EQ(GetEditorCount(), 0);

    Command(CMD_OPEN_SOURCE);
    HWND editor = GetActiveEditor();
    ASSERT_TRUE(editor);
    // The caret goes to the start so that what is typed comes before the known text and the result
    // can be compared as "x" + held.
    SendMessage(GetEditorControl(editor), EM_SETSEL, 0, 0);
    Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(IsEditorModified(editor)) << "a line end needs two";
    // One place is left: x takes it and y is dropped. The refused Return before must not have used
    // it up, or x would not fit either.
    Type("x");
    Type("y");
    EXPECT_EQ(EditorText(editor), "x" + held) << "the one left, then nothing";
    Command(CMD_SAVE_SOURCE);
    EXPECT_EQ(FileContents("edge.asm").size(), static_cast<size_t>(EDITOR_TEXT_LIMIT));
    Script({}, {IDNO});
    // The close matters to the loop: each pass expects no editor to be open after its refused
    // file.
    Command(CMD_CLOSE_SOURCE);
  }

  Win32ClearModalLog();
  Script({Path("edge.asm")});
  Command(CMD_OPEN_SOURCE);
  EXPECT_TRUE(BoxCaptions().empty()) << "what was saved opens again";
  ASSERT_EQ(GetEditorCount(), 1);
  EXPECT_EQ(EditorText(GetActiveEditor()), "x" + held);
}

// Sources in folders and under names beyond ASCII, opened and saved through
// the real file dialogs, typed and clicked: the program holds the names in
// its code page, the disk keeps them in UTF-8, the captions show them whole.
TEST_F(EditorTest, NamesBeyondAsciiOpenAndSaveThroughTheRealDialogs) {
  namespace fs = std::filesystem;
  const std::string text = "\tNOP\r\n\tEND\r\n";
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) WriteFile(OnDisk(name, ".asm"), text);
  Start();
  // Without a responder the dialogs really appear, and a FileDialogUser has to work them. The
  // names then pass through the dialog's own conversion instead of being handed over by a script.
  Win32SetModalResponder(nullptr);
  fs::current_path(scratch_ / FOLDER_ON_DISK);
  for (const auto way : {FileDialogUser::Way::TYPE, FileDialogUser::Way::CLICK}) {
    for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) {
      SCOPED_TRACE(std::string(way == FileDialogUser::Way::TYPE ? "typed " : "clicked ") + name.disk);
      Win32ClearModalLog();
      {
        // The user must exist before the command is sent, because the command returns only when
        // the dialog has closed. The braces end this user before the next dialog comes up.
        const FileDialogUser user(way, QString::fromUtf8(name.disk) + ".asm");
        Command(CMD_OPEN_SOURCE);
      }
      // A null program name marks a name the code page cannot spell. The dialog's refusal leaves
      // no editor behind, so the pass skips the checks and the close below.
      if (!name.program) {
        EXPECT_EQ(GetEditorCount(), 0);
        ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Open"});
        EXPECT_NE(Win32ModalLog().back().text.find(CODE_PAGE_REFUSAL), std::string::npos);
        continue;
      }
      HWND editor = GetActiveEditor();
      ASSERT_TRUE(editor);
      EXPECT_TRUE(BoxCaptions().empty());
      EXPECT_EQ(EditorText(editor), text);
      // The record and the Win32 caption are compared with the code page spelling, the Qt title
      // with the UTF-8 one. A conversion missed on either side shows up as a difference between
      // them.
      EXPECT_EQ(GetEditorRecord(0)->path, Path(InProgram(name, ".asm")));
      EXPECT_EQ(WindowText(editor), "Assembly Editor - " + std::string(name.program) + ".asm");
      EXPECT_EQ(Win32WidgetOf(editor)->windowTitle(), QString::fromUtf8("Assembly Editor - ") +
                                                          QString::fromUtf8(name.disk) + QStringLiteral(".asm"));
      // Saving happens in the typed pass only. By the clicked pass the copies exist, and saving
      // again would bring up the overwrite question, which nobody here answers.
      if (way == FileDialogUser::Way::TYPE) {
        const FileDialogUser user(way, QString::fromUtf8(name.disk) + "2.asm");
        Command(CMD_SAVE_SOURCE_AS);
        EXPECT_TRUE(BoxCaptions().empty());
        EXPECT_EQ(FileContents(OnDisk(name, "2.asm")), text);
      }
      Command(CMD_CLOSE_SOURCE);
    }
  }
  // A name beyond the code page is no name to save under either.
  Command(CMD_NEW_SOURCE);
  Type("\tEND\n");
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) {
    if (name.program) continue;
    SCOPED_TRACE(name.disk);
    Win32ClearModalLog();
    // A single editor serves for all the refused names, since a refused save leaves it open with
    // its text. Each name needs its own user, which lasts until the end of the pass.
    const FileDialogUser user(FileDialogUser::Way::TYPE, QString::fromUtf8(name.disk) + "2.asm");
    Command(CMD_SAVE_SOURCE_AS);
    ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"Save As"});
    EXPECT_NE(Win32ModalLog().back().text.find(CODE_PAGE_REFUSAL), std::string::npos);
  }
  // A directory lists its entries in no fixed order, so sets are compared. A refused name is
  // expected only with the .asm file written at the start, so a copy saved under a mangled name,
  // or a temporary file left over, would make the sets differ.
  std::set<std::string> expected;
  for (const NameBeyondAscii& name : NAMES_BEYOND_ASCII) {
    expected.insert(name.disk + std::string(".asm"));
    if (name.program) expected.insert(name.disk + std::string("2.asm"));
  }
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(scratch_ / FOLDER_ON_DISK)) found.insert(entry.path().filename());
  EXPECT_EQ(found, expected) << "every name as the disk spells it, and no other";
}

// Memory running out in the middle of a command ends that command only: the
// box says what failed, the program goes on, the editor keeps its changes.
TEST_F(EditorTest, AnExceptionInACommandLeavesTheProgramAndItsEditorsGoingOn) {
  Start();
  Command(CMD_NEW_SOURCE);
  HWND editor = GetActiveEditor();
  Type("\tNOP\n");
  // Only the file dialog throws. The box that reports the failure goes through this same responder
  // and has to get past it.
  Win32SetModalResponder([](ModalRecord& r) {
    if (r.kind == ModalKind::OPEN_FILE) throw std::bad_alloc();
  });
  Win32ClearModalLog();
  // The key is used and not the menu command, so the exception has to be caught on the way a
  // keystroke takes through the program.
  Ctrl('O');
  ASSERT_EQ(BoxCaptions(), std::vector<std::string>{QCoreApplication::applicationName().toStdString()});
  EXPECT_EQ(Win32ModalLog().back().text, "The action could not be completed.\n\nThere is not enough memory.");
  EXPECT_FALSE(ended_);
  EXPECT_EQ(GetEditorCount(), 1);
  EXPECT_EQ(EditorText(editor), "\tNOP\r\n");
  EXPECT_EQ(WindowText(editor), "Assembly Editor - " + GetEditorRecord(0)->title + " *");

  // The editor must still be usable after the failure: new text goes after the old, and the first
  // save of this untitled source asks for a name as usual.
  Script({Path("kept.asm")});
  Type("\tEND\n");
  Ctrl('S');
  EXPECT_EQ(FileContents("kept.asm"), "\tNOP\r\n\tEND\r\n");
}

// A save goes through a link, even to a file not made yet, and keeps the
// file's permissions; what may not be replaced is left as it is, and the
// message says why.
TEST_F(EditorTest, SavesGoThroughLinksAndSayWhyAFileIsLeftAlone) {
  namespace fs = std::filesystem;
  Start();
  WriteFile("kept.asm", "OLD\r\n");
  fs::permissions(scratch_ / "kept.asm", fs::perms(0444));
  WriteFile("shared.asm", "OLD\r\n");
  fs::permissions(scratch_ / "shared.asm", fs::perms(0640));
  special_files::MakeFifo(Path("pipe"));
  // The targets are relative, so they are resolved from the folder the link is in. piped.asm leads
  // to a FIFO, while linked.asm leads to a file that does not exist yet in a folder that does.
  fs::create_symlink("pipe", scratch_ / "piped.asm");
  fs::create_directories(scratch_ / "made");
  fs::create_symlink("made/new.asm", scratch_ / "linked.asm");
  Command(CMD_NEW_SOURCE);
  Type("NEW");

  const struct {
    const char* name;
    const char* reason;
  } refused[] = {{"kept.asm", "Permission denied"}, {"piped.asm", "Not a regular file"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    Script({Path(c.name)}, {IDYES, IDOK});  // replace it, then the failure
    Win32ClearModalLog();
    Command(CMD_SAVE_SOURCE_AS);
    ASSERT_FALSE(Win32ModalLog().empty());
    EXPECT_EQ(Win32ModalLog().back().text, "\"" + Path(c.name) + "\" could not be saved: " + c.reason + ".");
  }
  EXPECT_EQ(FileContents("kept.asm"), "OLD\r\n");
  // The check follows the link, so it fails both if the pipe was replaced and if the link itself
  // was overwritten by a regular file.
  EXPECT_TRUE(fs::is_fifo(scratch_ / "piped.asm"));
  Script({Path("piped.asm")});
  Command(CMD_OPEN_SOURCE);
  EXPECT_EQ(GetEditorCount(), 1) << "a FIFO would block the open";

  // There are two names but one answer: shared.asm exists and brings the overwrite question, while
  // linked.asm leads to nothing yet and is saved unasked. Save As does not name the source, so the
  // plain save after it still opens a dialog and takes the second name.
  Script({Path("shared.asm"), Path("linked.asm")}, {IDYES});
  Command(CMD_SAVE_SOURCE_AS);
  EXPECT_EQ(FileContents("shared.asm"), "NEW");
  EXPECT_EQ(fs::status(scratch_ / "shared.asm").permissions(), fs::perms(0640));
  Command(CMD_SAVE_SOURCE);
  // The link must survive with the text behind it. A save that put a new file in the link's place
  // would leave the right text under linked.asm but no made/new.asm.
  EXPECT_TRUE(fs::is_symlink(scratch_ / "linked.asm"));
  EXPECT_EQ(FileContents("made/new.asm"), "NEW");
  EXPECT_EQ(WindowText(GetActiveEditor()), "Assembly Editor - linked.asm");
}

TEST_F(EditorTest, ClosingAModifiedEditorAsksFirst) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    std::vector<std::string> files;
    bool closes;
    const char* saved;  // the file that then holds the text
  };
  const Case cases[] = {
      {"No discards", {IDNO}, {}, true, nullptr},
      {"Cancel keeps it", {IDCANCEL}, {}, false, nullptr},
      {"Yes saves first", {IDYES}, {"kept.asm"}, true, "kept.asm"},
      {"Yes, then a cancelled save dialog", {IDYES}, {""}, false, nullptr},
      // The name is a folder: the overwrite question is answered, the write fails.
      {"Yes, then a failing save", {IDYES, IDYES, IDOK}, {"taken.asm"}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of this name makes the write fail whatever the permissions are. It is made again on
    // each pass, which does nothing if it is already there.
    std::filesystem::create_directories(scratch_ / "taken.asm");
    std::vector<std::string> files;
    for (const std::string& f : c.files) files.push_back(f.empty() ? f : Path(f));
    Start();
    Command(CMD_NEW_SOURCE);
    HWND editor = GetActiveEditor();
    Type("\tNOP\n");
    Script(files, c.answers);
    Win32ClearModalLog();
    // The title is copied before the close because the record goes away with the editor, and the
    // question is checked afterwards.
    const std::string title = GetEditorRecord(0)->title;
    Key(Qt::Key_W, Qt::ControlModifier);
    // at() throws if no question came, so the pass fails clearly instead of reading past the end
    // of an empty log.
    const ModalRecord& question = Win32ModalLog().at(0);
    EXPECT_EQ(question.caption, "TAVRIN");
    EXPECT_EQ(question.text, "\"" + title + "\" has changed. Do you wish to save changes?");
    EXPECT_EQ(question.flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(IsWindow(editor) == 0, c.closes);
    EXPECT_EQ(GetEditorCount(), c.closes ? 0 : 1);
    if (!c.closes) {
      EXPECT_EQ(WindowText(editor), "Assembly Editor - " + title + " *");
    }
    if (c.saved) {
      EXPECT_EQ(FileContents(c.saved), "\tNOP\r\n");
    }
    // Three answers single out the failing save: yes to saving, yes to overwriting, OK to the
    // failure. A new case with three answers would have to end in a failed save too.
    if (c.answers.size() == 3) {
      EXPECT_EQ(Win32ModalLog().back().caption, "TAVRIN");
      EXPECT_NE(Win32ModalLog().back().text.find("could not be saved"), std::string::npos);
    }
    Finish();
    // A kept.asm left behind would bring an extra overwrite question to a later case that saves
    // under that name, and its answers would no longer line up.
    std::filesystem::remove_all(scratch_ / "kept.asm");
  }
}

// A changed editor beside the registers window, and its close box clicked
// as a user clicks it: Qt's own question is answered by a click on one of
// its buttons, so that Qt moves the activation as it does for a user.
class EditorCloseBoxTest : public EditorTest {
 protected:
  // The registers window opens first, so the editor ends up active and in front of it. The
  // responder is taken away last, after which the closing question is a real Qt box that only a
  // click can answer.
  void StartWithAChangedEditor() {
    Start();
    Command(CMD_WINDOW_REGISTERS);
    Command(CMD_NEW_SOURCE);
    editor_ = GetActiveEditor();
    Type("\tNOP\n");
    Win32SetModalResponder(nullptr);
    sub_ = qobject_cast<QMdiSubWindow*>(Win32WidgetOf(editor_));
    ASSERT_TRUE(sub_);
  }

  static HWND ActiveChild() { return reinterpret_cast<HWND>(SendMessage(GetMdiClient(), WM_MDIGETACTIVE, 0, 0)); }

  // Whether the question came; the window active and the one in front when
  // it came are kept.
  bool CloseBoxAnswered(QMessageBox::StandardButton button) {
    // A test may call this more than once, so what the last question left is cleared. A stale
    // value could otherwise pass for a fresh one.
    activeWhenAsked_ = nullptr;
    inFrontWhenAsked_ = nullptr;
    // The question runs its own event loop inside the click below, so code after the click cannot
    // answer it. The timer fires in that inner loop and looks every 5 ms until the box is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // Stopping before the click keeps a later tick from answering twice. It also carries the
      // result: a timer still active at the end means that no question came.
      answer.stop();
      activeWhenAsked_ = ActiveChild();
      // Stacking order runs from the bottom to the top, so the last entry is the window in front.
      inFrontWhenAsked_ = sub_->mdiArea()->subWindowList(QMdiArea::StackingOrder).back();
      QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    answer.start(5);
    ClickCaption(sub_, QStyle::SC_TitleBarCloseButton);
    Turns(16);
    return !answer.isActive();
  }

  HWND editor_ = nullptr;
  QMdiSubWindow* sub_ = nullptr;
  HWND activeWhenAsked_ = nullptr;
  QMdiSubWindow* inFrontWhenAsked_ = nullptr;
};

// The close box asks with the editor still the active window, in front of
// the others; after Cancel it stays so, with the focus in its text and the
// Edit menu there for it; after No the next window takes its place.
TEST_F(EditorCloseBoxTest, TheCloseBoxAsksWithTheEditorInFrontAndCancelLeavesItActive) {
  StartWithAChangedEditor();
  ASSERT_TRUE(CloseBoxAnswered(QMessageBox::Cancel)) << "no question";
  EXPECT_EQ(activeWhenAsked_, editor_);
  EXPECT_EQ(inFrontWhenAsked_, sub_);
  // Activation returns to the frame some time after the box closes, so the test waits for it
  // before it looks at the focus.
  EXPECT_TRUE(QTest::qWaitForWindowActive(FrameWidget(), HANG_GUARD_MS));
  EXPECT_EQ(ActiveChild(), editor_);
  EXPECT_EQ(sub_->mdiArea()->activeSubWindow(), sub_);
  EXPECT_EQ(GetFocus(), GetEditorControl(editor_));
  EXPECT_FALSE(PopupGrayed(1)) << "the Edit menu";

  // The second click starts from what Cancel left behind, which also shows that a cancelled close
  // can be tried again. After No the editor is gone, so only its handle value is compared from
  // here on.
  ASSERT_TRUE(CloseBoxAnswered(QMessageBox::No)) << "no question";
  EXPECT_EQ(activeWhenAsked_, editor_);
  EXPECT_EQ(GetEditorCount(), 0);
  EXPECT_EQ(ActiveChild(), GetRegistersWindow());
}

// The editor minimised to its icon, with the registers window in front: a
// click on the icon's caption makes the editor the active window, and its
// close box asks; after Cancel the editor is still the active window and
// the keys are its own, not the registers window's.
TEST_F(EditorCloseBoxTest, AnIconsCloseBoxAsksAndCancelLeavesItActiveWithTheKeys) {
  StartWithAChangedEditor();
  auto* registers = qobject_cast<QMdiSubWindow*>(Win32WidgetOf(GetRegistersWindow()));
  ASSERT_TRUE(registers);
  // Room below the registers window for the icon.
  FrameWidget()->resize(1200, 880);
  Turns(16);
  // The order sets up the case: the editor becomes an icon, the registers window takes the
  // activation, and a click on the icon's caption wins it back. The turns between let Qt finish
  // each change before the next click.
  ClickCaption(sub_, QStyle::SC_TitleBarMinButton);
  Turns(16);
  ASSERT_TRUE(IsIconic(editor_));
  ClickCaption(registers, QStyle::SC_TitleBarLabel);
  Turns(16);
  ASSERT_EQ(ActiveChild(), GetRegistersWindow());
  ClickCaption(sub_, QStyle::SC_TitleBarLabel);
  Turns(16);
  ASSERT_EQ(ActiveChild(), editor_);

  ASSERT_TRUE(CloseBoxAnswered(QMessageBox::Cancel)) << "no question";
  EXPECT_TRUE(QTest::qWaitForWindowActive(FrameWidget(), HANG_GUARD_MS));
  Turns(16);
  EXPECT_EQ(activeWhenAsked_, editor_);
  EXPECT_TRUE(IsIconic(editor_));
  EXPECT_EQ(ActiveChild(), editor_);
  EXPECT_EQ(sub_->mdiArea()->activeSubWindow(), sub_);
  // An icon shows no text area, so the focus may rest on the editor's window itself as well as on
  // something inside it.
  EXPECT_TRUE(GetFocus() == editor_ || IsChild(editor_, GetFocus())) << "the focus is the editor's";
  EXPECT_FALSE(PopupGrayed(1)) << "the Edit menu";

  // Keys where Qt sends them write no register.
  uint32_t before[REG_USP + 1];
  // The registers are read before the keys and again after them. Had the focus gone to the
  // registers window, the 7 and the Return could have entered a value there.
  for (int i = 0; i <= REG_USP; ++i) before[i] = CpuGetRegister(i);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
  } keys[] = {{Qt::Key_A, Qt::ControlModifier, "\x01"}, {Qt::Key_7, {}, "7"}, {Qt::Key_Return, {}, "\r"}};
  for (const auto& k : keys) {
    // The focus is looked up again for each key, since the key before it may have moved it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    SendKey(focus, k.key, k.mods, QString::fromLatin1(k.text));
    Turns(16);
  }
  for (int i = 0; i <= REG_USP; ++i) EXPECT_EQ(CpuGetRegister(i), before[i]) << "register " << i;
}

TEST_F(EditorTest, ClosingTheFrameAsksEveryEditorAndAnEditorThatStaysKeepsIt) {
  Start();
  std::filesystem::create_directories(scratch_ / "taken.asm");
  Command(CMD_NEW_SOURCE);
  Type("A");
  Command(CMD_NEW_SOURCE);
  Type("B");
  Command(CMD_WINDOW_REGISTERS);
  // The answers are for the first editor alone: yes to saving, yes to replacing, OK to the
  // failure. The close must stop there, so the second editor is never asked and none is left for
  // it.
  Script({Path("taken.asm")}, {IDYES, IDYES, IDOK});
  SendMessage(GetFrameWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(GetFrameWindow())) << "the first editor's save failed";
  EXPECT_EQ(GetEditorCount(), 2);
  EXPECT_FALSE(IsRegistersWindowOpen()) << "the tool windows close first";

  Script({}, {IDNO, IDNO});
  Win32ClearModalLog();
  SendMessage(GetFrameWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(BoxCaptions(), (std::vector<std::string>{"TAVRIN", "TAVRIN"}));
  EXPECT_FALSE(IsWindow(GetFrameWindow()));
}

// Exit asks as the close box does, but leaves the tool windows open for the
// next start.
TEST_F(EditorTest, ExitAsksAboutEveryChangedSourceAndCancelKeepsTheProgramRunning) {
  struct Case {
    const char* name;
    int answer;
    bool ends;
    const char* onDisk;
  };
  const Case cases[] = {
      {"Yes saves, then ends", IDYES, true, "\tNOP\r\n\tEND\r\n"},
      {"No ends without saving", IDNO, true, "\tEND\n"},
      {"Cancel keeps it all", IDCANCEL, false, "\tEND\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("prog.asm", "\tEND\n");
    // An earlier case that ended the program saved the registers window as open. Without the file,
    // each case starts from the same windows and opens it by its own command.
    std::filesystem::remove(scratch_ / CONFIG_FILE_NAME);
    Start();
    Command(CMD_WINDOW_REGISTERS);
    Script({Path("prog.asm")}, {c.answer});
    Command(CMD_OPEN_SOURCE);
    HWND changed = GetActiveEditor();
    Type("\tNOP\n");
    // A new source on top makes the unchanged editor the active one. Exit must still find the
    // changed one behind it, and must ask nothing about this one.
    Command(CMD_NEW_SOURCE);
    HWND untouched = GetActiveEditor();
    Win32ClearModalLog();
    Command(CMD_EXIT);
    ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"}) << "one question, for the changed source only";
    EXPECT_EQ(Win32ModalLog()[0].text, "\"prog.asm\" has changed. Do you wish to save changes?");
    EXPECT_EQ(Win32ModalLog()[0].flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // Typing at the start puts NOP before END. The line end also tells the cases apart: only a
    // save rewrites the bare LF as CR LF.
    EXPECT_EQ(FileContents("prog.asm"), c.onDisk);
    if (c.ends) {
      EXPECT_FALSE(IsWindow(GetFrameWindow()));
      EXPECT_EQ(Finish(), 0);
      EXPECT_EQ(ReadConfig().values[CFG_REGISTERS_OPEN], 1);
    } else {
      EXPECT_TRUE(IsWindow(GetFrameWindow()));
      // The message is only looked for and stays in the queue. A quit already posted would end the
      // program later in spite of the cancel, even though the frame is still there.
      MSG m{};
      EXPECT_FALSE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit on its way";
      EXPECT_EQ(GetEditorCount(), 2);
      EXPECT_TRUE(IsWindow(untouched));
      EXPECT_EQ(WindowText(changed), "Assembly Editor - prog.asm *");
      EXPECT_TRUE(IsRegistersWindowOpen());
      Finish();
    }
  }
}

// Every way of ending the program asks the same question; Cancel keeps it.
TEST_F(EditorTest, EveryRoadOutOfTheProgramAsksAboutAChangedSource) {
  struct Road {
    const char* name;
    std::function<void()> take;
  };
  const Road roads[] = {
      {"File > Exit", [this] { Command(CMD_EXIT); }},
      {"Alt+F4", [this] { Key(Qt::Key_F4, Qt::AltModifier); }},
      {"the system menu's Close", [] { SendMessage(GetFrameWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the window manager's close",
       [this] {
         FrameWidget()->close();
         Turns(16);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Start();
    Command(CMD_NEW_SOURCE);
    Type("A");
    const std::string question = "\"" + GetEditorRecord(0)->title + "\" has changed. Do you wish to save changes?";
    // Each road is taken twice in one run: Cancel must leave everything as it was, so that the
    // same road can ask again and No can then end the program with exit code 0.
    Script({}, {IDCANCEL});
    Win32ClearModalLog();
    road.take();
    ASSERT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
    EXPECT_EQ(Win32ModalLog()[0].text, question);
    EXPECT_TRUE(IsWindow(GetFrameWindow()));
    EXPECT_TRUE(IsEditorModified(GetActiveEditor()));

    Script({}, {IDNO});
    road.take();
    EXPECT_FALSE(IsWindow(GetFrameWindow()));
    EXPECT_EQ(Finish(), 0);
  }
}

TEST_F(EditorTest, TheEditMenuAndItsKeysEditTheActiveEditor) {
  Start();
  Command(CMD_NEW_SOURCE);
  HWND editor = GetActiveEditor();
  EXPECT_TRUE(Grayed(CMD_EDIT_UNDO));
  Type("abc");
  EXPECT_FALSE(Grayed(CMD_EDIT_UNDO));
  Command(CMD_SELECT_ALL);
  EXPECT_EQ(Selected(editor), "abc");
  Command(CMD_EDIT_COPY);
  // End drops the selection and puts the caret after the text. With "abc" still selected, the
  // paste would replace it and the text would not grow.
  Key(Qt::Key_End);
  Command(CMD_EDIT_PASTE);
  EXPECT_EQ(EditorText(editor), "abcabc");
  Command(CMD_EDIT_UNDO);
  EXPECT_EQ(EditorText(editor), "abc");
  Command(CMD_SELECT_ALL);
  Command(CMD_EDIT_CUT);
  EXPECT_EQ(EditorText(editor), "");
  Command(CMD_EDIT_PASTE);
  // The paste brought back "abc", and the range from 1 to 2 selects only the b, so Delete leaves
  // "ac".
  SendMessage(GetEditorControl(editor), EM_SETSEL, 1, 2);
  Command(CMD_EDIT_DELETE);
  EXPECT_EQ(EditorText(editor), "ac");

  // The same through the keys the edit control handles itself.
  Ctrl('A');
  EXPECT_EQ(Selected(editor), "ac");
  Ctrl('X');
  EXPECT_EQ(EditorText(editor), "");
  Ctrl('V');
  // The clipboard now holds "ac" from the cut, no longer the "abc" copied earlier. The first paste
  // leaves the caret at its end, so the second one appends.
  Ctrl('V');
  EXPECT_EQ(EditorText(editor), "acac");
  Key(Qt::Key_Home);
  Key(Qt::Key_Delete);
  EXPECT_EQ(EditorText(editor), "cac");
  Ctrl('Z');
  EXPECT_EQ(EditorText(editor), "acac");
}

TEST_F(EditorTest, EditingCommandsNeedAnActiveEditorAndCtrlWClosesOnlyThatOne) {
  Start();
  EXPECT_TRUE(PopupGrayed(MENU_POS_EDIT));
  Command(CMD_NEW_SOURCE);
  HWND editor = GetActiveEditor();
  EXPECT_FALSE(PopupGrayed(MENU_POS_EDIT));
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE_AS}) EXPECT_FALSE(Grayed(id)) << id;
  EXPECT_TRUE(Grayed(CMD_SAVE_SOURCE)) << "nothing changed yet";

  Command(CMD_WINDOW_REGISTERS);
  // The editor is still open, but the registers window is the active one. The editing commands
  // depend on the active window, not on whether an editor exists.
  ASSERT_FALSE(GetActiveEditor());
  EXPECT_TRUE(PopupGrayed(MENU_POS_EDIT));
  for (UINT id : {CMD_CLOSE_SOURCE, CMD_SAVE_SOURCE, CMD_SAVE_SOURCE_AS}) EXPECT_TRUE(Grayed(id)) << id;
  // With the focus in a register's field, Ctrl+W must close neither that window nor the editor
  // behind it.
  SetFocus(GetRegisterEdit(REG_D0));
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(IsRegistersWindowOpen());
  EXPECT_TRUE(IsWindow(editor));

  SendMessage(GetMdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
  EXPECT_FALSE(PopupGrayed(MENU_POS_EDIT));
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_TRUE(IsRegistersWindowOpen());
  EXPECT_EQ(GetEditorCount(), 0);
  EXPECT_TRUE(PopupGrayed(MENU_POS_EDIT));
}

TEST_F(EditorTest, AnEditorMadeDuringARunWaitsForItsEnd) {
  Start();
  // The program never ends by itself, so the run is certain to be going on when the second editor
  // is made.
  Program(0x1000, {ADDQ_1_D0, BRA_BACK_4});
  Command(CMD_NEW_SOURCE);
  HWND before = GetActiveEditor();
  Command(CMD_RUN);
  Turns(10);
  ASSERT_TRUE(CpuIsRunning());
  Key(Qt::Key_N, Qt::ControlModifier);
  HWND during = GetActiveEditor();
  ASSERT_NE(during, before);
  EXPECT_FALSE(IsWindowEnabled(GetEditorControl(during)));
  EXPECT_TRUE(IsWindowEnabled(GetEditorControl(before)));
  // F2 stops a run that is going on; with none, as in a later test, it starts one.
  Key(Qt::Key_F2);
  EXPECT_FALSE(CpuIsRunning());
  EXPECT_TRUE(IsWindowEnabled(GetEditorControl(during)));
  // Disabled, it lost the focus; a click gives it back.
  auto* area = qobject_cast<QAbstractScrollArea*>(Win32WidgetOf(GetEditorControl(during)));
  ASSERT_TRUE(area);
  // A scroll area gets its mouse events through its viewport, so the click is sent there. The
  // point is just inside the top left corner.
  QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
  Turns(16);
  Type("X");
  EXPECT_EQ(EditorText(during), "X");
}

class FindTest : public EditorTest {
 protected:
  // The text goes in whole through the control and not key by key, so it has to bring its own CR
  // LF line ends. The offsets the searches expect count both characters.
  HWND StartWithText(const char* text) {
    Start();
    Command(CMD_NEW_SOURCE);
    HWND editor = GetActiveEditor();
    SetWindowText(GetEditorControl(editor), text);
    return editor;
  }
  // The dialog is looked up on each call, because the tests close it and open it again and an old
  // handle would be of no use.
  static HWND FindItem(int id) { return GetDlgItem(GetFindDialog(), id); }
  static bool Checked(int id) { return SendMessage(FindItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

TEST_F(FindTest, SearchesDownAndUpWithAndWithoutCase) {
  // "MOVE D0" at 0, "move d1" at 9, "END move" at 18: the last word ends the text.
  HWND editor = StartWithText("MOVE D0\r\nmove d1\r\nEND move");
  struct Case {
    const char* what;
    bool down;
    bool matchCase;
    DWORD selStart;
    DWORD selEnd;
    int found;  // -1: not found
  };
  const Case cases[] = {
      {"move", true, false, 0, 0, 0},     {"move", true, true, 0, 0, 9},    {"move", true, true, 9, 13, 22},
      {"MOVE", false, false, 26, 26, 22}, {"MOVE", false, true, 26, 26, 0}, {"MOVE", false, false, 0, 4, -1},
      {"jump", true, false, 0, 0, -1},    {"", true, false, 0, 0, -1},      {"move d1\r\nEND", true, false, 0, 0, 9},
  };
  // A search down starts at the end of the selection and one up at its start, neither wrapping
  // round: from 9 to 13 downwards the next match is at 22, and from 0 to 4 upwards there is none.
  // An empty search text counts as not found, and a search text may run across a line end.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.down ? " down" : " up") + (c.matchCase ? " case" : ""));
    Win32ClearModalLog();
    SendMessage(GetEditorControl(editor), EM_SETSEL, c.selStart, c.selEnd);
    FindInEditor(editor, c.what, c.down, c.matchCase);
    if (c.found < 0) {
      ASSERT_EQ(Win32ModalLog().size(), 1u);
      EXPECT_EQ(Win32ModalLog()[0].text, "The specified text was not found.");
      EXPECT_EQ(Win32ModalLog()[0].caption, "Find");
      EXPECT_EQ(Win32ModalLog()[0].flags, MB_OK | MB_ICONINFORMATION);
      EXPECT_EQ(SelectionStart(editor), c.selStart) << "the selection stays";
    } else {
      EXPECT_TRUE(Win32ModalLog().empty());
      EXPECT_EQ(SelectionStart(editor), static_cast<DWORD>(c.found));
      EXPECT_EQ(Selected(editor).size(), std::strlen(c.what));
    }
  }
}

TEST_F(FindTest, TheFindDialogSearchesAndRemembersItsOptions) {
  HWND editor = StartWithText("loop: ADD D1,D0\r\n  BNE LOOP\r\n  BRA loop");
  Key(Qt::Key_G, Qt::ControlModifier);
  HWND dialog = GetFindDialog();
  ASSERT_TRUE(dialog) << "Find Next with nothing searched yet opens the dialog";
  EXPECT_TRUE(Checked(FINDDLG_DOWN));
  EXPECT_FALSE(Checked(FINDDLG_MATCH_CASE));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 0))) << "no whole-word box";
  Type("loop");
  Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // The text is searched from the caret at 0, so the first match is right there. The next search
  // starts behind it at 4 and, ignoring case, stops at LOOP: 15 characters, a CR LF and 6 more
  // make 23.
  EXPECT_EQ(SelectionStart(editor), 0u);
  Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(SelectionStart(editor), 23u) << "case ignored";
  EXPECT_EQ(GetFindDialog(), dialog);

  CheckDlgButton(dialog, FINDDLG_MATCH_CASE, BST_CHECKED);
  SendMessage(FindItem(FINDDLG_UP), BM_CLICK, 0, 0);
  // This is the command the dialog's default button sends. From the selection at 23 the search
  // goes upwards and finds the lower-case word at 0.
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(SelectionStart(editor), 0u) << "upwards, with case";
  Key(Qt::Key_Escape);
  EXPECT_FALSE(GetFindDialog());
  EXPECT_FALSE(IsWindow(dialog));

  // The text has 39 characters, so 40 puts the caret at its end. Going upwards, the last word
  // starts at 35; had the direction been forgotten, nothing would be found.
  SendMessage(GetEditorControl(editor), EM_SETSEL, 40, 40);
  Key(Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(SelectionStart(editor), 35u) << "Find Next repeats the last search";
  Key(Qt::Key_F, Qt::ControlModifier);
  dialog = GetFindDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(Checked(FINDDLG_UP));
  EXPECT_TRUE(Checked(FINDDLG_MATCH_CASE));
  // The dialog was destroyed by Escape, so the text and both options must have been kept outside
  // it.
  char what[SEARCH_TEXT_SIZE] = "";
  GetDlgItemText(dialog, FINDDLG_FIND_WHAT, what, sizeof what);
  EXPECT_STREQ(what, "loop");
}

TEST_F(FindTest, ASecondFindBringsTheDialogForwardAndClosingItsEditorTakesItAway) {
  HWND first = StartWithText("alpha");
  Command(CMD_FIND);
  HWND dialog = GetFindDialog();
  ASSERT_TRUE(dialog);
  Command(CMD_NEW_SOURCE);
  HWND second = GetActiveEditor();
  // The word is at 5 here and at 0 in the first editor, so the offset below tells which of the two
  // was searched.
  SetWindowText(GetEditorControl(second), "beta alpha");
  Command(CMD_FIND);
  EXPECT_EQ(GetFindDialog(), dialog) << "no second dialog";
  EXPECT_TRUE(IsChild(dialog, GetFocus()) || GetFocus() == dialog);
  SetDlgItemText(dialog, FINDDLG_FIND_WHAT, "alpha");
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(SelectionStart(second), 5u) << "it searches the editor it was last opened for";

  Script({}, {IDNO});
  Command(CMD_CLOSE_SOURCE);
  ASSERT_FALSE(IsWindow(second));
  EXPECT_FALSE(GetFindDialog());
  EXPECT_FALSE(IsWindow(dialog));
  // The program is there so that F2 has something to run. If keys still went to the destroyed
  // dialog, the run would not start.
  Program(0x1000, {ADDQ_1_D0, BRA_BACK_4});
  SetFocus(GetEditorControl(first));
  Key(Qt::Key_F2);
  EXPECT_TRUE(CpuIsRunning()) << "keys reach the accelerators again";
  // The loop has no end of its own, so the run is stopped before the test is over.
  CpuStop();
}

TEST_F(FindTest, PicturesOfAnEditorAndTheFindDialog) {
  HWND editor = StartWithText(
      "; sums the words of a table\r\n\tORG\t$1000\r\nstart\tLEA\ttable,A0\r\n\tMOVEQ\t#4,D1\r\n\tCLR.L\tD0\r\n"
      "loop\tADD.W\t(A0)+,D0\r\n\tSUBQ.W\t#1,D1\r\n\tBNE\tloop\r\n\tSTOP\t#$2700\r\ntable\tDC.W\t1,2,3,"
      "4\r\n\tEND\tstart");
  // One typed line end marks the source as changed, so the picture shows the caption with its
  // star. It also adds an empty line at the top.
  Type("\n");
  Command(CMD_FIND);
  SetDlgItemText(GetFindDialog(), FINDDLG_FIND_WHAT, "loop");
  SendMessage(GetFindDialog(), WM_COMMAND, IDOK, 0);
  // The search was made first so that the picture shows a match selected. The pictures are for
  // looking at: the test checks that they were written, not what is in them.
  const QImage editorShot = FrameWidget()->grab().toImage();
  EXPECT_TRUE(editorShot.save(QString::fromStdString(TestPicturePath("source_editor.png"))));
  const QImage findShot = Win32GrabClient(GetFindDialog());
  EXPECT_TRUE(findShot.save(QString::fromStdString(TestPicturePath("find_dialog.png"))));
  EXPECT_TRUE(IsEditorModified(editor));
}

}  // namespace

// Common dialogs: file names named by the responder, and the Find dialog.
#include "platform/win32/tests/recorder.h"
#include "test_support/file_dialog_user.h"
#include "test_support/hang_guard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file dialog's detail view: name, size, type, date.
constexpr int TYPE_COLUMN = 2;

// Gives each test a folder holding src/prog.ASM, an owner window and an empty modal log. Request
// points the dialog at the fixture's two buffers, so what a test reads from them after the call is
// what a program would receive.
class CommonDialogTest : public RecorderTest {
 protected:
  void SetUp() override {
    RecorderTest::SetUp();
    // The current directory belongs to the whole process and an accepted file name changes it, so
    // it is saved here for TearDown.
    saved = fs::current_path();
    // One folder per test and process: ctest runs these tests side by side.
    dir = fs::temp_directory_path() / ("plat_win32_commdlg_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src" / "prog.ASM") << "x";
    owner = MakeTop("owner");
    Win32ClearModalLog();
  }
  void TearDown() override {
    // Responders capture a test's locals by reference, so none may stay installed once the test
    // body has returned. The directory is restored before the folder goes, since a test may have
    // left the process inside it.
    Win32SetModalResponder(nullptr);
    fs::current_path(saved);
    fs::remove_all(dir);
    RecorderTest::TearDown();
  }
  OPENFILENAME Request(DWORD flags, const char* defExt = nullptr) {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // Name and pattern each end in a NUL, and the literal's own closing NUL supplies the empty
    // string that ends the list.
    ofn.lpstrFilter = "Assembly Source Files (*.asm)\0*.asm\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.Flags = flags;
    ofn.lpstrDefExt = defExt;
    // All requests of a test share these buffers, so a new Request wipes the results of the one
    // before. Read them first.
    file[0] = title[0] = '\0';
    return ofn;
  }

  fs::path saved, dir;
  HWND owner = nullptr;
  char file[512];
  char title[256];
};

TEST_F(CommonDialogTest, OpenTakesTheNamedFileAndChangesTheCurrentDirectory) {
  std::string named = (dir / "src" / "prog.ASM").string();
  Win32SetModalResponder([&named](ModalRecord& r) {
    ASSERT_EQ(r.kind, ModalKind::OPEN_FILE);
    // The log shows the filter with a bar in place of each NUL.
    EXPECT_EQ(r.text, "Assembly Source Files (*.asm)|*.asm|");
    r.fileName = named;
  });
  OPENFILENAME ofn = Request(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::string(file), named);
  EXPECT_STREQ(title, "prog.ASM");
  // Both offsets index the returned path. For /tmp/a/src/prog.ASM the name starts at 11 and the
  // extension, without its dot, at 16.
  EXPECT_EQ(std::string(file + ofn.nFileOffset), "prog.ASM");
  EXPECT_EQ(std::string(file + ofn.nFileExtension), "ASM");
  EXPECT_EQ(fs::current_path(), dir / "src");
  ASSERT_EQ(Win32ModalLog().size(), 1u);
  EXPECT_EQ(Win32ModalLog()[0].fileName, named);

  named = (dir / "missing.asm").string();
  OPENFILENAME again = Request(OFN_FILEMUSTEXIST);
  // The refusal shows a message box, which goes through the same responder, so the kind is checked
  // before a name is given.
  Win32SetModalResponder([&named](ModalRecord& r) {
    if (r.kind == ModalKind::OPEN_FILE) r.fileName = named;
  });
  EXPECT_FALSE(GetOpenFileName(&again)) << "a file that must exist and does not";
  EXPECT_EQ(Win32ModalLog().back().kind, ModalKind::MESSAGE_BOX);
}

// The responder names src/prog each time and the default extension makes it prog.asm. The first
// save asks nothing although prog.ASM is there, because the two names differ in case. Once
// prog.asm exists, the box's answer decides: No fails the call, Yes lets it through.
TEST_F(CommonDialogTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  fs::current_path(dir);
  int boxes = 0;
  int answer = IDNO;
  Win32SetModalResponder([&](ModalRecord& r) {
    if (r.kind == ModalKind::SAVE_FILE) r.fileName = (dir / "src" / "prog").string();
    if (r.kind == ModalKind::MESSAGE_BOX) {
      ++boxes;
      r.answer = answer;
    }
  });
  OPENFILENAME ofn = Request(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "asm");
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(fs::path(file), dir / "src" / "prog.asm");
  EXPECT_EQ(boxes, 0);

  std::ofstream(dir / "src" / "prog.asm") << "x";
  OPENFILENAME replace = Request(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, "asm");
  EXPECT_FALSE(GetSaveFileName(&replace)) << "No keeps the file";
  EXPECT_EQ(boxes, 1);
  answer = IDYES;
  EXPECT_TRUE(GetSaveFileName(&replace));

  Win32SetModalResponder([](ModalRecord& r) { r.fileName.clear(); });
  OPENFILENAME cancelled = Request(0);
  EXPECT_FALSE(GetSaveFileName(&cancelled));
}

// The programs on the layer speak English, and so do the words Qt takes
// from the system for them: a file's type in the file dialog, under the
// Spanish locale the tests run in.
TEST_F(CommonDialogTest, AFilesTypeIsNamedInEnglishWhateverTheLocale) {
  // With an English system the type would be English in any case, and the check would prove
  // nothing.
  if (QLocale::system().language() == QLocale::English) GTEST_SKIP() << "the system's locale is English here";
  std::ofstream(dir / "src" / "notes.asm") << "plain words\n";
  Win32SetModalResponder(nullptr);
  QString type;
  QElapsedTimer waited;
  waited.start();
  QTimer look;
  // GetOpenFileName blocks, so a repeating timer inspects Qt's dialog from inside its event loop.
  // It keeps looking until the type column has text. Rejecting the dialog is what ends the call,
  // hence the time limit for a type that stays empty.
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (model) {
      const QModelIndex file = model->index(QString::fromStdString((dir / "src" / "notes.asm").string()));
      type = file.sibling(file.row(), TYPE_COLUMN).data().toString();
    }
    if (!type.isEmpty() || waited.hasExpired(HANG_GUARD_MS)) dialog->reject();
  });
  look.start(5);
  OPENFILENAME ofn = Request(0);
  // Kept in a named string because the request holds just a pointer into it, which must stay valid
  // through the call.
  const std::string folder = (dir / "src").string();
  ofn.lpstrInitialDir = folder.c_str();
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(type.toStdString(), "plain text document");
}

TEST_F(CommonDialogTest, FindDialogReportsThroughTheRegisteredMessage) {
  // Static, so that the hook can reach them without a capture. The reports are cleared because
  // statics outlive one run of the test.
  static UINT findMsg = RegisterWindowMessage(FINDMSGSTRING);
  static std::vector<std::pair<DWORD, std::string>> reports;
  reports.clear();
  hook = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg != findMsg) return false;
    auto* fr = reinterpret_cast<FINDREPLACE*>(lParam);
    reports.emplace_back(fr->Flags, fr->lpstrFindWhat);
    return true;
  };
  char what[256] = "";
  FINDREPLACE fr{};
  fr.lStructSize = sizeof fr;
  fr.hwndOwner = owner;
  fr.lpstrFindWhat = what;
  fr.wFindWhatLen = sizeof what;
  fr.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
  HWND dlg = FindText(&fr);
  ASSERT_TRUE(dlg);
  HWND edit = GetNextDlgTabItem(dlg, nullptr, FALSE);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK))) << "nothing to find yet";
  // All the input is queued before the loop below handles any of it: four letters, Return to
  // search, Escape to close.
  for (char c : std::string("MOVE")) PostMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
  PostMessage(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 1);
  MSG m;
  // The loop ends after 200 empty polls in total, as the count is not reset when a message
  // arrives.
  for (int idle = 0; idle < 200;) {
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ++idle;
      continue;
    }
    // The dialog sees each message first, since IsDialogMessage is what turns Return and Escape
    // into its buttons. Once Escape has destroyed it, the remaining messages are dispatched the
    // plain way.
    if (!IsWindow(dlg) || !IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // One report for the search and one for the closing. The mask includes FR_MATCHCASE to show that
  // it is off.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].first & (FR_FINDNEXT | FR_DOWN | FR_MATCHCASE), FR_FINDNEXT | FR_DOWN);
  EXPECT_EQ(reports[0].second, "MOVE");
  EXPECT_TRUE(reports[1].first & FR_DIALOGTERM);
  EXPECT_FALSE(IsWindow(dlg));
}

// The filter list a user sees in Qt's own dialog, read while it is open.
QStringList FiltersShown(OPENFILENAME& ofn) {
  QStringList shown;
  // Queued before the blocking call, so it fires in the dialog's own event loop. Rejecting the
  // dialog lets GetOpenFileName return, and the reference to the local list is still good then.
  QTimer::singleShot(0, [&shown] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      shown = dialog->nameFilters();
      dialog->reject();
    }
  });
  GetOpenFileName(&ofn);
  return shown;
}

// The first name already carries its pattern, so nothing is added. The second has none, so
// *.lst;*.txt is appended in Qt's form, with a space between the patterns.
TEST_F(CommonDialogTest, FilterNamesItsPatternsOnce) {
  OPENFILENAME ofn = Request(OFN_FILEMUSTEXIST);
  ofn.lpstrFilter = "MC68000 Programs (*.h68)\0*.h68\0Listings\0*.lst;*.txt\0";
  EXPECT_EQ(FiltersShown(ofn), (QStringList{"MC68000 Programs (*.h68)", "Listings (*.lst *.txt)"}));
}

// The program gets a chosen name in its code page, ISO 8859-1, however the
// user gave it; a name the code page lacks a character of is refused with
// a box, never handed over under another name.
TEST_F(CommonDialogTest, NamesBeyondAsciiReachTheProgramInItsCodePageTypedOrClicked) {
  // The literals are split because a hex escape takes in every hex digit that follows: unsplit,
  // the c of "cticas" would join the escape.
  const fs::path folder = dir / "Pr\xC3\xA1" "cticas" / "Dise\xC3\xB1o";  // Prácticas/Diseño, as the disk spells it
  const std::string programFolder = (dir / "Pr\xE1" "cticas" / "Dise\xF1o").string();
  // On disk the letter ñ is the two bytes C3 B1, and the program gets the single byte F1. The euro
  // sign and the Chinese character have no place in ISO 8859-1.
  const struct {
    const char* disk;     // UTF-8
    const char* program;  // ISO 8859-1; nullptr: refused
  } names[] = {
      {"se\xC3\xB1" "al.asm", "se\xF1" "al.asm"},
      {"m\xC3\xA1s.asm", "m\xE1s.asm"},
      {"\xC3\xBC" "ber.asm", "\xFC" "ber.asm"},
      {"\xE2\x82\xAC" "uro.asm", nullptr},
      {"\xE4\xB8\xAD.asm", nullptr},
  };
  fs::create_directories(folder);
  for (const auto& n : names) std::ofstream(folder / n.disk) << "x";
  for (const auto way : {FileDialogUser::Way::TYPE, FileDialogUser::Way::CLICK}) {
    for (const auto& n : names) {
      SCOPED_TRACE(std::string(way == FileDialogUser::Way::TYPE ? "typed " : "clicked ") + n.disk);
      // Each round starts from the same directory and an empty log, so that the last log entry
      // belongs to this round's dialog.
      fs::current_path(folder);
      Win32ClearModalLog();
      const FileDialogUser user(way, QString::fromUtf8(n.disk));
      OPENFILENAME ofn = Request(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
      ASSERT_EQ(GetOpenFileName(&ofn), n.program ? TRUE : FALSE);
      if (n.program) {
        EXPECT_EQ(std::string(file), programFolder + "/" + n.program);
        EXPECT_STREQ(title, n.program);
        EXPECT_EQ(fs::current_path(), folder);
        // The log keeps the UTF-8 name while the program's buffer holds the converted one.
        EXPECT_EQ(Win32ModalLog().back().fileName, (folder / n.disk).string()) << "the name the user gave";
        continue;
      }
      const ModalRecord& box = Win32ModalLog().back();
      ASSERT_EQ(box.kind, ModalKind::MESSAGE_BOX);
      EXPECT_EQ(box.caption, "Open");
      EXPECT_EQ(box.text.substr(0, programFolder.size() + 1), programFolder + "/") << box.text;
      EXPECT_NE(box.text.find("\nThe name holds characters that this program's character set (ISO 8859-1) does not "
                              "have.\nUse a name without them."),
                std::string::npos)
          << box.text;
      EXPECT_STREQ(file, "") << "no name handed over";
    }
  }
}

// The typed names have no extension, so the accepted one shows conversion and default extension
// together: typed señal2, it comes back as señal2.asm with ñ as F1.
TEST_F(CommonDialogTest, ASaveNameBeyondAsciiIsTheProgramsOrRefused) {
  const fs::path folder = dir / "Dise\xC3\xB1o";
  fs::create_directories(folder);
  fs::current_path(folder);
  const struct {
    const char* typed;
    const char* program;
  } names[] = {{"se\xC3\xB1" "al2", "se\xF1" "al2.asm"}, {"\xE2\x82\xAC" "2", nullptr}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    Win32ClearModalLog();
    const FileDialogUser user(FileDialogUser::Way::TYPE, QString::fromUtf8(n.typed));
    OPENFILENAME ofn = Request(OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "asm");
    EXPECT_EQ(GetSaveFileName(&ofn), n.program ? TRUE : FALSE);
    EXPECT_STREQ(title, n.program ? n.program : "");
    if (!n.program) {
      EXPECT_EQ(Win32ModalLog().back().kind, ModalKind::MESSAGE_BOX);
    }
  }
  EXPECT_TRUE(fs::is_empty(folder)) << "a dialog names a file, it makes none";
}

}  // namespace

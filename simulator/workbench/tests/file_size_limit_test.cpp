// TAVRIN in a process of its own, started as a user's shell starts it under
// a lab's limits: a save past the file size limit (`ulimit -f`) fails with
// its message, as on a full disk, and a source the address space left
// (`ulimit -v`) cannot hold is refused; either way the program goes on.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "platform/application/process_settings.h"
#include "platform/win32/application.h"
#include "simulator/workbench/source_editor.h"
#include "simulator/workbench/tests/editor_fixture.h"
#include "test_support/test_file_size_limit.h"

namespace {

constexpr rlim_t LIMIT = 300;

using FileSizeLimitTest = EditorTest;

// TAVRIN as the child a test starts has it, in the test's folder: what its
// main sets and the application it makes, then the workbench. Its steps return 0, or
// 1 when a check failed.
class StartedTavrin : public EditorTest {
 public:
  explicit StartedTavrin(const std::string& folder) {
    scratch_ = folder;
    static int argc = 1;
    static char name[] = "TAVRIN";
    static char* argv[] = {name, nullptr};
    IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
    application_ = std::make_unique<Win32Application>(argc, argv);
    Start();
  }
  void TestBody() override {}

  int SaveLongSource();
  int OpenLargeSourceWithLittleAddressSpace();

 private:
  std::unique_ptr<Win32Application> application_;
};

CHILD_ROLE(SaveLongSource) { return StartedTavrin(args.at(0)).SaveLongSource(); }

int StartedTavrin::SaveLongSource() {
  const std::string source = FileContents("long.asm");
  Script({Path("long.asm")}, {IDOK});
  Ctrl('O');
  Type("A");
  Ctrl('S');
  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
  if (!Win32ModalLog().empty()) {
    EXPECT_EQ(Win32ModalLog().back().text, "\"" + Path("long.asm") + "\" could not be saved: File too large.");
  }
  EXPECT_EQ(FileContents("long.asm"), source);

  // Room again: the text the failed save left is there to be saved.
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
  Ctrl('S');
  EXPECT_EQ(FileContents("long.asm"), "A" + source);
  Finish();
  return HasFailure() ? 1 : 0;
}

// TAVRIN's own start, not only the one StartedTavrin makes as it does,
// ignores the signal before Qt's first words.
TEST_F(FileSizeLimitTest, TheProgramsOwnStartIgnoresTheFileSizeSignalBeforeQtSpeaks) {
  EXPECT_TRUE(IgnoresTheFileSizeSignalOnceStarted(TAVRIN_PROGRAM));
}

TEST_F(FileSizeLimitTest, ASavePastTheLimitSaysSoAndTheProgramGoesOn) {
  WriteFile("long.asm", std::string(2 * LIMIT, ';'));
  const int status = RunAsStartedUnderFileSizeLimit(LIMIT, "SaveLongSource", {scratch_.string()});
  EXPECT_EQ(status, 0) << (status == 128 + SIGXFSZ ? "ended by SIGXFSZ" : "");
}

// The address space in use now, as an address-space limit counts it.
rlim_t AddressSpaceInUse() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

CHILD_ROLE(OpenLargeSourceWithLittleAddressSpace) {
  return StartedTavrin(args.at(0)).OpenLargeSourceWithLittleAddressSpace();
}

int StartedTavrin::OpenLargeSourceWithLittleAddressSpace() {
  Script({Path("small.asm"), Path("large.asm")}, {IDOK});
  Ctrl('O');
  HWND small = GetActiveEditor();
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = AddressSpaceInUse() + (8 << 20);
  setrlimit(RLIMIT_AS, &limit);
  Ctrl('O');
  limit.rlim_cur = RLIM_INFINITY;
  setrlimit(RLIMIT_AS, &limit);

  EXPECT_EQ(GetActiveEditor(), small);
  EXPECT_EQ(EditorText(small), "  NOP\r\n");
  EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"TAVRIN"});
  if (!Win32ModalLog().empty()) {
    EXPECT_NE(Win32ModalLog().back().text.find("not enough memory"), std::string::npos) << Win32ModalLog().back().text;
  }
  Finish();
  return HasFailure() ? 1 : 0;
}

// Qt's text document cannot take a text once memory runs out part way, so an
// editor that would stand for the file with half of it (or none: a save would
// then empty the file) must not be made.
TEST_F(FileSizeLimitTest, ASourceTheAddressSpaceCannotHoldIsRefusedAndTheOthersStay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  WriteFile("large.asm", std::string(500000, ';') + "\r\n");
  WriteFile("small.asm", "  NOP\r\n");
  const int status =
      RunAsStartedUnderFileSizeLimit(RLIM_INFINITY, "OpenLargeSourceWithLittleAddressSpace", {scratch_.string()});
  EXPECT_EQ(status, 0);
#endif
}

}  // namespace

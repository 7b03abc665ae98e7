// TAVRIN in a process of its own, started as a user's shell starts it under
// a file size limit (`ulimit -f`): a save past the limit fails with its
// message, as on a full disk, and the program goes on.
#include <sys/resource.h>

#include "platform/win32/application.h"
#include "simulator/workbench/tests/editor_fixture.h"
#include "test_support/test_file_size_limit.h"

namespace {

constexpr rlim_t LIMIT = 300;

class FileSizeLimitTest : public EditorTest {
 protected:
  // TAVRIN's start: the application its main makes, then the workbench.
  void StartAsMainDoes() {
    static int argc = 1;
    static char name[] = "TAVRIN";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<Win32Application>(argc, argv);
    Start();
  }

  std::unique_ptr<Win32Application> application_;
};

TEST_F(FileSizeLimitTest, ASavePastTheLimitSaysSoAndTheProgramGoesOn) {
  const std::string source(2 * LIMIT, ';');
  WriteFile("long.asm", source);
  const int status = RunAsStartedUnderFileSizeLimit(LIMIT, [&] {
    StartAsMainDoes();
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
  });
  EXPECT_EQ(status, 0) << (status == 128 + SIGXFSZ ? "ended by SIGXFSZ" : "");
}

}  // namespace

/*
 * Checks the translation between Windows paths and host folders, the current drive and folders,
 * file patterns, starting programs, and where the registry is kept. The fixture maps three drives
 * into a sandbox, one of them inside another, so that a folder can have two possible names.
 * ChDrive and ChDir move the real current folder of the process, and the registry test changes
 * environment variables, so state outside the test objects is involved.
 */
#include "platform/vbrt/paths.h"

#include <gtest/gtest.h>

#include "platform/vbrt/app.h"
#include "platform/vbrt/errors.h"
#include "platform/vbrt/process.h"
#include "platform/vbrt/registry.h"
#include "platform/vbrt/tests/test_support.h"

using namespace vbrt;
namespace fs = std::filesystem;
using vbrt_test::RegistrySandbox;
using vbrt_test::WriteText;

namespace {

// Gives 0 when the action raises nothing. Only RuntimeError is caught; another exception passes on
// and fails the test.
int32_t ErrorNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

// Drive C is a folder of its own here, D another, E a folder inside C.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c = sandbox.Folder() / "c";
    d = sandbox.Folder() / "d";
    // The folders must exist before ChDrive and ChDir below, which refuse a folder that is not
    // there.
    fs::create_directories(c / "Libro" / "Tema10" / "ejemplos" / "ejemplo1");
    fs::create_directories(d / "Data");
    WriteText(c / "Libro" / "Leeme.TXT", "x");
    sandbox.SetDrives({{'C', c}, {'D', d}, {'E', c / "Libro"}});
    ChDrive("C");
    ChDir("C:\\");
  }
  void TearDown() override { fs::current_path(start); }

  fs::path start = fs::current_path();
  RegistrySandbox sandbox;
  fs::path c, d;
};

TEST_F(PathsTest, WindowsPathsMapToHostFoldersWithoutRegardToCase) {
  struct Case {
    const char* path;
    fs::path expected;
  };
  // Parts are matched to the names on disk, and a doubled backslash counts as one. Going up stops
  // at the root: Libro, root, root again, Libro. Parts that do not exist, as in Nuevo\Otro, are
  // kept as typed. Paths without a drive start from C:\.
  const Case cases[] = {
      {"C:\\LIBRO\\tema10\\Ejemplos\\EJEMPLO1", c / "Libro/Tema10/ejemplos/ejemplo1"},
      {"c:\\libro\\\\leeme.txt", c / "Libro/Leeme.TXT"},
      {"C:\\Libro\\..\\..\\Libro", c / "Libro"},
      {"C:\\Libro\\Nuevo\\Otro", c / "Libro/Nuevo/Otro"},
      {"D:\\data", d / "Data"},
      {"E:\\Tema10", c / "Libro/Tema10"},
      {"libro\\tema10", c / "Libro/Tema10"},
      {"\\Libro", c / "Libro"},
  };
  for (const Case& t : cases) {
    auto host = HostPath(t.path);
    ASSERT_TRUE(host.has_value()) << t.path;
    EXPECT_EQ(*host, t.expected) << t.path;
  }
  EXPECT_FALSE(HostPath("Q:\\x").has_value());
  // A host path passes through without a drive being looked up.
  EXPECT_EQ(HostPath(c.string() + "/Libro"), c / "Libro");

  EXPECT_TRUE(FileExists("C:\\libro\\LEEME.txt"));
  EXPECT_FALSE(FileExists("C:\\libro"));
  EXPECT_FALSE(FileExists("Q:\\libro\\leeme.txt"));
}

TEST_F(PathsTest, HostFoldersTakeTheDeepestDrive) {
  EXPECT_EQ(WindowsPath(c), "C:\\");
  // The folder lies under both C and E; E is the deeper one, so the result is E:\Tema10 and not
  // C:\Libro\Tema10. A folder under no drive comes back as a host path.
  EXPECT_EQ(WindowsPath(c / "Libro" / "Tema10"), "E:\\Tema10");
  EXPECT_EQ(WindowsPath(d / "Data" / ""), "D:\\Data");
  EXPECT_EQ(WindowsPath("/nowhere/else"), "/nowhere/else");

  SetProgram(c / "Libro", "3 x");
  EXPECT_EQ(AppPath(), "E:\\");
  EXPECT_EQ(Command(), "3 x");
  const char* argv[] = {"prog", "3", "dos palabras"};
  // The program's own name is left out and the rest joined with spaces; no quotes are put around
  // an argument that contains one.
  EXPECT_EQ(CommandLineText(3, argv), "3 dos palabras");
  EXPECT_EQ(CommandLineText(1, argv), "");
}

TEST_F(PathsTest, EachDriveKeepsItsOwnCurrentFolder) {
  ChDir("C:\\libro\\tema10");
  EXPECT_EQ(CurDir(), "C:\\libro\\tema10");
  // CurDir repeats the case that was typed, while the process stands in the folder as it is named
  // on disk.
  EXPECT_EQ(fs::current_path(), c / "Libro/Tema10");

  // Another drive's folder changes without moving the process.
  ChDir("D:\\Data");
  EXPECT_EQ(CurDrive(), 'C');
  EXPECT_EQ(fs::current_path(), c / "Libro/Tema10");
  EXPECT_EQ(CurDir('d'), "D:\\Data");
  // A drive without a backslash means that drive's own current folder, so D:x is resolved in
  // D:\Data although C is the current drive.
  EXPECT_EQ(FullPath("D:x"), "D:\\Data\\x");
  EXPECT_EQ(FullPath("ejemplos"), "C:\\libro\\tema10\\ejemplos");

  // Only the letter counts, so a text with a label, as the drive list shows it, can be passed. The
  // process now moves to the folder D remembered.
  ChDrive("d: [label]");
  EXPECT_EQ(CurDrive(), 'D');
  EXPECT_EQ(fs::current_path(), d / "Data");

  EXPECT_EQ(ErrorNumber([] { ChDir("C:\\Libro\\Falta"); }), ERR_PATH_NOT_FOUND);
  EXPECT_EQ(ErrorNumber([] { ChDir("C:\\Libro\\Leeme.txt"); }), ERR_PATH_NOT_FOUND);
  EXPECT_EQ(ErrorNumber([] { ChDrive("Q"); }), ERR_DEVICE_UNAVAILABLE);
  EXPECT_EQ(ErrorNumber([] { ChDrive("1"); }), ERR_DEVICE_UNAVAILABLE);
  // None of the four refused calls above may have changed the current drive.
  EXPECT_EQ(CurDrive(), 'D');

  // Another medium in the drive: its remembered folder has gone.
  ChDir("C:\\Libro");
  fs::remove_all(c / "Libro");
  // The remembered folder no longer exists, so C falls back to its root; C:Libro then gives
  // C:\Libro and not C:\Libro\Libro.
  EXPECT_EQ(CurDir('C'), "C:\\");
  EXPECT_EQ(FullPath("C:Libro"), "C:\\Libro");
}

TEST(PatternTest, MatchesWildcardsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // The whole name must match, so an extension after .exe fails. A semicolon separates
  // alternatives, a question mark stands for one character, "*.*" also takes a name without a dot,
  // and an empty pattern takes none.
  const Case cases[] = {
      {"matlab.exe", "*.exe", true}, {"MATLAB.EXE", "*.exe", true},  {"matlab.exe.txt", "*.exe", false},
      {"exe", "*.exe", false},       {"a.bmp", "*.gif;*.bmp", true}, {"ab.c", "a?.c", true},
      {"abc.c", "a?.c", false},      {"noext", "*.*", true},         {"x.exe", "", false},
  };
  for (const Case& t : cases) EXPECT_EQ(MatchesPattern(t.name, t.pattern), t.match) << t.name << " " << t.pattern;
}

TEST_F(PathsTest, ShellStartsTheProgramWithItsArgumentsAsGiven) {
  // The folder name and the arguments hold characters a command shell would act on. Were they
  // passed through one, touch would create the files checked for below.
  fs::path folder = c / "Mat lab;$(touch injected)";
  vbrt_test::WriteRecorder(folder / "matlab.exe", sandbox.Folder() / "record");
  ChDir("C:\\Libro\\Tema10");
  const std::vector<std::string> args{"ejemplo 1.m", "$(touch injected2)", "'\"`"};
  Shell("C:\\MAT LAB;$(touch injected)\\MATLAB.EXE", args);
  // Shell does not hand back the program's output, so the test waits for the record that the
  // started program writes.
  auto record = vbrt_test::WaitForRecord(sandbox.Folder() / "record");
  ASSERT_TRUE(record.has_value());
  // Five entries: the program's path, its current folder and the three arguments.
  ASSERT_EQ(record->size(), 5u);
  EXPECT_EQ((*record)[0], (folder / "matlab.exe").string());
  // The started program reports its folder with links resolved, so the expected path has to be
  // resolved too.
  EXPECT_EQ((*record)[1], fs::canonical(c / "Libro/Tema10").string());
  EXPECT_EQ(std::vector<std::string>(record->begin() + 2, record->end()), args);
  EXPECT_FALSE(fs::exists(c / "Libro/Tema10/injected"));
  EXPECT_FALSE(fs::exists(c / "Libro/Tema10/injected2"));

  EXPECT_EQ(ErrorNumber([] { Shell("C:\\falta.exe", {}); }), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(ErrorNumber([] { Shell("Q:\\matlab.exe", {}); }), ERR_FILE_NOT_FOUND);
  // The file exists but is no program, which gives a different error from a missing file or an
  // unknown drive.
  EXPECT_EQ(ErrorNumber([] { Shell("C:\\Libro\\Leeme.txt", {}); }), ERR_INVALID_CALL);
}

TEST(RegistryFileTest, DefaultsUnderTheConfigurationFolder) {
  // The value is copied before the variable is removed, because the pointer from getenv may not
  // outlive that. An empty string means it was not set.
  std::string saved = getenv("VBRT_REGISTRY") ? getenv("VBRT_REGISTRY") : "";
  unsetenv("VBRT_REGISTRY");
  setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  EXPECT_EQ(RegistryFile(), fs::path("/home/u/.cfg/teaching-tools/registry.txt"));
  setenv("VBRT_REGISTRY", "/tmp/r.txt", 1);
  // The variable wins although XDG_CONFIG_HOME is still set.
  EXPECT_EQ(RegistryFile(), fs::path("/tmp/r.txt"));
  unsetenv("XDG_CONFIG_HOME");
  const std::string machine = getenv("VBRT_MACHINE_REGISTRY") ? getenv("VBRT_MACHINE_REGISTRY") : "";
  unsetenv("VBRT_MACHINE_REGISTRY");
  EXPECT_EQ(MachineRegistryFile(), fs::path("/etc/teaching-tools/registry.txt"));
  setenv("VBRT_MACHINE_REGISTRY", "/opt/lab/registry.txt", 1);
  EXPECT_EQ(MachineRegistryFile(), fs::path("/opt/lab/registry.txt"));
  // An unset variable is removed again, not set to an empty text, which would be a different state
  // for whoever reads it.
  if (machine.empty()) {
    unsetenv("VBRT_MACHINE_REGISTRY");
  } else {
    setenv("VBRT_MACHINE_REGISTRY", machine.c_str(), 1);
  }
  if (saved.empty()) {
    unsetenv("VBRT_REGISTRY");
  } else {
    setenv("VBRT_REGISTRY", saved.c_str(), 1);
  }
}

}  // namespace

#include "platform/vbrt/registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/filewrite/tests/special_files.h"
#include "platform/vbrt/tests/test_support.h"
#include "test_support/child_process.h"
#include "test_support/hang_guard.h"
#include "test_support/lab_accounts.h"

using namespace vbrt;
using vbrt_test::ReadText;
using vbrt_test::RegistrySandbox;

namespace {

constexpr REGSAM ACCESS = 0x3F;

// Why the user's file is not used, if it is not.
std::optional<RegistryProblem> UserProblem() {
  for (const RegistryProblem& problem : RegistryProblems()) {
    if (!problem.machine) return problem;
  }
  return std::nullopt;
}

// Counts the opens of a file (the one its name gives now) as the system
// reports them, each when it is made.
class FileOpens {
 public:
  explicit FileOpens(const std::filesystem::path& file) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes are watched too, so that two opens in a row are not reported
    // as one.
    if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~FileOpens() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  bool Watching() const { return watch_ >= 0; }
  // The opens since the last call. With a wait, returns once one is
  // reported or the wait is over.
  int Take(int waitMs = 0) {
    pollfd ready{fd_, POLLIN, 0};
    if (waitMs > 0 && ::poll(&ready, 1, waitMs) <= 0) return 0;
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->mask & IN_OPEN) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
  int watch_ = -1;
};

// Returns once the file's last change is more than a second old, when a
// reading of it can be kept: a change within the tick of the clock that
// stamps files could not be told from the file read.
void WaitUntilSettled(const std::filesystem::path& file) {
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  const auto settled = std::chrono::system_clock::time_point(std::chrono::seconds(status.st_ctim.tv_sec + 1) +
                                                             std::chrono::nanoseconds(status.st_ctim.tv_nsec + 1));
  for (int tries = 0; std::chrono::system_clock::now() <= settled; ++tries) {
    ASSERT_LT(tries, 1000) << "the clock stands still";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class RegistryTest : public ::testing::Test {
 protected:
  HKEY Create(const char* sub, DWORD* disposition = nullptr) {
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, ACCESS, nullptr, &key,
                              disposition),
              ERROR_SUCCESS);
    return key;
  }
  static LONG SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }
  RegistrySandbox sandbox;
};

TEST_F(RegistryTest, ValuesPersistInAReadableFileAndReadBack) {
  DWORD disposition = 0;
  HKEY key = Create("SOFTWARE\\ORVENTA", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetText(key, "Directorio", "C:\\Matlab \"R\"\\bin"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, "Ejecutable", "matlab.exe"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  std::string file = ReadText(sandbox.File());
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n"
                      "\"Directorio\"=\"C:\\\\Matlab \\\"R\\\"\\\\bin\"\n"
                      "\"Ejecutable\"=\"matlab.exe\"\n"),
            std::string::npos)
      << file;

  // Key and value names match without regard to case.
  HKEY again = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\Orventa", 0, ACCESS, &again), ERROR_SUCCESS);
  char buffer[255];
  DWORD size = sizeof buffer;
  DWORD type = REG_NONE;
  ASSERT_EQ(RegQueryValueExA(again, "DIRECTORIO", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 18u);
  EXPECT_STREQ(buffer, "C:\\Matlab \"R\"\\bin");
  RegCloseKey(again);

  EXPECT_NE(Create("SOFTWARE\\ORVENTA", &disposition), 0u);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryTest, QueryReportsSizesAndShortBuffers) {
  HKEY key = Create("SOFTWARE\\ORVENTA");
  SetText(key, "Ejecutable", "matlab.exe");
  BYTE small[4];
  DWORD size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 11u);
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(RegQueryValueExA(key, "Ausente", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, "Ejecutable", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EmptyAndBinaryValuesRoundTrip) {
  HKEY key = Create("SOFTWARE\\X");
  const BYTE bytes[] = {'a', 0, 'b', '\n', 0xFF};
  ASSERT_EQ(RegSetValueExA(key, "Bin", 0, 3, bytes, sizeof bytes), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Vacio", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("dflt"), 5), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "X", 0, REG_SZ, nullptr, 4), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);

  key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", 0, ACCESS, &key), ERROR_SUCCESS);
  BYTE buffer[16] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "Bin", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, 3u);
  ASSERT_EQ(size, sizeof bytes);
  EXPECT_EQ(std::memcmp(buffer, bytes, sizeof bytes), 0);
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "Vacio", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "dflt");
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesAreCheckedAndNeverReused) {
  HKEY first = Create("SOFTWARE\\A");
  EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);
  HKEY second = Create("SOFTWARE\\A");
  EXPECT_NE(second, first);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(first, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(12345, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, ACCESS, nullptr), ERROR_INVALID_PARAMETER);

  // A key deleted under an open handle.
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(second, "v", "x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DeleteTakesOnlyLeafKeys) {
  RegCloseKey(Create("SOFTWARE\\ORVENTA"));
  RegCloseKey(Create("SOFTWARE\\ORVENTA CD"));
  RegCloseKey(Create("SOFTWARE\\ORVENTA\\Sub"));
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA\\Sub"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA CD", 0, ACCESS, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandEditedFileIsRead) {
  sandbox.Write(
      "; edited by hand\n"
      "[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n"
      "@=\"\\\"C:\\\\Program Files\\\\MATLAB\\\\bin\\\\matlab.exe\\\" %1\"\n");
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "mfile\\Shell\\open\\command", 0, ACCESS, &key), ERROR_SUCCESS);
  char buffer[255];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "\"C:\\Program Files\\MATLAB\\bin\\matlab.exe\" %1");
  RegCloseKey(key);
}

std::string ReadValue(const char* sub, const char* name) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub, 0, ACCESS, &key) != ERROR_SUCCESS) return "<no key>";
  char buffer[255];
  DWORD size = sizeof buffer;
  LONG status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::string(buffer, size ? size - 1 : 0) : "<no value>";
}

TEST_F(RegistryTest, ADamagedFileIsLeftAsItIsAndTheRunKeepsItsSettingsInMemory) {
  using Kind = RegistryProblem::Kind;
  struct Case {
    const char* what;
    std::string text;  // empty: a folder in the file's place
    Kind kind;
    int line;
    std::string shown;
  };
  const std::string bytes("\x01\xff\x1b[2J\x00x\n", 9);
  const Case cases[] = {
      {"random bytes", bytes, Kind::Line, 1, bytes.substr(0, 8)},
      {"unquoted hand edit", "; mine\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\nDirectorio=C:\\Matlab\n", Kind::Line, 3,
       "Directorio=C:\\Matlab"},
      {"value before any key", "\"CD\"=\"d:\"\n", Kind::Line, 1, "\"CD\"=\"d:\""},
      {"folder", "", Kind::Folder, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(sandbox.File());
    if (c.text.empty()) {
      std::filesystem::create_directories(sandbox.File() / "inside");
    } else {
      sandbox.Write(c.text);
    }
    auto damage = UserProblem();
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(damage->kind, c.kind);
    EXPECT_EQ(damage->file, sandbox.File());
    EXPECT_EQ(damage->line, c.line);
    EXPECT_EQ(damage->text, c.shown);

    // Nothing stored is seen, and what this run stores stays in memory.
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "<no key>");
    HKEY key = Create("SOFTWARE\\ORVENTA");
    EXPECT_EQ(SetText(key, "Directorio", "E:\\Matlab"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "E:\\Matlab");
    if (c.text.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(sandbox.File() / "inside"));
    } else {
      EXPECT_EQ(ReadText(sandbox.File()), c.text);
    }
  }

  // Once the file is put right, it is used again.
  std::filesystem::remove_all(sandbox.File());
  EXPECT_FALSE(UserProblem().has_value());
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "<no key>");
}

// The file is replaced whole at each change: beside it there is only the
// user's lock, and no temporary is left.
TEST_F(RegistryTest, WritesLeaveOnlyTheFileAndItsLock) {
  const auto folder = sandbox.File().parent_path();
  vbrt_test::WriteText(folder / "notes.tmp1", "not ours");
  HKEY key = Create("SOFTWARE\\ORVENTA");
  for (int i = 0; i < 5; ++i) SetText(key, "Ejecutable", std::to_string(i));
  RegCloseKey(key);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"notes.tmp1", "registry.txt", "registry.txt.lock"}));
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "4");
}

TEST_F(RegistryTest, ALinkedFileIsWrittenThroughToItsTarget) {
  const auto real = sandbox.Folder() / "elsewhere" / "settings.txt";
  vbrt_test::WriteText(real, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d:\"\n");
  std::filesystem::create_directories(sandbox.File().parent_path());
  std::filesystem::create_symlink("../elsewhere/settings.txt", sandbox.File());
  HKEY key = Create("SOFTWARE\\ORVENTA");
  EXPECT_EQ(SetText(key, "Ejecutable", "matlab.exe"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::is_symlink(sandbox.File()));
  const std::string text = ReadText(real);
  EXPECT_NE(text.find("\"Ejecutable\"=\"matlab.exe\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"CD\"=\"d:\""), std::string::npos) << text;
}

// A FIFO, or a link to one, would block every launcher at its first call: it
// is named as unreadable and never replaced. A read-only file is read and
// never replaced.
TEST_F(RegistryTest, OnlyAWritableRegularFileIsReplaced) {
  namespace fs = std::filesystem;
  fs::create_directories(sandbox.File().parent_path());
  special_files::MakeFifo((sandbox.Folder() / "pipe").string());
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link to a FIFO" : "a FIFO");
    fs::remove(sandbox.File());
    if (linked) {
      fs::create_symlink(sandbox.Folder() / "pipe", sandbox.File());
    } else {
      special_files::MakeFifo(sandbox.File().string());
    }
    const auto damage = UserProblem();
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(damage->kind, RegistryProblem::Kind::Unreadable);
    HKEY key = Create("SOFTWARE\\ORVENTA");
    EXPECT_EQ(SetText(key, "Directorio", "E:\\Matlab"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(fs::is_fifo(sandbox.File()));
  }

  fs::remove(sandbox.File());
  const std::string text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"CD\"=\"d:\"\n";
  sandbox.Write(text);
  fs::permissions(sandbox.File(), fs::perms(0444));
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, "CD", "e:"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "CD"), "d:");
  EXPECT_EQ(ReadText(sandbox.File()), text);
}

constexpr int VALUES = 25;

std::string ValueName(int writer, int value) { return "w" + std::to_string(writer) + "v" + std::to_string(value); }

// Writer w's own values, each one store of its own.
CHILD_ROLE(WriteOwnValues) {
  const int writer = std::stoi(args.at(0));
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key) != ERROR_SUCCESS) return 1;
  for (int v = 0; v < VALUES; ++v) {
    const std::string name = ValueName(writer, v);
    if (RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>(name.size() + 1)) != ERROR_SUCCESS) {
      return 1;
    }
  }
  return 0;
}

// Each writer is a process of its own, as two launchers started at once are.
TEST_F(RegistryTest, WritersInOtherProcessesKeepEveryValue) {
  constexpr int WRITERS = 4;
  RegCloseKey(Create("SOFTWARE\\ORVENTA"));
  std::vector<std::unique_ptr<child_process::ChildProcess>> writers;
  for (int w = 0; w < WRITERS; ++w) {
    writers.push_back(std::make_unique<child_process::ChildProcess>("WriteOwnValues", std::vector{std::to_string(w)}));
  }
  for (const auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);
  for (int w = 0; w < WRITERS; ++w) {
    for (int v = 0; v < VALUES; ++v) {
      const std::string name = ValueName(w, v);
      EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", name.c_str()), name);
    }
  }
}

// A drive's folder must be a text; any other value names its line, as a line
// that cannot be read at all does, and nothing of the file is used.
TEST_F(RegistryTest, ADriveValueThatIsNoTextDamagesItsLine) {
  struct Case {
    std::string value;
    std::optional<std::string> folder;  // none: the line is damaged
  };
  const Case cases[] = {
      {"\"/media/cdrom\"", "/media/cdrom"},
      {"\"\"", ""},
      {"hex(1):00", ""},
      {"hex(1):2f,6d,00", "/m"},
      {"hex(1):", std::nullopt},
      {"hex(1):2f,6d", std::nullopt},
      {"hex(1):2f,00,6d,00", std::nullopt},
      {"hex(1):2f,0a,6d,00", std::nullopt},
      {"hex(0):", std::nullopt},
      {"hex(2):2f,00", std::nullopt},
      {"hex(3):", std::nullopt},
      {"hex(4):2f,00,00,00", std::nullopt},
      {"hex(7):2f,00,00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string line = "\"D\"=" + c.value;
    sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d:\"\n[Drives]\n" + line + "\n");
    const auto damage = UserProblem();
    if (c.folder) {
      EXPECT_FALSE(damage.has_value());
      EXPECT_EQ(RegistryDrives(), (std::map<char, std::string>{{'D', *c.folder}}));
      EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "d:");
    } else {
      ASSERT_TRUE(damage.has_value());
      EXPECT_EQ(damage->line, 4);
      EXPECT_EQ(damage->text, line);
      EXPECT_TRUE(RegistryDrives().empty());
      EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "<no key>");
    }
  }
}

TEST_F(RegistryTest, TheDrivesSectionSurvivesWritesToKeys) {
  sandbox.Write("[Drives]\n\"d\"=\"/media/cdrom\"\n\"C\"=\"/srv/c\"\n");
  RegCloseKey(Create("SOFTWARE\\ORVENTA"));
  EXPECT_EQ(RegistryDrives(), (std::map<char, std::string>{{'C', "/srv/c"}, {'D', "/media/cdrom"}}));
}

}  // namespace

namespace {

// What a launcher does to store its choice: the key written afresh.
LONG StoreChoice(const std::string& folder, const std::string& program) {
  return RegistryTransaction([&] {
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA");
    HKEY key = 0;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  ACCESS, nullptr, &key, nullptr);
    for (const auto& [name, text] : {std::pair{"Directorio", folder}, std::pair{"Ejecutable", program}}) {
      if (status == ERROR_SUCCESS) {
        status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
      }
    }
    RegCloseKey(key);
    return status;
  });
}

}  // namespace

// A file an administrator wrote keeps its line ends, comments and every key
// and value no call touched; only the changed lines are written again.
TEST_F(RegistryTest, LineEndsOfEveryKindAreReadAndASaveKeepsWhatItDoesNotChange) {
  const auto text = [](const std::vector<std::string>& lines, const std::string& end) {
    std::string out;
    for (const std::string& line : lines) out += line + end;
    return out;
  };
  const std::vector<std::string> before = {
      "; Ajustes del aula, escritos a mano",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]",
      "\"Directorio\"=\"C:\\\\viejo\"",
      "; lo puso el administrador",
      "\"Ejecutable\"=\"viejo.exe\"",
      "",
      "[HKEY_CURRENT_USER\\Software\\Otro]",
      "  \"Desconocido\"=hex(3):01,02",
      "",
      "[Drives]",
      "\"D\"=\"/srv/curso\"",
  };
  std::vector<std::string> after = before;
  after[2] = "\"Directorio\"=\"C:\\\\nuevo\"";
  after[4] = "\"Ejecutable\"=\"nuevo.exe\"";
  for (const char* line : {"", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]", "\"CD\"=\"d: [curso]\""}) {
    after.push_back(line);
  }
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    sandbox.Write(text(before, end));
    EXPECT_FALSE(UserProblem().has_value());
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "viejo.exe");
    EXPECT_EQ(RegistryDrives(), (std::map<char, std::string>{{'D', "/srv/curso"}}));

    ASSERT_EQ(StoreChoice("C:\\nuevo", "nuevo.exe"), ERROR_SUCCESS);
    HKEY key = Create("SOFTWARE\\ORVENTACD");
    ASSERT_EQ(SetText(key, "CD", "d: [curso]"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadText(sandbox.File()), text(after, end));
  }

  // A file of comments alone is only added to.
  sandbox.Write("; solo comentarios\r; [HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\r");
  ASSERT_EQ(StoreChoice("C:\\m", "m.exe"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(sandbox.File()),
            "; solo comentarios\r; [HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\r\r"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\r\"Directorio\"=\"C:\\\\m\"\r\"Ejecutable\"=\"m.exe\"\r");
}

TEST_F(RegistryTest, ATransactionChangesTheFileWithAllItsCallsOrNotAtAll) {
  ASSERT_EQ(StoreChoice("C:\\viejo", "viejo.exe"), ERROR_SUCCESS);
  const std::string stored = ReadText(sandbox.File());
  const LONG status = RegistryTransaction([&] {
    EXPECT_EQ(StoreChoice("C:\\nuevo", "nuevo.exe"), ERROR_SUCCESS);
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "C:\\nuevo");
    return RegSetValueExA(98765, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  });
  EXPECT_EQ(status, ERROR_INVALID_HANDLE);
  EXPECT_EQ(ReadText(sandbox.File()), stored);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "C:\\viejo");
}

// Every call reads the whole file: one past the bound is refused from its
// size alone, never read and never written.
TEST_F(RegistryTest, AFilePastOneMebibyteIsDamagedAndNeverRead) {
  constexpr uintmax_t BOUND = uintmax_t{1} << 20;
  const std::string start = "[Drives]\n\"D\"=\"/srv/curso\"\n;";
  for (uintmax_t size : {BOUND, BOUND + 1, uintmax_t{2} << 30}) {
    SCOPED_TRACE(size);
    sandbox.Write(start + std::string(BOUND - start.size() - 1, 'x') + "\n");
    std::filesystem::resize_file(sandbox.File(), size);
    const auto damage = UserProblem();
    if (size == BOUND) {
      EXPECT_FALSE(damage.has_value());
      EXPECT_EQ(RegistryDrives(), (std::map<char, std::string>{{'D', "/srv/curso"}}));
      continue;
    }
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(damage->kind, RegistryProblem::Kind::TooLarge);
    EXPECT_EQ(damage->file, sandbox.File());
    EXPECT_TRUE(RegistryDrives().empty());
    EXPECT_EQ(StoreChoice("C:\\m", "m.exe"), ERROR_SUCCESS);
    EXPECT_EQ(std::filesystem::file_size(sandbox.File()), size);
  }
}

// The lock is the user's own file beside the settings: one that cannot be
// used, or that another user could hold for ever, makes a change fail with
// its own code and leave the file as it was, and reading goes on.
TEST_F(RegistryTest, AChangeThatCannotTakeTheLockFailsAndChangesNothing) {
  namespace fs = std::filesystem;
  const fs::path lock = sandbox.File().string() + ".lock";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  std::vector<Case> cases = {
      {"a folder", [&] { fs::create_directory(lock); }},
      {"a link", [&] { fs::create_symlink(sandbox.Folder() / "elsewhere", lock); }},
      {"a FIFO", [&] { special_files::MakeFifo(lock.string()); }},
  };
  // Only root can give a file to another user.
  if (::geteuid() == 0) {
    cases.push_back({"another user's", [&] {
                       vbrt_test::WriteText(lock, "");
                       ASSERT_EQ(::chown(lock.c_str(), special_files::OTHER_USER, special_files::OTHER_USER), 0);
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock);
    ASSERT_EQ(StoreChoice("C:\\viejo", "viejo.exe"), ERROR_SUCCESS);
    const std::string stored = ReadText(sandbox.File());
    fs::remove_all(lock);
    c.make();
    EXPECT_EQ(StoreChoice("C:\\nuevo", "nuevo.exe"), ERROR_LOCK_FAILED);
    const auto failure = RegistryLastFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->file, lock);
    EXPECT_NE(failure->error, 0);
    EXPECT_EQ(ReadText(sandbox.File()), stored);
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "C:\\viejo");
    EXPECT_FALSE(RegistryLastFailure().has_value());
  }
  fs::remove_all(lock);
}

const std::string MACHINE_CHOICES =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"C:\\\\lab\"\n\"Ejecutable\"=\"lab.exe\"\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d:\"\n";

// A key the user's file names stands for that key whole; the others, and
// the drive letters the user's file does not map, are the machine's.
TEST_F(RegistryTest, TheUsersFileIsReadOverTheMachinesKeyByKey) {
  sandbox.WriteMachine(MACHINE_CHOICES + "[Drives]\n\"D\"=\"/srv/lab\"\n\"E\"=\"/srv/e\"\n");
  sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"mio.exe\"\n[Drives]\n\"d\"=\"/home/mio\"\n");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "mio.exe");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "<no value>");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "d:");
  EXPECT_EQ(RegistryDrives(), (std::map<char, std::string>{{'D', "/home/mio"}, {'E', "/srv/e"}}));
  EXPECT_TRUE(RegistryProblems().empty());

  // Withdrawn by the user, the machine's key is not there at all.
  sandbox.Write("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "<no key>");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "lab.exe");
}

// "[-KEY]" withdraws the key and every key below it, as in registry files;
// a key the user's file states below it is the user's own and stays.
TEST_F(RegistryTest, AWithdrawnKeyTakesEveryKeyBelowItFromTheMachines) {
  sandbox.WriteMachine("[HKEY_CLASSES_ROOT\\mfile]\n@=\"MATLAB\"\n[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n"
                       "@=\"C:\\\\lab\\\\matlab.exe %1\"\n[HKEY_CLASSES_ROOT\\mfile\\DefaultIcon]\n@=\"i\"\n"
                       "[HKEY_CLASSES_ROOT\\mfilex]\n@=\"x\"\n");
  const auto opens = [](const char* sub) {
    HKEY key = 0;
    const bool opened = RegOpenKeyExA(HKEY_CLASSES_ROOT, sub, 0, ACCESS, &key) == ERROR_SUCCESS;
    RegCloseKey(key);
    return opened;
  };
  struct Case {
    const char* own;
    std::vector<std::pair<const char*, bool>> keys;  // and whether each is there
  };
  const Case cases[] = {
      {"[-HKEY_CLASSES_ROOT\\mfile]\n",
       {{"mfile", false}, {"mfile\\Shell", false}, {"mfile\\Shell\\open\\command", false},
        {"mfile\\DefaultIcon", false}, {"mfilex", true}}},
      {"[-HKEY_CLASSES_ROOT\\mfile\\Shell]\n",
       {{"mfile", true}, {"mfile\\Shell\\open", false}, {"mfile\\DefaultIcon", true}}},
      {"[-HKEY_CLASSES_ROOT\\mfile]\n[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n@=\"mio %1\"\n",
       {{"mfile\\Shell\\open\\command", true}, {"mfile\\DefaultIcon", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    sandbox.Write(c.own);
    for (const auto& [sub, there] : c.keys) EXPECT_EQ(opens(sub), there) << sub;
  }
  EXPECT_TRUE(RegistryProblems().empty());
}

// Every change goes to the user's file and the machine's stays byte for
// byte: a value set in a key of the machine's takes the whole key into the
// user's file, a key deleted is withdrawn there with a "[-KEY]" line, and a
// key made again takes the line back.
TEST_F(RegistryTest, ChangesGoToTheUsersFileAndTheMachinesStaysAsItWas) {
  sandbox.WriteMachine(MACHINE_CHOICES);
  HKEY key = 0;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, "Ejecutable", "mio.exe"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(ReadText(sandbox.File())
                .find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"C:\\\\lab\"\n\"Ejecutable\"=\"mio.exe\"\n"),
            std::string::npos)
      << ReadText(sandbox.File());
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Directorio"), "C:\\lab");

  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTACD"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA"), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "<no key>");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "<no key>");
  std::string own = ReadText(sandbox.File());
  EXPECT_EQ(own.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]"), std::string::npos) << own;
  EXPECT_NE(own.find("\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n"), std::string::npos) << own;
  EXPECT_NE(own.find("\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n"), std::string::npos) << own;

  DWORD disposition = 0;
  RegCloseKey(Create("SOFTWARE\\ORVENTACD", &disposition));
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "<no value>");
  own = ReadText(sandbox.File());
  EXPECT_EQ(own.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]"), std::string::npos) << own;
  EXPECT_NE(own.find("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n"), std::string::npos) << own;
  EXPECT_EQ(ReadText(sandbox.MachineFile()), MACHINE_CHOICES);
}

// An administrator who stores the lab's choices with the machine's file as
// their own changes that file itself: a key deleted goes, with no "[-KEY]".
TEST_F(RegistryTest, TheMachinesFileAsTheUsersOwnIsChangedItself) {
  const vbrt_test::ScopedEnv same("VBRT_REGISTRY", sandbox.MachineFile().string());
  sandbox.WriteMachine(MACHINE_CHOICES);
  ASSERT_EQ(StoreChoice("C:\\nuevo", "nuevo.exe"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTACD"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(sandbox.MachineFile()),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"C:\\\\nuevo\"\n\"Ejecutable\"=\"nuevo.exe\"\n");
  EXPECT_FALSE(std::filesystem::exists(sandbox.File()));
  EXPECT_TRUE(RegistryProblems().empty());
}

// A settings file that someone other than root and the user could change,
// or that lies in a folder they could change, is not read and is named with
// who could change it; the user's file so is not written either.
TEST_F(RegistryTest, AFileOrFolderOthersMayWriteIsNotUsed) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    bool machine;
    fs::path changed;  // the file or folder whose mode is set
    mode_t mode;
    Distrust problem;
  };
  const Case cases[] = {
      {"machine's file writable by its group", true, sandbox.MachineFile(), 0664, Distrust::GROUP_WRITABLE},
      {"machine's folder writable by its group", true, sandbox.MachineFile().parent_path(), 02775,
       Distrust::GROUP_WRITABLE},
      {"machine's file writable by all", true, sandbox.MachineFile(), 0646, Distrust::WORLD_WRITABLE},
      {"user's file writable by its group", false, sandbox.File(), 0664, Distrust::GROUP_WRITABLE},
      {"user's folder writable by all", false, sandbox.File().parent_path(), 0777, Distrust::WORLD_WRITABLE},
  };
  // Write permission for a group counts when it is not the owner's own.
  const std::optional<gid_t> shared = lab_accounts::SharedGroup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.problem == Distrust::GROUP_WRITABLE && !shared) continue;
    sandbox.WriteMachine("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d:\"\n");
    sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"mio.exe\"\n");
    const fs::perms before = fs::status(c.changed).permissions();
    struct stat owner {};
    ASSERT_EQ(stat(c.changed.c_str(), &owner), 0);
    if (c.problem == Distrust::GROUP_WRITABLE) {
      ASSERT_EQ(chown(c.changed.c_str(), static_cast<uid_t>(-1), *shared), 0);
    }
    ASSERT_EQ(chmod(c.changed.c_str(), c.mode), 0);
    const std::vector<RegistryProblem> problems = RegistryProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, RegistryProblem::Kind::Untrusted);
    EXPECT_EQ(problems[0].machine, c.machine);
    EXPECT_EQ(problems[0].file, c.machine ? sandbox.MachineFile() : sandbox.File());
    EXPECT_EQ(problems[0].trust.problem, c.problem);
    EXPECT_EQ(problems[0].trust.culprit, c.changed.string());
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), c.machine ? "<no key>" : "d:");
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), c.machine ? "mio.exe" : "<no key>");
    if (!c.machine) {
      const std::string own = ReadText(sandbox.File());
      ASSERT_EQ(StoreChoice("C:\\nuevo", "nuevo.exe"), ERROR_SUCCESS);
      EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "nuevo.exe");
      EXPECT_EQ(ReadText(sandbox.File()), own);
    }
    ASSERT_EQ(chown(c.changed.c_str(), static_cast<uid_t>(-1), owner.st_gid), 0);
    fs::permissions(c.changed, before);
  }
  EXPECT_TRUE(RegistryProblems().empty());
}

// A user's file is neither read nor made in a folder others may write: a
// name there could be a link planted to make a store write elsewhere. The
// run keeps its changes in memory.
TEST_F(RegistryTest, AUsersFileInAFolderOthersMayWriteIsNeitherReadNorMade) {
  namespace fs = std::filesystem;
  const fs::path folder = sandbox.File().parent_path();
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms(0777));
  const auto problem = UserProblem();
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->trust.problem, Distrust::WORLD_WRITABLE);
  EXPECT_EQ(problem->trust.culprit, folder.string());
  EXPECT_EQ(StoreChoice("C:\\m", "m.exe"), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "m.exe");
  EXPECT_FALSE(fs::exists(sandbox.File()));
  fs::permissions(folder, fs::perms(0755));
  EXPECT_EQ(StoreChoice("C:\\m", "m.exe"), ERROR_SUCCESS);
  EXPECT_EQ(fs::status(sandbox.File()).permissions(), fs::perms(0644));
}

// The folders a store makes for the user's file are rwxr-xr-x less the
// umask, whatever the umask would let the group or others write.
TEST_F(RegistryTest, TheFoldersAStoreMakesAreWritableByTheUserAlone) {
  namespace fs = std::filesystem;
  const fs::path top = sandbox.Folder() / "nueva";
  const vbrt_test::ScopedEnv file("VBRT_REGISTRY", (top / "ajustes" / "registry.txt").string());
  for (const auto& [umask, mode] : {std::pair<mode_t, mode_t>{002, 0755}, {000, 0755}, {027, 0750}}) {
    SCOPED_TRACE(umask);
    fs::remove_all(top);
    const mode_t before = ::umask(umask);
    const LONG stored = StoreChoice("C:\\m", "m.exe");
    ::umask(before);
    EXPECT_EQ(stored, ERROR_SUCCESS);
    EXPECT_EQ(special_files::Mode(top), mode);
    EXPECT_EQ(special_files::Mode(top / "ajustes"), mode);
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "m.exe");
  }
}

// A store that can make only some of the folders (a name too long for the
// system) leaves none that the group could write.
TEST_F(RegistryTest, AStoreThatStopsMakingFoldersHalfWayLeavesNoneTheGroupCouldWrite) {
  namespace fs = std::filesystem;
  const fs::path top = sandbox.Folder() / "nueva";
  const vbrt_test::ScopedEnv file("VBRT_REGISTRY",
                                  (top / "ajustes" / std::string(NAME_MAX + 1, 'x') / "registry.txt").string());
  const mode_t before = ::umask(002);
  const LONG stored = StoreChoice("C:\\m", "m.exe");
  ::umask(before);
  EXPECT_NE(stored, ERROR_SUCCESS);
  ASSERT_TRUE(fs::exists(top / "ajustes"));
  EXPECT_EQ(special_files::Mode(top), 0755u);
  EXPECT_EQ(special_files::Mode(top / "ajustes"), 0755u);
}

// A run reads each settings file once for as long as it stays as it was,
// however many calls read it.
TEST_F(RegistryTest, ARunReadsEachSettingsFileOnceWhileItStaysAsItWas) {
  sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"propio.exe\"\n");
  sandbox.WriteMachine("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d:\"\n");
  ASSERT_NO_FATAL_FAILURE(WaitUntilSettled(sandbox.File()));
  ASSERT_NO_FATAL_FAILURE(WaitUntilSettled(sandbox.MachineFile()));
  FileOpens own(sandbox.File()), machine(sandbox.MachineFile());
  ASSERT_TRUE(own.Watching() && machine.Watching());
  for (int call = 0; call < 5; ++call) {
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "propio.exe");
    EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTACD", "CD"), "d:");
  }
  EXPECT_EQ(own.Take(), 1);
  EXPECT_EQ(machine.Take(), 1);
}

// A store reads the user's file once, under its lock: a reading before it
// could be another launcher's old file.
TEST_F(RegistryTest, AStoreReadsTheUsersFileOnceAndUnderItsLock) {
  sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OTRO]\n\"Valor\"=\"1\"\n");
  const std::filesystem::path lock = sandbox.File().string() + ".lock";
  vbrt_test::WriteText(lock, "");
  // Another launcher holds the lock until the store waits for it.
  const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  FileOpens file(sandbox.File()), lockOpens(lock);
  ASSERT_TRUE(file.Watching() && lockOpens.Watching());
  LONG stored = ERROR_SUCCESS;
  std::thread store([&] { stored = StoreChoice("C:\\m", "m.exe"); });
  const int lockOpened = lockOpens.Take(HANG_GUARD_MS);
  const int openedBeforeTheLock = file.Take();
  ::close(other);
  store.join();
  ASSERT_EQ(lockOpened, 1) << "the store never came to its lock";
  EXPECT_EQ(openedBeforeTheLock, 0);
  EXPECT_EQ(file.Take(), 1 - openedBeforeTheLock);
  EXPECT_EQ(stored, ERROR_SUCCESS);
  EXPECT_EQ(ReadValue("SOFTWARE\\OTRO", "Valor"), "1");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "m.exe");
}

// A value named twice in its key is read from its first line; a change
// writes that line again and leaves the other as it was.
TEST_F(RegistryTest, AValueNamedTwiceIsReadAndChangedAtItsFirstLine) {
  sandbox.Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"a\"\n\"CD\"=\"d:\"\n"
                "\"EJECUTABLE\"=\"b\"\n\"Otro\"=\"o\"\n");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "ejecutable"), "a");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Otro"), "o");
  HKEY key = Create("SOFTWARE\\ORVENTA");
  EXPECT_EQ(SetText(key, "Ejecutable", "c"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(key, "Nuevo", "n"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadText(sandbox.File()),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"c\"\n\"CD\"=\"d:\"\n"
            "\"EJECUTABLE\"=\"b\"\n\"Otro\"=\"o\"\n\"Nuevo\"=\"n\"\n");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Otro"), "o");
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "CD"), "d:");
}

// A change that would take the user's file past the bound fails, says so and
// leaves the file as it was; one that still fits is made.
TEST_F(RegistryTest, AChangePastTheBoundFailsAndKeepsTheFile) {
  constexpr size_t BOUND = size_t{1} << 20;
  const std::string start = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"m.exe\"\n;";
  sandbox.Write(start + std::string(BOUND - 40 - start.size() - 1, 'x') + "\n");
  const std::string before = ReadText(sandbox.File());
  ASSERT_EQ(before.size(), BOUND - 40);
  EXPECT_EQ(StoreChoice("C:\\Archivos de programa\\MATLAB\\R2024b\\bin", "matlab.exe"), ERROR_WRITE_FAULT);
  const auto failure = RegistryLastFailure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->file, sandbox.File());
  EXPECT_EQ(failure->error, SETTINGS_PAST_BOUND);
  EXPECT_EQ(ReadText(sandbox.File()), before);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "m.exe");

  EXPECT_EQ(StoreChoice("C:\\m", "n.exe"), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue("SOFTWARE\\ORVENTA", "Ejecutable"), "n.exe");
  EXPECT_LE(std::filesystem::file_size(sandbox.File()), BOUND);
}

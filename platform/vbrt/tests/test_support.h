#pragma once

// Helpers for tests of the launchers' runtime: a temporary folder, a registry
// file inside it, and a fake program that records how it was started.

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vbrt/drives.h"

namespace vbrt_test {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text as a quoted value of a settings file holds it.
inline std::string SettingsText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// A host path as the launchers name it on drive C:, "/" unmapped.
inline std::string OnDriveC(const fs::path& host) {
  std::string windows = "C:" + host.string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

// Where the system keeps files in memory (a tmpfs), if it has such a place
// that anyone may use, as /tmp, and whose programs may run; else the folder
// for temporaries.
inline fs::path InMemoryTemporaries() {
  struct statfs info {};
  const bool usable = ::statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC && !(info.f_flags & ST_NOEXEC) &&
                      ::access("/dev/shm", W_OK | X_OK) == 0;
  return usable ? fs::path("/dev/shm") : fs::temp_directory_path();
}

class TempFolder {
 public:
  explicit TempFolder(const fs::path& base = fs::temp_directory_path()) {
    std::string pattern = (base / "vbrt-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Points the registry stand-in at a user's file and a machine's file of its
// own (neither there yet) for the life of the object, with a mount table of
// its own that lists nothing until SetMounts.
class RegistrySandbox {
 public:
  explicit RegistrySandbox(const fs::path& base = fs::temp_directory_path())
      : folder_(base),
        file_(folder_.Path() / "config" / "registry.txt"),
        machineFile_(folder_.Path() / "etc" / "registry.txt"),
        user_("VBRT_REGISTRY", file_.string()),
        machine_("VBRT_MACHINE_REGISTRY", machineFile_.string()) {
    vbrt::SetMountSource({folder_.Path() / "mounts", folder_.Path() / "root", "tester"});
  }
  ~RegistrySandbox() { vbrt::SetMountSource({}); }
  const fs::path& File() const { return file_; }
  const fs::path& MachineFile() const { return machineFile_; }
  const fs::path& Folder() const { return folder_.Path(); }
  // The user's file and the machine's, with the rights a launcher trusts.
  void Write(const std::string& text) const { WriteSettings(file_, text); }
  void WriteMachine(const std::string& text) const { WriteSettings(machineFile_, text); }
  // Writes a drive table (and nothing else) into the registry file.
  void SetDrives(const std::map<char, fs::path>& drives) const {
    std::string text = "[Drives]\n";
    for (const auto& [letter, folder] : drives) {
      text += "\"" + std::string(1, letter) + "\"=\"" + folder.string() + "\"\n";
    }
    Write(text);
  }
  // Writes the mount table: each mount point is made as a folder below Root().
  void SetMounts(const std::vector<std::string>& points) const {
    std::string table = "/dev/vda / ext4 rw 0 0\n";
    for (const std::string& point : points) {
      fs::create_directories(Root() / fs::path(point).relative_path());
      std::string escaped;
      for (char c : point) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
      table += "/dev/sr0 " + escaped + " iso9660 ro 0 0\n";
    }
    WriteText(folder_.Path() / "mounts", table);
  }
  // Where the mount table's folders are.
  fs::path Root() const { return folder_.Path() / "root"; }

 private:
  static void WriteSettings(const fs::path& file, const std::string& text) {
    WriteText(file, text);
    fs::permissions(file, fs::perms(0644));
  }

  TempFolder folder_;
  fs::path file_;
  fs::path machineFile_;
  ScopedEnv user_;
  ScopedEnv machine_;
};

// A shell script that writes its own path, its working folder and its
// arguments, one a line, to record, then what a further command prints.
inline void WriteRecorder(const fs::path& script, const fs::path& record, const std::string& command = "") {
  WriteText(script,
            "#!/bin/sh\n"
            "{ printf '%s\\n' \"$0\"; pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; " +
                command + (command.empty() ? "" : "; ") + "} > '" + record.string() + ".tmp' && mv '" +
                record.string() + ".tmp' '" + record.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all, fs::perm_options::replace);
}

// Tries of 10 ms a recorder's record is waited for: two minutes, only a
// guard against a program that never started.
inline constexpr int RECORD_TRIES = 12000;

// The first of the records to be written, and its lines, once a recorder
// has run; nullopt after the tries. When the recorder is started
// by this process itself (byThisProcess), nullopt comes at once once this
// process has no child left that could still write one.
struct Record {
  fs::path file;
  std::vector<std::string> lines;
};
inline std::optional<Record> WaitForFirstRecord(const std::vector<fs::path>& records, int tries = RECORD_TRIES,
                                                bool byThisProcess = false) {
  auto firstWritten = [&]() -> std::optional<Record> {
    for (const fs::path& record : records) {
      if (!fs::exists(record)) continue;
      Record written{record, {}};
      std::istringstream in(ReadText(record));
      for (std::string line; std::getline(in, line);) written.lines.push_back(line);
      return written;
    }
    return std::nullopt;
  };
  for (int i = 0; i < tries; ++i) {
    if (auto written = firstWritten()) return written;
    // A recorder writes its record before it ends, so once no child is
    // left, one more look is the last.
    siginfo_t child{};
    if (byThisProcess && ::waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD) {
      return firstWritten();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

inline std::optional<std::vector<std::string>> WaitForRecord(const fs::path& record, int tries = RECORD_TRIES,
                                                             bool byThisProcess = false) {
  auto written = WaitForFirstRecord({record}, tries, byThisProcess);
  if (!written) return std::nullopt;
  return std::move(written->lines);
}

}  // namespace vbrt_test

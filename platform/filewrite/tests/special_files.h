// For tests of the programs' writers and readers: the things that stand
// where a file should, and the leftovers of a killed writer.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace special_files {

inline void MakeFifo(const std::string& path) { ::mkfifo(path.c_str(), 0666); }

// A pid that no process has now: a child's, once it has ended.
inline pid_t EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A temporary of file as a writer leaves it when killed in the middle of a
// save; its name.
inline std::string LeaveAbandonedTemporary(const std::string& file) {
  const std::string temporary = file + "." + std::to_string(EndedPid()) + "-0.tmp";
  std::ofstream(temporary, std::ios::binary) << "half a file";
  return temporary;
}

// A device that takes no byte, as /dev/full: made here where the system lets
// us; otherwise a link to /dev/full, which only root could harm if a writer
// replaced it. False when neither is safe.
inline bool MakeFullDevice(const std::string& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return true;
  if (::geteuid() == 0) return false;
  std::error_code ec;
  std::filesystem::create_symlink("/dev/full", path, ec);
  return !ec;
}

inline bool IsCharacterDevice(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

inline std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline mode_t Mode(const std::filesystem::path& file) {
  struct stat status {};
  ::stat(file.c_str(), &status);
  return status.st_mode & 07777;
}

// Every entry under folder, with what it is and, for a file, its mode and
// contents: what a write may have changed.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      entries[name] = "file " + std::to_string(Mode(entry.path())) + " " + Contents(entry.path());
    } else {
      entries[name] = "other " + std::to_string(static_cast<int>(status.type()));
    }
  }
  return entries;
}

// Another user of the machine, without root's right to open any file.
inline constexpr uid_t OTHER_USER = 65534;

// Runs body in a child process, as OTHER_USER where this runs as root;
// whether it returned true.
inline bool InChild(const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool asOther = ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 &&
                                              ::setresgid(OTHER_USER, OTHER_USER, OTHER_USER) == 0 &&
                                              ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) == 0);
    ::_exit(asOther && body() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A link to target made by OTHER_USER, as another user would plant it; only
// root can make it so.
inline bool PlantLink(const std::string& target, const std::string& link) {
  const std::string user = std::to_string(OTHER_USER);
  const std::string reuid = "--reuid=" + user;
  const std::string regid = "--regid=" + user;
  const pid_t child = ::fork();
  if (child == 0) {
    ::execlp("setpriv", "setpriv", reuid.c_str(), regid.c_str(), "--clear-groups", "ln", "-s", target.c_str(),
             link.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace special_files

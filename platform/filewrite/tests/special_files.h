// For tests of the programs' writers and readers: the things that stand
// where a file should, and the leftovers of a killed writer.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

}  // namespace special_files

// For tests of the programs' writers and readers: the things that stand
// where a file should, and the leftovers of a killed writer.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "test_support/child_process.h"

namespace special_files {

inline void MakeFifo(const std::string& path) { ::mkfifo(path.c_str(), 0666); }

// A pid that no process has now: a child's, once it has ended.
inline pid_t EndedPid() {
  child_process::ChildProcess child(child_process::Command{{"true"}});
  child.Wait();
  return child.Pid();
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

// How a child process runs as OTHER_USER where this runs as root.
inline child_process::Options AsOtherUser() {
  child_process::Options options;
  if (::geteuid() == 0) options.through = child_process::AsUser(OTHER_USER, OTHER_USER);
  return options;
}

// A link to target made by OTHER_USER, as another user would plant it; only
// root can make it so.
inline bool PlantLink(const std::string& target, const std::string& link) {
  child_process::Options options;
  options.through = child_process::AsUser(OTHER_USER, OTHER_USER);
  return child_process::Run(child_process::Command{{"ln", "-s", target, link}}, options) == 0;
}

}  // namespace special_files

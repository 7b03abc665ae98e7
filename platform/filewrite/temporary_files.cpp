#include "platform/filewrite/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view TEMPORARY_ENDING = ".tmp";
constexpr int CREATE_ATTEMPTS = 100;

// Unique within the process; the pid makes the name unique between processes.
std::atomic<unsigned> nextSerial{0};

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's pid in "<name>.<pid>-<serial>.tmp", or 0 when entry is no
// temporary of name.
pid_t WriterOf(std::string_view entry, std::string_view name) {
  if (!entry.starts_with(name) || !entry.ends_with(TEMPORARY_ENDING)) return 0;
  entry.remove_prefix(name.size());
  if (!entry.starts_with('.') || entry.size() <= 1 + TEMPORARY_ENDING.size()) return 0;
  entry = entry.substr(1, entry.size() - 1 - TEMPORARY_ENDING.size());
  const size_t dash = entry.find('-');
  if (dash == std::string_view::npos || !AllDigits(entry.substr(0, dash)) || !AllDigits(entry.substr(dash + 1))) {
    return 0;
  }
  pid_t pid = 0;
  std::from_chars(entry.data(), entry.data() + dash, pid);
  return pid;
}

// A process of another user answers EPERM, and it runs all the same.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Its writer holds the lock until the temporary is renamed or removed, so a
// temporary whose lock can be taken has no writer left. While this holds
// the lock, no writer can be given the same name: the file still stands.
void RemoveUnlocked(const std::string& temporary) {
  // A temporary may be write-only (a file of mode 0200, a umask that takes
  // the read bit); either kind of open carries the lock.
  constexpr int FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(temporary.c_str(), O_RDONLY | FLAGS);
  if (fd < 0 && errno == EACCES) fd = ::open(temporary.c_str(), O_WRONLY | FLAGS);
  if (fd < 0) return;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(temporary.c_str());
  }
  ::close(fd);
}

}  // namespace

std::string FolderOf(const std::string& file) {
  const std::filesystem::path path(file);
  return path.has_parent_path() ? path.parent_path().string() : ".";
}

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary) {
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    *temporary =
        target + "." + std::to_string(::getpid()) + "-" + std::to_string(nextSerial++) + std::string(TEMPORARY_ENDING);
    const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;  // left by an earlier process of the same pid
    if (fd < 0) return -1;
    // A writer that cannot see this process (another pid namespace) may
    // have taken the lock first, to remove the file. Where the file system
    // has no locks, the running pid alone keeps the file.
    const bool takenFirst = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat status {};
    if (!takenFirst && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

void RemoveAbandonedTemporaries(const std::string& target) {
  const std::string name = std::filesystem::path(target).filename().string();
  const std::string folder = FolderOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> abandoned;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = WriterOf(entry->d_name, name);
    if (writer > 0 && !Running(writer)) abandoned.push_back(folder + "/" + entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& temporary : abandoned) RemoveUnlocked(temporary);
}

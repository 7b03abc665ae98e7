#include "platform/vbrt/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/temporary_files.h"

namespace vbrt {

int MakeSettingsFolders(const std::filesystem::path& folder) {
  if (folder.empty()) return 0;
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (const int error = MakeSettingsFolders(folder.parent_path())) return error;
  }
  return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST ? 0 : errno;
}

SettingsLock::SettingsLock(const std::filesystem::path& settings) {
  std::string target;
  if (!FollowLinks(settings.string(), &target, &error_)) {
    file_ = target.empty() ? settings : std::filesystem::path(target);
    return;
  }
  file_ = target + ".lock";
  if ((error_ = MakeSettingsFolders(FolderOf(target))) != 0) {
    file_ = FolderOf(target);
    return;
  }
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = errno == ELOOP ? FILE_NOT_REGULAR : errno;
    return;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error_ = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error_ = FILE_NOT_REGULAR;
  } else if (status.st_uid != ::geteuid()) {
    // Another user could hold it for ever.
    error_ = EPERM;
  }
  while (error_ == 0 && ::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) error_ = errno;
  }
  if (error_ != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SettingsLock::~SettingsLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vbrt

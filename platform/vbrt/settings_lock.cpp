#include "platform/vbrt/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/temporary_files.h"
#include "platform/filewrite/trusted_file.h"

namespace vbrt {

int MakeSettingsFolders(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path p = folder; p.has_relative_path() && !fs::exists(fs::symlink_status(p, error)); p = p.parent_path()) {
    missing.push_back(p);
  }
  // Each is made with its mode: one made wider and narrowed after would be
  // open to the group for a moment, and for good if the making stopped
  // half way.
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    if (::mkdir(made->c_str(), 0755) == 0) continue;
    const int failure = errno;
    // Another launcher of the user's may have made it first.
    if (failure != EEXIST || !fs::is_directory(*made, error)) return failure;
  }
  return 0;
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
  // A folder just made in a folder others may write (as /tmp) may have been
  // made by one of them first.
  if (const TrustCheck trust = CheckTrusted(FolderOf(target), true); !trust.Trusted()) {
    file_ = trust.culprit;
    error_ = EPERM;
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

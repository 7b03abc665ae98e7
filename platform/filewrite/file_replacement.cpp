#include "platform/filewrite/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/path_walk.h"
#include "platform/filewrite/temporary_files.h"

namespace {

// Small writes (a record, a listing line) reach the system in blocks.
constexpr size_t BUFFER_SIZE = size_t{1} << 16;

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    data.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Gives the temporary the target's name. A rename over a file makes ext4
// write the new contents out at once (auto_da_alloc), which costs
// milliseconds and the multiplexer analysis replaces its log thousands of
// times; a file that need not be synced trades names with the old one
// instead, and the old one goes.
int Install(const std::string& temporary, const std::string& target, FileSync sync) {
  if (sync == FileSync::NONE &&
      ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(temporary.c_str()) == 0) return 0;
    // What took the target's name meanwhile (a folder) is given it back.
    const int error = errno;
    ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    return error;
  }
  return std::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// What the system itself does when fs.protected_symlinks is set, which it
// may not be.
bool MayFollow(const std::string& link, const struct stat& linkStatus) {
  if (linkStatus.st_uid == ::geteuid()) return true;
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool sharedSticky = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !sharedSticky || folder.st_uid == linkStatus.st_uid;
}

}  // namespace

int SyncFolderOf(const std::string& file) {
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

bool FollowLinks(const std::string& path, std::string* target, int* error) {
  const WalkEnd end = WalkPath(path, LinksFollowed::LAST_NAME, [](const WalkStep& step) {
    return !step.IsLink() || MayFollow(step.path, step.status);
  });
  if (end.stopped) {
    *target = end.path;
    *error = FILE_PLANTED_LINK;
    return false;
  }
  if (end.error != 0) {
    *error = end.error;
    return false;
  }
  *target = end.path;
  return true;
}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Fail(int error) {
  error_ = error;
  return false;
}

bool FileReplacement::Begin(const std::string& path, mode_t newFileMode) {
  Discard();
  error_ = 0;
  int error = 0;
  if (!FollowLinks(path, &target_, &error)) return Fail(error);
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return Fail(errno);
  if (exists && S_ISDIR(status.st_mode)) return Fail(EISDIR);
  if (exists && !S_ISREG(status.st_mode)) return Fail(FILE_NOT_REGULAR);
  // The folder's rights would let the rename replace a file that may not be
  // written; and root may write any file, so its bits are asked too.
  if (exists && (status.st_mode & 0222) == 0) return Fail(EACCES);
  if (exists && ::access(target_.c_str(), W_OK) != 0) return Fail(errno);

  RemoveAbandonedTemporaries(target_);
  fd_ = CreateTemporaryBeside(target_, exists ? S_IRUSR | S_IWUSR : newFileMode, &temporary_);
  if (fd_ < 0) return Fail(errno);
  if (exists && ::fchmod(fd_, status.st_mode & 0777) != 0) {
    error = errno;
    Discard();
    return Fail(error);
  }
  return true;
}

void FileReplacement::Write(std::string_view data) {
  if (fd_ < 0 || error_ != 0) return;
  buffer_.append(data);
  if (buffer_.size() >= BUFFER_SIZE) Flush();
}

void FileReplacement::Flush() {
  if (error_ == 0) error_ = WriteAll(fd_, buffer_);
  buffer_.clear();
}

bool FileReplacement::Commit(FileSync sync) {
  if (fd_ < 0) return Fail(error_ != 0 ? error_ : EBADF);
  Flush();
  if (error_ == 0 && sync == FileSync::FILE_AND_FOLDER && ::fsync(fd_) != 0) error_ = errno;
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (error_ == 0) error_ = Install(temporary_, target_, sync);
  if (error_ != 0) {
    Discard();
    return false;
  }
  temporary_.clear();
  if (sync == FileSync::FILE_AND_FOLDER) error_ = SyncFolderOf(target_);
  return error_ == 0;
}

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

bool ReplaceFileContents(const std::string& path, std::string_view contents, FileSync sync, int* error,
                         mode_t newFileMode) {
  FileReplacement replacement;
  bool replaced = replacement.Begin(path, newFileMode);
  if (replaced) {
    replacement.Write(contents);
    replaced = replacement.Commit(sync);
  }
  if (error != nullptr) *error = replacement.Error();
  return replaced;
}

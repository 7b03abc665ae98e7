#include "platform/vbrt/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"

namespace vbrt {

namespace {

// A name that keeps changing under the lock (a file replaced again and
// again) is given up on rather than waited for.
constexpr int MAX_REOPENS = 100;
constexpr size_t MAX_JOURNAL_HEADER = 128;

int WriteAllAt(int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    const ssize_t written = ::pwrite(fd, data.data(), data.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    data.remove_prefix(static_cast<size_t>(written));
    offset += written;
  }
  return 0;
}

int ReadAll(int fd, size_t size, std::string* out) {
  out->assign(size, '\0');
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out->data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out->resize(got);
  return 0;
}

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

// Names the file the change is for, so that a journal left for a file that
// has since been replaced or removed is never applied to its successor.
std::string JournalHeader(const struct stat& file, std::string_view contents) {
  char header[MAX_JOURNAL_HEADER];
  std::snprintf(header, sizeof header, "; journal %ju %ju %zu %016" PRIx64 "\n", static_cast<uintmax_t>(file.st_dev),
                static_cast<uintmax_t>(file.st_ino), contents.size(), Fnv1a(contents));
  return header;
}

int Lock(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsWriteRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

SharedFile::SharedFile(const std::filesystem::path& path, bool change, size_t maxSize) : maxSize_(maxSize) {
  std::string target;
  int error = 0;
  if (!FollowLinks(path.string(), &target, &error)) {
    Fail(error, path);
    return;
  }
  file_ = target;
  journal_ = file_;
  journal_ += ".journal";
  Open(change);
}

SharedFile::~SharedFile() {
  if (journalFd_ >= 0) ::close(journalFd_);
  if (fd_ >= 0) ::close(fd_);
}

bool SharedFile::Fail(int error, const std::filesystem::path& file) {
  error_ = error;
  errorFile_ = file;
  return false;
}

std::optional<SharedFile::State> SharedFile::Refused(const struct stat& status) const {
  if (S_ISDIR(status.st_mode)) return State::Folder;
  if (!S_ISREG(status.st_mode)) return State::NotRegular;
  if (static_cast<uintmax_t>(status.st_size) > maxSize_) return State::TooLarge;
  return std::nullopt;
}

void SharedFile::Open(bool change) {
  for (int attempt = 0; attempt < MAX_REOPENS; ++attempt) {
    struct stat named {};
    if (::stat(file_.c_str(), &named) != 0) {
      if (errno != ENOENT) {
        state_ = State::Unreadable;
        Fail(errno, file_);
        return;
      }
      state_ = State::Missing;
      if (!change) return;
      std::error_code ec;
      if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
      const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) {
        writeError_ = errno;
        writeErrorFile_ = file_;
        return;
      }
      ::close(fd);
      // Without it a crash may lose the new file's name.
      (void)SyncFolderOf(file_.string());
      continue;
    }
    if (const auto refused = Refused(named)) {
      state_ = *refused;
      return;
    }
    constexpr int OPEN_FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Root may write any file; its write bits are asked too.
    exclusive_ = change && (named.st_mode & 0222) != 0;
    writeError_ = change && !exclusive_ ? EACCES : 0;
    writeErrorFile_ = file_;
    fd_ = exclusive_ ? ::open(file_.c_str(), O_RDWR | OPEN_FLAGS) : -1;
    if (exclusive_ && fd_ < 0 && IsWriteRefusal(errno)) {
      exclusive_ = false;
      writeError_ = errno;
    }
    if (!exclusive_) fd_ = ::open(file_.c_str(), O_RDONLY | OPEN_FLAGS);
    if (fd_ < 0) {
      state_ = State::Unreadable;
      Fail(errno, file_);
      return;
    }
    if (const int error = Lock(fd_, exclusive_ ? LOCK_EX : LOCK_SH)) {
      state_ = State::LockFailed;
      Fail(error, file_);
      return;
    }
    // While this waited for the lock, the name may have been given to
    // another file.
    struct stat now {};
    if (::fstat(fd_, &status_) != 0 || ::stat(file_.c_str(), &now) != 0 || !SameFile(now, status_)) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    if (const auto refused = Refused(status_)) {
      state_ = *refused;
      return;
    }
    if (!OpenJournal()) {
      state_ = State::LockFailed;
      return;
    }
    std::string pending;
    if (ReadJournal(&pending)) {
      contents_ = std::move(pending);
      if (exclusive_) Finish();
    } else {
      if (const int error = ReadAll(fd_, static_cast<size_t>(status_.st_size), &contents_)) {
        state_ = State::Unreadable;
        Fail(error, file_);
        return;
      }
      // A journal cut short: its change never reached the file.
      if (exclusive_ && journalFd_ >= 0) (void)::ftruncate(journalFd_, 0);
    }
    state_ = State::Open;
    return;
  }
  state_ = State::LockFailed;
  Fail(EAGAIN, file_);
}

bool SharedFile::OpenJournal() {
  constexpr int FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!exclusive_) {
    // Only a regular file with something in it can hold a change; the
    // exclusive lock that writes one is not held while this reads.
    struct stat status {};
    if (::lstat(journal_.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return true;
    journalFd_ = ::open(journal_.c_str(), O_RDONLY | FLAGS);
    return journalFd_ >= 0 || Fail(errno, journal_);
  }
  journalFd_ = ::open(journal_.c_str(), O_RDWR | FLAGS);
  if (journalFd_ < 0 && errno == ENOENT) {
    journalFd_ = ::open(journal_.c_str(), O_RDWR | O_CREAT | O_EXCL | FLAGS, 0600);
    if (journalFd_ < 0) {
      // Nothing can be pending; the file is read, and a change fails.
      writeError_ = errno;
      writeErrorFile_ = journal_;
      return true;
    }
    // Whoever may change the file may use its journal.
    (void)::fchown(journalFd_, static_cast<uid_t>(-1), status_.st_gid);
    (void)::fchmod(journalFd_, status_.st_mode & 0666);
    // Without it a crash may lose the journal, and with it a change half
    // written over the file.
    (void)SyncFolderOf(journal_.string());
  }
  if (journalFd_ < 0) return Fail(errno == ELOOP ? FILE_NOT_REGULAR : errno, journal_);
  struct stat status {};
  if (::fstat(journalFd_, &status) != 0) return Fail(errno, journal_);
  if (!S_ISREG(status.st_mode)) return Fail(FILE_NOT_REGULAR, journal_);
  return true;
}

bool SharedFile::ReadJournal(std::string* pending) {
  if (journalFd_ < 0) return false;
  struct stat status {};
  if (::fstat(journalFd_, &status) != 0 || status.st_size == 0 ||
      static_cast<uintmax_t>(status.st_size) > maxSize_ + MAX_JOURNAL_HEADER) {
    return false;
  }
  std::string journal;
  if (ReadAll(journalFd_, static_cast<size_t>(status.st_size), &journal) != 0) return false;
  const size_t end = journal.find('\n');
  if (end == std::string::npos) return false;
  *pending = journal.substr(end + 1);
  return journal.compare(0, end + 1, JournalHeader(status_, *pending)) == 0;
}

void SharedFile::Finish() {
  if (const int error = WriteInPlace(contents_)) {
    writeError_ = error;
    writeErrorFile_ = file_;
    return;
  }
  (void)::ftruncate(journalFd_, 0);
}

int SharedFile::WriteInPlace(std::string_view contents) {
  int error = WriteAllAt(fd_, contents, 0);
  if (error == 0 && ::ftruncate(fd_, static_cast<off_t>(contents.size())) != 0) error = errno;
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  return error;
}

bool SharedFile::Write(std::string_view contents) {
  if (writeError_ != 0) return Fail(writeError_, writeErrorFile_);
  if (state_ != State::Open || !exclusive_ || journalFd_ < 0) return Fail(EBADF, file_);
  const std::string header = JournalHeader(status_, contents);
  int error = ::ftruncate(journalFd_, 0) == 0 ? 0 : errno;
  if (error == 0) error = WriteAllAt(journalFd_, header, 0);
  if (error == 0) error = WriteAllAt(journalFd_, contents, static_cast<off_t>(header.size()));
  if (error == 0 && ::fsync(journalFd_) != 0) error = errno;
  if (error != 0) {
    (void)::ftruncate(journalFd_, 0);
    return Fail(error, journal_);
  }
  if (const int failed = WriteInPlace(contents)) {
    // The old contents fit in the room they had; failing that, the journal
    // keeps the new ones whole for every reader.
    if (WriteInPlace(contents_) == 0) (void)::ftruncate(journalFd_, 0);
    return Fail(failed, file_);
  }
  (void)::ftruncate(journalFd_, 0);
  contents_ = contents;
  return true;
}

}  // namespace vbrt

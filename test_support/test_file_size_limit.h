#pragma once
// For tests of failed writes.
// - While a FileSizeLimit lives, a write past the given size fails with
//   EFBIG, as on a full disk, and the signal that would otherwise end the
//   process is ignored.
// - RunAsStartedUnderFileSizeLimit runs a child role (child_process.h) as a
//   user's shell starts a program after `ulimit -f`: SIGXFSZ at its default
//   action, which ends the process at the first write past the limit unless
//   the program itself has made such writes fail. Its stderr is appended to
//   a log already past the limit, and Qt has a warning to give as it starts
//   (no XDG_RUNTIME_DIR), so even Qt's first words are such a write.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "test_support/child_process.h"

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// The exit status of the child is what the role returns; a child a signal
// ended gives 128 + the signal, as a shell reports it (153 for SIGXFSZ).
inline int RunAsStartedUnderFileSizeLimit(rlim_t bytes, const std::string& role, const std::vector<std::string>& args,
                                          child_process::Options options = {}) {
  char log[] = "/tmp/stderr-past-the-limit-XXXXXX";
  const int fd = ::mkstemp(log);
  if (fd < 0) return -1;
  ::unlink(log);
  const bool pastTheLimit = bytes == RLIM_INFINITY || ::ftruncate(fd, static_cast<off_t>(bytes) + 1) == 0;
  const int appending = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ::close(fd);
  if (!pastTheLimit || appending < 0) {
    if (appending >= 0) ::close(appending);
    return -1;
  }
  const std::string limit = bytes == RLIM_INFINITY ? "unlimited" : std::to_string(bytes);
  options.through.insert(options.through.begin(), {"prlimit", "--fsize=" + limit + ":", "--"});
  options.environment["XDG_RUNTIME_DIR"] = std::nullopt;
  options.stderrFd = appending;
  const int status = child_process::Run(role, args, options);
  ::close(appending);
  return status;
}

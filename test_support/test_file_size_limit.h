#pragma once
// For tests of failed writes.
// - While a FileSizeLimit lives, a write past the given size fails with
//   EFBIG, as on a full disk, and the signal that would otherwise end the
//   process is ignored.
// - RunAsStartedUnderFileSizeLimit runs a program's start and work in a
//   child process as a user's shell starts it after `ulimit -f`: SIGXFSZ at
//   its default action, which ends the process at the first write past the
//   limit unless the program itself has made such writes fail. Its stderr is
//   appended to a log already past the limit, and Qt has a warning to give
//   as it starts (no XDG_RUNTIME_DIR), so even Qt's first words are such a
//   write.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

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

// The exit status of the child is what body returns; a child a signal ended
// gives 128 + the signal, as a shell reports it (153 for SIGXFSZ). Call it
// before the process has made its QApplication: body makes the program's.
inline int RunAsStartedUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    char log[] = "/tmp/stderr-past-the-limit-XXXXXX";
    const int fd = ::mkstemp(log);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(bytes) + 1) != 0) ::_exit(127);
    ::unlink(log);
    const int appending = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_APPEND);
    if (appending < 0 || ::dup2(appending, STDERR_FILENO) < 0) ::_exit(127);
    ::unsetenv("XDG_RUNTIME_DIR");
    std::signal(SIGXFSZ, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGXFSZ);
    ::sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    const int status = body();
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

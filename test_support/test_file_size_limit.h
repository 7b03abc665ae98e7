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

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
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

// The options of a start as a user's shell makes it after `ulimit -f`, with
// stderr appended to a log already past the limit and no XDG_RUNTIME_DIR;
// the log goes with this object.
class StartUnderFileSizeLimit {
 public:
  StartUnderFileSizeLimit(rlim_t bytes, child_process::Options options) : options_(std::move(options)) {
    char log[] = "/tmp/stderr-past-the-limit-XXXXXX";
    const int fd = ::mkstemp(log);
    if (fd < 0) return;
    ::unlink(log);
    const bool pastTheLimit = bytes == RLIM_INFINITY || ::ftruncate(fd, static_cast<off_t>(bytes) + 1) == 0;
    appending_ = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ::close(fd);
    if (!pastTheLimit && appending_ >= 0) {
      ::close(appending_);
      appending_ = -1;
    }
    const std::string limit = bytes == RLIM_INFINITY ? "unlimited" : std::to_string(bytes);
    options_.through.insert(options_.through.begin(), {"prlimit", "--fsize=" + limit + ":", "--"});
    options_.environment["XDG_RUNTIME_DIR"] = std::nullopt;
    options_.stderrFd = appending_;
  }
  ~StartUnderFileSizeLimit() {
    if (appending_ >= 0) ::close(appending_);
  }
  StartUnderFileSizeLimit(const StartUnderFileSizeLimit&) = delete;
  StartUnderFileSizeLimit& operator=(const StartUnderFileSizeLimit&) = delete;

  bool Ready() const { return appending_ >= 0; }
  const child_process::Options& Options() const { return options_; }

 private:
  child_process::Options options_;
  int appending_ = -1;
};

// The exit status of the child is what the role returns; a child a signal
// ended gives 128 + the signal, as a shell reports it (153 for SIGXFSZ).
inline int RunAsStartedUnderFileSizeLimit(rlim_t bytes, const std::string& role, const std::vector<std::string>& args,
                                          child_process::Options options = {}) {
  const StartUnderFileSizeLimit start(bytes, std::move(options));
  return start.Ready() ? child_process::Run(role, args, start.Options()) : -1;
}

// Whether a program started so comes to ignore SIGXFSZ while it still runs,
// as it must before Qt's first words, already past the limit, would end it.
// The program is ended then.
inline bool IgnoresTheFileSizeSignalOnceStarted(const std::string& program, child_process::Options options = {}) {
  const StartUnderFileSizeLimit start(1, std::move(options));
  if (!start.Ready()) return false;
  child_process::ChildProcess child(child_process::Command{{program}}, start.Options());
  const std::string status = "/proc/" + std::to_string(child.Pid()) + "/status";
  // Only a guard against a program that neither ignores it nor ends.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (child.Pid() > 0 && std::chrono::steady_clock::now() < guard) {
    std::ifstream lines(status);
    unsigned long long ignored = 0;
    bool ended = true;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("SigIgn:")) ignored = std::stoull(line.substr(7), nullptr, 16);
      if (line.starts_with("State:")) ended = line.find("(zombie)") != std::string::npos;
    }
    if (ignored & (1ull << (SIGXFSZ - 1))) return true;
    if (ended) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

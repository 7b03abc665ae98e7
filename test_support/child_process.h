#pragma once
// Parts of a test that need a process of their own (another user, a kill, a
// file size limit, a program started as a shell starts it) run as a role:
// a named function of the test program, run by a fresh start of the program
// itself. Never by a bare fork: a test process may already run threads (Qt's,
// a pool's), and a forked copy of it hangs on any lock one of them held at
// the fork.
// - CHILD_ROLE(Name) { ... } defines a role. It gets its arguments as texts;
//   what it returns is the child's exit status.
// - ChildProcess starts one, optionally through a command that changes how
//   it runs (setpriv as another user, prlimit), with SIGXFSZ and SIGPIPE at
//   their defaults and no signal blocked, as a shell starts a program.
// - A child tells its parent what happened through Report (lines the parent
//   reads with ReadLine) and waits for its word through WaitForParent (which
//   returns once the parent calls Release or goes); both are descriptors of
//   their own that programs the child starts never inherit.
// - The test program's main hands a run with a role over to RunRoleIfAsked.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace child_process {

using Role = int (*)(const std::vector<std::string>& args);

inline std::map<std::string, Role>& Roles() {
  static std::map<std::string, Role> roles;
  return roles;
}

inline bool Register(const char* name, Role role) {
  if (!Roles().emplace(name, role).second) {
    std::fprintf(stderr, "two roles named %s\n", name);
    std::abort();
  }
  return true;
}

#define CHILD_ROLE(name)                                                                         \
  static int name(const std::vector<std::string>& args);                                         \
  [[maybe_unused]] static const bool name##Registered = ::child_process::Register(#name, &name); \
  static int name([[maybe_unused]] const std::vector<std::string>& args)

inline constexpr const char* ROLE_OPTION = "--child-role";
// Where a child finds its two pipes.
inline constexpr int REPORT_FD = 3;
inline constexpr int PARENT_FD = 4;

// The exit status of a run with a role; nullopt for a run of the tests.
inline std::optional<int> RunRoleIfAsked(int argc, char** argv) {
  if (argc < 3 || std::string_view(argv[1]) != ROLE_OPTION) return std::nullopt;
  const auto role = Roles().find(argv[2]);
  if (role == Roles().end()) {
    std::fprintf(stderr, "no role %s in this test program\n", argv[2]);
    return 126;
  }
  for (int fd : {REPORT_FD, PARENT_FD}) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return role->second(std::vector<std::string>(argv + 3, argv + argc));
}

// In a child: one line to the parent.
inline void Report(std::string_view line) {
  const std::string text = std::string(line) + "\n";
  for (size_t sent = 0; sent < text.size();) {
    const ssize_t n = ::write(REPORT_FD, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// In a child: returns once the parent releases it, or is gone.
inline void WaitForParent() {
  char byte;
  for (ssize_t n; (n = ::read(PARENT_FD, &byte, 1)) != 0;) {
    if (n < 0 && errno != EINTR) return;
  }
}

struct Options {
  // A command the child is started through, its own arguments first:
  // {"setpriv", "--reuid=...", ...}.
  std::vector<std::string> through;
  // Variables to set; a value of nullopt removes the variable.
  std::map<std::string, std::optional<std::string>> environment;
  // Where the child's stdout and stderr go; its parent's when negative.
  int stdoutFd = -1;
  int stderrFd = -1;
};

// A user with no account (numeric ids), with the given groups.
inline std::vector<std::string> AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {}) {
  std::vector<std::string> command = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid)};
  if (groups.empty()) {
    command.push_back("--clear-groups");
  } else {
    std::string list;
    for (gid_t group : groups) list += (list.empty() ? "" : ",") + std::to_string(group);
    command.push_back("--groups=" + list);
  }
  command.push_back("--");
  return command;
}

// Another program than the test program, with its arguments.
struct Command {
  std::vector<std::string> words;
};

class ChildProcess {
 public:
  ChildProcess(const std::string& role, const std::vector<std::string>& args, const Options& options = {})
      : ChildProcess(RoleCommand(role, args), options) {}
  explicit ChildProcess(const Command& command, const Options& options = {}) {
    std::vector<std::string> words = options.through;
    words.insert(words.end(), command.words.begin(), command.words.end());
    pid_ = Spawn(words, options);
  }
  ~ChildProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    for (int fd : {fromChild_, toChild_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The next line the child reported; nullopt once it can report no more.
  std::optional<std::string> ReadLine() {
    for (;;) {
      if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      char chunk[256];
      const ssize_t n = fromChild_ < 0 ? 0 : ::read(fromChild_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      buffered_.append(chunk, static_cast<size_t>(n));
    }
  }

  // Lets the child's WaitForParent return.
  void Release() {
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
  }

  void Kill() {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGKILL);
  }

  // What the role returned, or 128 + the signal that ended the child, as a
  // shell reports it; -1 when it could not be started.
  int Wait() {
    if (pid_ <= 0 || status_ >= 0) return pid_ <= 0 ? -1 : status_;
    Release();
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid_) return -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

 private:
  // Descriptors of this process stay above the child's fixed ones, so the
  // child's copies never land on one of them.
  static int Above(int fd) {
    if (fd < 0 || fd > PARENT_FD) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, PARENT_FD + 1);
    ::close(fd);
    return moved;
  }

  static Command RoleCommand(const std::string& role, const std::vector<std::string>& args) {
    Command command{{std::filesystem::read_symlink("/proc/self/exe").string(), ROLE_OPTION, role}};
    command.words.insert(command.words.end(), args.begin(), args.end());
    return command;
  }

  pid_t Spawn(const std::vector<std::string>& command, const Options& options) {
    int report[2], parent[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    if (::pipe2(parent, O_CLOEXEC) != 0) {
      ::close(report[0]);
      ::close(report[1]);
      return -1;
    }
    for (int* fd : {&report[0], &report[1], &parent[0], &parent[1]}) *fd = Above(*fd);
    fromChild_ = report[0];
    toChild_ = parent[1];

    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      if (!options.environment.contains(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : options.environment) {
      if (value) environment.push_back(name + "=" + *value);
    }
    std::vector<char*> argv, envp;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], REPORT_FD);
    posix_spawn_file_actions_adddup2(&actions, parent[0], PARENT_FD);
    // A descriptor among the child's fixed ones would be replaced by a pipe
    // before it is copied, so the copy is taken from above them.
    const auto clear = [](int fd) { return fd >= 0 && fd <= PARENT_FD ? ::fcntl(fd, F_DUPFD_CLOEXEC, PARENT_FD + 1) : fd; };
    const int stdoutFd = clear(options.stdoutFd), stderrFd = clear(options.stderrFd);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::fflush(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    ::close(parent[0]);
    if (stdoutFd != options.stdoutFd && stdoutFd >= 0) ::close(stdoutFd);
    if (stderrFd != options.stderrFd && stderrFd >= 0) ::close(stderrFd);
    return pid;
  }

  pid_t pid_ = -1;
  int status_ = -1;
  int fromChild_ = -1;
  int toChild_ = -1;
  std::string buffered_;
};

// Runs a role, or a command, to its end; its exit status, as Wait gives it.
inline int Run(const std::string& role, const std::vector<std::string>& args, const Options& options = {}) {
  return ChildProcess(role, args, options).Wait();
}
inline int Run(const Command& command, const Options& options = {}) { return ChildProcess(command, options).Wait(); }

}  // namespace child_process

#include "platform/vbrt/process.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <filesystem>

#include "platform/vbrt/errors.h"
#include "platform/vbrt/paths.h"

extern char** environ;

namespace vbrt {

int64_t Shell(std::string_view program, const std::vector<std::string>& args) {
  // A host path names the very file the caller found and checked.
  auto host = program.starts_with('/') ? std::optional<std::filesystem::path>(program) : HostPath(program);
  auto folder = HostPath(CurDir());
  if (!host || !folder) throw RuntimeError(ERR_FILE_NOT_FOUND);
  std::string file = host->string();
  std::vector<char*> argv;
  argv.push_back(file.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The program gets the file size signal as a shell gives it, at its
  // default action: this one ignores it (so that a write past the limit
  // fails and says so), and an ignored signal stays ignored across exec.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) throw RuntimeError(ERR_OUT_OF_MEMORY);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    posix_spawnattr_destroy(&attributes);
    throw RuntimeError(ERR_OUT_OF_MEMORY);
  }
  int status = posix_spawnattr_setsigdefault(&attributes, &defaults);
  if (status == 0) status = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  if (status == 0) status = posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  pid_t pid = 0;
  if (status == 0) status = posix_spawn(&pid, file.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (status == ENOMEM) throw RuntimeError(ERR_OUT_OF_MEMORY);
  if (status == ENOENT || status == ENOTDIR) throw RuntimeError(ERR_FILE_NOT_FOUND);
  if (status != 0) throw RuntimeError(ERR_INVALID_CALL);
  return pid;
}

}  // namespace vbrt

#include "platform/vbrt/process.h"

#include <spawn.h>

#include <cerrno>
#include <filesystem>

#include "platform/vbrt/errors.h"
#include "platform/vbrt/paths.h"

extern char** environ;

namespace vbrt {

int64_t Shell(std::string_view program, const std::vector<std::string>& args) {
  auto host = HostPath(program);
  auto folder = HostPath(CurDir());
  if (!host || !folder) throw RuntimeError(ERR_FILE_NOT_FOUND);
  std::string file = host->string();
  std::vector<char*> argv;
  argv.push_back(file.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) throw RuntimeError(ERR_OUT_OF_MEMORY);
  int status = posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  pid_t pid = 0;
  if (status == 0) status = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (status == ENOMEM) throw RuntimeError(ERR_OUT_OF_MEMORY);
  if (status == ENOENT || status == ENOTDIR) throw RuntimeError(ERR_FILE_NOT_FOUND);
  if (status != 0) throw RuntimeError(ERR_INVALID_CALL);
  return pid;
}

}  // namespace vbrt

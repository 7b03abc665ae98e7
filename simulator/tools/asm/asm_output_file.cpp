#include "simulator/tools/asm/asm_output_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opened exclusively so that two runs, or a leftover of a killed one, never
// share a temporary; 0666 lets the umask decide the rights as for any file.
int CreateTemporary(const std::string& path, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A file of that name that could not be opened for writing is not replaced
// either: a folder, or a file without write permission.
bool Replaceable(const char* path) {
  struct stat status {};
  if (::stat(path, &status) != 0) return errno == ENOENT;
  return !S_ISDIR(status.st_mode) && ::access(path, W_OK) == 0;
}

}  // namespace

bool OutputFileOpen(AsmOutputFile* out, const char* path) {
  *out = AsmOutputFile{};
  out->path = path;
  if (!Replaceable(path)) return false;
  const int fd = CreateTemporary(out->path, &out->temporary);
  if (fd < 0) return false;
  out->file = ::fdopen(fd, "w");
  if (out->file == nullptr) {
    ::close(fd);
    ::unlink(out->temporary.c_str());
    return false;
  }
  return true;
}

bool OutputFileIsOpen(const AsmOutputFile& out) { return out.file != nullptr; }

void OutputFileWrite(AsmOutputFile* out, const char* text) {
  if (out->file == nullptr || out->failed) return;
  if (std::fputs(text, out->file) == EOF) out->failed = true;
}

bool OutputFileCommit(AsmOutputFile* out) {
  if (out->file == nullptr) return false;
  // No sync: these files are made again from the source at will, and the
  // rename alone keeps a failed or killed run from leaving a cut one.
  bool ok = !out->failed && std::fflush(out->file) == 0 && std::ferror(out->file) == 0;
  ok = std::fclose(out->file) == 0 && ok;
  out->file = nullptr;
  ok = ok && std::rename(out->temporary.c_str(), out->path.c_str()) == 0;
  if (!ok) ::unlink(out->temporary.c_str());
  return ok;
}

void OutputFileDiscard(AsmOutputFile* out) {
  if (out->file == nullptr) return;
  std::fclose(out->file);
  out->file = nullptr;
  ::unlink(out->temporary.c_str());
}

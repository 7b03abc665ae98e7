#include "simulator/workbench/source_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name beside the target that nothing else uses: created exclusively, so
// a leftover of an interrupted save is never written into.
std::FILE* CreateFreshFileBeside(const fs::path& target, fs::path* fresh) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *fresh = target;
    *fresh += ".saving-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    if (std::FILE* file = std::fopen(fresh->c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string* error) {
  std::error_code ec;
  fs::path target = path;
  // A link stays a link: the file it names is the one replaced.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::canonical(path, ec);
    if (ec) return Fail(error, ec.message());
  }
  fs::path fresh;
  std::FILE* file = CreateFreshFileBeside(target, &fresh);
  if (!file) return Fail(error, std::strerror(errno));
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                       std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const int writeErrno = errno;
  if (std::fclose(file) != 0 || !written) {
    fs::remove(fresh, ec);
    return Fail(error, std::strerror(written ? errno : writeErrno));
  }
  if (fs::exists(target, ec)) fs::permissions(fresh, fs::status(target, ec).permissions(), ec);
  fs::rename(fresh, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    fs::remove(fresh, ec);
    return Fail(error, reason);
  }
  return true;
}

#include "simulator/config/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

const ConfigRecord ConfigDefaults = {
    CONFIG_VERSION, CFG_VALUE_COUNT, 1, {-1, -1, 600, 400, 0, 50, 50, 0, 50, 50, 0, 50, 50, 0, 50, 50, 0, 0, 0, 0},
    "Temp",
};

static ConfigRecord ConfigInstance = ConfigDefaults;
static std::string ConfigPath;

void ConfigLoad() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  ConfigPath = ec ? std::string(CONFIG_FILE_NAME) : (dir / CONFIG_FILE_NAME).string();

  ConfigRecord loaded{};
  bool read = false;
  if (FILE* f = std::fopen(CONFIG_FILE_NAME, "rb")) {
    // A short file leaves the rest of the record zero.
    read = std::fread(&loaded, 1, sizeof loaded, f) >= sizeof loaded.version;
    std::fclose(f);
  }
  ConfigInstance = (read && loaded.version == CONFIG_VERSION) ? loaded : ConfigDefaults;
}

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, p, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    p += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The rename that ends a save would put a file in place of a symbolic link:
// save to what the link names, as writing the file in place always did.
std::string SaveTarget() {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::weakly_canonical(ConfigPath, ec);
  return ec ? ConfigPath : target.string();
}

// The folder's own entry must reach the disk too, or a crash right after the
// rename may bring back the old file, or none.
bool SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

bool ConfigSave() {
  if (ConfigPath.empty()) return false;
  const std::string target = SaveTarget();
  // A file that may not be written is left alone, although its folder would
  // let the rename replace it.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
  // Named by the process, so two copies of the program in one folder never
  // share it; one of that name can only be a killed run's leftover.
  const std::string temporary = target + "." + std::to_string(::getpid()) + ".tmp";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool saved = WriteAll(fd, &ConfigInstance, sizeof ConfigInstance) && ::fsync(fd) == 0;
  saved = ::close(fd) == 0 && saved;
  saved = saved && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!saved) {
    ::unlink(temporary.c_str());
    return false;
  }
  return SyncFolderOf(target);
}

int ConfigGet(int index) {
  if (index < 0 || index >= CFG_VALUE_COUNT) return 0;
  return ConfigInstance.values[index];
}

void ConfigSet(int index, int value) {
  if (index < 0 || index >= CFG_VALUE_COUNT) return;
  ConfigInstance.values[index] = value;
}

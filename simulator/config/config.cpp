/*
 * Holds the settings as one record in memory that goes to and from disk as raw bytes. ConfigLoad
 * replaces the record and fixes the path; ConfigGet and ConfigSet touch memory only, so changes
 * last only if ConfigSave follows. ConfigLoad has to come first, since ConfigSave fails while the
 * path is empty.
 */
#include "simulator/config/config.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/filewrite/bounded_read.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/regular_file.h"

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
  if (FILE* f = FopenRegularFile(CONFIG_FILE_NAME)) {
    // A short file leaves the rest of the record zero; a longer one is no
    // record of ours, whatever its first bytes say.
    read = !FileExceeds(f, sizeof loaded) && std::fread(&loaded, 1, sizeof loaded, f) >= sizeof loaded.version;
    std::fclose(f);
  }
  // Only the version decides: a 16-byte file of the right version yields its first value and zeros
  // for the rest, not the defaults.
  ConfigInstance = (read && loaded.version == CONFIG_VERSION) ? loaded : ConfigDefaults;
}

bool ConfigSave() {
  if (ConfigPath.empty()) return false;
  const std::string_view record(reinterpret_cast<const char*>(&ConfigInstance), sizeof ConfigInstance);
  return ReplaceFileContents(ConfigPath, record, FileSync::FILE_AND_FOLDER);
}

int ConfigGet(int index) {
  if (index < 0 || index >= CFG_VALUE_COUNT) return 0;
  return ConfigInstance.values[index];
}

void ConfigSet(int index, int value) {
  if (index < 0 || index >= CFG_VALUE_COUNT) return;
  ConfigInstance.values[index] = value;
}

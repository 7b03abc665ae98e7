#pragma once

// The text of a launchers' settings file: sections of registry keys with
// their values, as registry export files write them, a [Drives] section, and
// "[-KEY]" lines for keys withdrawn. Reading keeps every line, so that a
// save writes again only the lines it changes: comments, blank lines, keys
// and values no call touched stay byte for byte.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vbrt/registry.h"

namespace vbrt {

// The predefined keys, in the order of their handles (HKEY_CLASSES_ROOT
// first).
inline constexpr const char* REGISTRY_ROOT_NAMES[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                      "HKEY_USERS"};

struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

struct RegistryKey {
  std::string path;  // as first written, e.g. HKEY_LOCAL_MACHINE\SOFTWARE\ORVENTA
  std::vector<RegistryValue> values;
  // Folded name and position in values, sorted by name: a key may hold tens
  // of thousands of values, each found by name as the file is read.
  std::vector<std::pair<std::string, size_t>> byName;
  // The file names the key itself (its section, or a call made it), rather
  // than only a key below it: it then stands for the key whole.
  bool stated = false;

  const RegistryValue* Find(std::string_view name) const;
  RegistryValue* Find(std::string_view name);
  RegistryValue& Set(RegistryValue value);
};

// Keys by their case-folded path, so parents sort before their children.
struct RegistryStore {
  std::map<std::string, RegistryKey> keys;
  std::map<std::string, std::string> withdrawn;  // folded path -> path as written
  std::map<char, std::string> drives;
};

RegistryStore EmptyRegistryStore();
// Adds the key (stated or not) and every key above it that is missing.
RegistryKey& AddRegistryKey(RegistryStore& store, const std::string& path, bool stated);
bool IsRootPath(std::string_view folded);
bool HasSubKeys(const RegistryStore& store, const std::string& folded);

// A line of the file as it stands and what it holds.
struct RegistryLine {
  static constexpr size_t NONE = ~size_t{0};
  std::string text;      // without its line end
  std::string key;       // the folded key of a section or withdrawal line
  bool header = false;   // the key's section line
  bool withdrawal = false;  // a "[-KEY]" line
  size_t section = NONE;  // a value line: the position of its key's section line
  // A value line: the position of its value among the key's values as read;
  // NONE for a value named again in its key, which the first line of the
  // name hides.
  size_t value = NONE;
};

struct RegistryText {
  RegistryStore store = EmptyRegistryStore();
  std::vector<RegistryLine> lines;
  std::string lineEnd = "\n";
};

// The file's text; a line it cannot read is named by number (from 1) and text.
struct RegistryBadLine {
  int number = 0;
  std::string text;
};
struct ParsedRegistry {
  RegistryText text;
  std::optional<RegistryBadLine> bad;
};
ParsedRegistry ParseRegistry(std::string_view text);

// The file's text with the settings of store: the lines read stay as they
// were; a changed value is written again on its own line, a new value after
// its key's last line, a new key and a new withdrawal at the end, and a
// deleted key's lines go.
std::string RenderRegistry(const RegistryText& file, const RegistryStore& store);

}  // namespace vbrt

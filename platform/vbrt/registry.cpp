#include "platform/vbrt/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/regular_file.h"
#include "platform/vbrt/text.h"

namespace vbrt {

namespace {

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

struct Key {
  std::string path;  // as first written, e.g. HKEY_LOCAL_MACHINE\SOFTWARE\ORVENTA
  std::vector<Value> values;
};

// Keys by their case-folded path, so parents sort before their children.
struct Store {
  std::map<std::string, Key> keys;
  std::map<char, std::string> drives;
};

constexpr const char* ROOT_NAMES[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr const char* DRIVES_SECTION = "Drives";
constexpr HKEY FIRST_PREDEFINED = HKEY_CLASSES_ROOT;

std::mutex registry_mutex;
std::map<HKEY, std::string> open_keys;  // handle -> folded key path
HKEY next_handle = 1;

std::optional<std::string> RootName(HKEY key) {
  if (key < FIRST_PREDEFINED || key > HKEY_USERS) return std::nullopt;
  return ROOT_NAMES[key - FIRST_PREDEFINED];
}

bool IsRootPath(const std::string& folded) {
  return std::none_of(folded.begin(), folded.end(), [](char c) { return c == '\\'; });
}

std::string ParentPath(const std::string& path) { return path.substr(0, path.rfind('\\')); }

void AddKeyWithParents(Store& store, const std::string& path) {
  for (std::string p = path;; p = ParentPath(p)) {
    auto [it, added] = store.keys.try_emplace(FoldCase(p), Key{p, {}});
    if (!added || IsRootPath(p)) break;
  }
}

Store EmptyStore() {
  Store store;
  for (const char* root : ROOT_NAMES) store.keys.emplace(FoldCase(root), Key{root, {}});
  return store;
}

// ---- file format -------------------------------------------------------

bool PlainText(const Value& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
  return std::all_of(v.data.begin(), v.data.end() - 1, [](uint8_t b) { return b >= 0x20 && b != 0x7F; });
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string FormatValue(const Value& v) {
  std::string line = v.name.empty() ? "@" : Quote(v.name);
  line += '=';
  if (PlainText(v)) {
    return line + Quote(std::string(v.data.begin(), v.data.end() - 1));
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(v.type));
  line += buffer;
  for (size_t i = 0; i < v.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", v.data[i]);
    line += buffer;
  }
  return line;
}

// Reads a quoted text at pos; pos ends past the closing quote.
std::optional<std::string> ParseQuoted(std::string_view line, size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\') {
      if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return std::nullopt;
      c = line[pos];
    }
    out += c;
  }
  return std::nullopt;
}

std::optional<Value> ParseValueLine(std::string_view line) {
  Value v;
  size_t pos = 0;
  if (line.starts_with('@')) {
    pos = 1;
  } else {
    auto name = ParseQuoted(line, pos);
    if (!name) return std::nullopt;
    v.name = *name;
  }
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  std::string_view data = line.substr(pos + 1);
  if (data.starts_with('"')) {
    size_t p = 0;
    auto text = ParseQuoted(data, p);
    if (!text || p != data.size()) return std::nullopt;
    v.type = REG_SZ;
    v.data.assign(text->begin(), text->end());
    v.data.push_back(0);
    return v;
  }
  unsigned type = 0;
  int used = 0;
  std::string head(data.substr(0, 24));
  if (std::sscanf(head.c_str(), "hex(%x):%n", &type, &used) != 1 || used == 0) return std::nullopt;
  v.type = type;
  std::string_view bytes = data.substr(static_cast<size_t>(used));
  while (!bytes.empty()) {
    size_t comma = bytes.find(',');
    std::string_view item = bytes.substr(0, comma);
    if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
        !std::isxdigit(static_cast<unsigned char>(item[1]))) {
      return std::nullopt;
    }
    v.data.push_back(static_cast<uint8_t>(std::stoul(std::string(item), nullptr, 16)));
    if (comma == std::string_view::npos) break;
    bytes.remove_prefix(comma + 1);
    if (bytes.empty()) return std::nullopt;
  }
  return v;
}

// A drive's folder is a text: its bytes and one final zero, as a quoted value
// reads. A value without that zero, or with a zero or a line break before it,
// is no folder, and the line is as damaged as a value of another type.
std::optional<std::string> DriveFolder(const Value& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return std::nullopt;
  std::string folder(v.data.begin(), v.data.end() - 1);
  if (folder.find_first_of(std::string_view("\0\n", 2)) != std::string::npos) return std::nullopt;
  return folder;
}

bool IsKnownRoot(std::string_view path) {
  std::string first = FoldCase(path.substr(0, path.find('\\')));
  return std::any_of(std::begin(ROOT_NAMES), std::end(ROOT_NAMES), [&](const char* r) { return FoldCase(r) == first; });
}

// Keeps no more of a line it cannot read than a message could show.
constexpr size_t DAMAGED_LINE_KEPT = 512;

struct Loaded {
  Store store = EmptyStore();
  std::optional<RegistryDamage> damage;
};

Loaded Damaged(RegistryDamage::Kind kind, const std::filesystem::path& named, int line = 0, std::string text = {}) {
  if (text.size() > DAMAGED_LINE_KEPT) text.resize(DAMAGED_LINE_KEPT);
  return {EmptyStore(), RegistryDamage{kind, named, line, std::move(text)}};
}

// Reads file; damage reports name it as named, the path the user gave.
Loaded Load(const std::filesystem::path& file, const std::filesystem::path& named) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (std::filesystem::is_directory(status)) return Damaged(RegistryDamage::Kind::Folder, named);
  RegularFileStream in(file.string());
  if (ec || !in) return Damaged(RegistryDamage::Kind::Unreadable, named);
  Loaded loaded;
  Store& store = loaded.store;
  std::string raw;
  Key* section = nullptr;
  bool in_drives = false;
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string_view line = Trim(raw);
    auto fail = [&] { return Damaged(RegistryDamage::Kind::Line, named, number, raw); };
    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('[')) {
      if (!line.ends_with(']')) return fail();
      std::string name(line.substr(1, line.size() - 2));
      in_drives = FoldCase(name) == FoldCase(DRIVES_SECTION);
      section = nullptr;
      if (in_drives) continue;
      if (!IsKnownRoot(name) || name.ends_with('\\') || name.find("\\\\") != std::string::npos) {
        return fail();
      }
      AddKeyWithParents(store, name);
      section = &store.keys[FoldCase(name)];
      continue;
    }
    auto value = ParseValueLine(line);
    if (!value) return fail();
    if (in_drives) {
      auto folder = DriveFolder(*value);
      if (value->name.size() != 1 || !std::isalpha(static_cast<unsigned char>(value->name[0])) || !folder) {
        return fail();
      }
      store.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(value->name[0])))] = std::move(*folder);
      continue;
    }
    if (!section) return fail();
    section->values.push_back(std::move(*value));
  }
  if (in.bad()) return Damaged(RegistryDamage::Kind::Unreadable, named);
  return loaded;
}

std::filesystem::path WithSuffix(std::filesystem::path file, const std::string& suffix) {
  file += suffix;
  return file;
}

bool Save(const std::filesystem::path& file, const Store& store) {
  std::ostringstream out;
  out << "; Registry of the example launchers.\n"
         "; [Drives] maps drive letters to folders (\"D\"=\"/media/cdrom\"); C: is / unless set.\n";
  if (!store.drives.empty()) {
    out << "\n[" << DRIVES_SECTION << "]\n";
    for (const auto& [letter, folder] : store.drives) {
      out << Quote(std::string(1, letter)) << '=' << Quote(folder) << '\n';
    }
  }
  for (const auto& [folded, key] : store.keys) {
    if (IsRootPath(folded) && key.values.empty()) continue;
    out << "\n[" << key.path << "]\n";
    for (const Value& v : key.values) out << FormatValue(v) << '\n';
  }
  return ReplaceFileContents(file.string(), out.str(), FileSync::FILE_AND_FOLDER, nullptr, 0600);
}

// The file at the end of a chain of links, so that every writer locks the
// same file however it names it.
std::filesystem::path LinkedFile(const std::filesystem::path& file) {
  std::string target;
  int error = 0;
  return FollowLinks(file.string(), &target, &error) ? std::filesystem::path(target) : file;
}

// An exclusive lock on a file beside the registry file, held for one
// read-modify-write; the registry file itself is replaced by each write.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file) {
    fd_ = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The settings of this run while the file is damaged; a different damage
// (the file edited again) starts them afresh.
struct InMemory {
  RegistryDamage damage;
  Store store;
};
std::optional<InMemory> in_memory;

// One call's view of the registry: the file's settings, or the ones kept in
// memory while the file is damaged. A changing call holds the file's lock
// from reading to Commit.
class Session {
 public:
  explicit Session(bool changing) : named_(RegistryFile()), file_(LinkedFile(named_)) {
    if (changing) {
      std::error_code ec;
      if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
      lock_.emplace(file_);
    }
    Loaded loaded = Load(file_, named_);
    if (!loaded.damage) {
      in_memory.reset();
      store_ = std::move(loaded.store);
      return;
    }
    if (!in_memory || in_memory->damage != *loaded.damage) in_memory = InMemory{*loaded.damage, EmptyStore()};
    damaged_ = true;
  }
  Store& Settings() { return damaged_ ? in_memory->store : store_; }
  bool Commit() { return damaged_ || Save(file_, store_); }

 private:
  std::filesystem::path named_;
  std::filesystem::path file_;
  std::optional<FileLock> lock_;
  Store store_;
  bool damaged_ = false;
};

// ---- handles and key paths ---------------------------------------------

std::optional<std::string> KeyPathOf(HKEY key) {
  if (auto root = RootName(key)) return FoldCase(*root);
  auto it = open_keys.find(key);
  if (it == open_keys.end()) return std::nullopt;
  return it->second;
}

// Appends a sub-key text to a key path; empty components are skipped.
std::optional<std::string> JoinSubKey(const std::string& base, const char* sub) {
  std::string path = base;
  if (!sub) return path;
  std::string_view rest(sub);
  if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; })) {
    return std::nullopt;
  }
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    std::string_view part = rest.substr(0, cut);
    if (!part.empty()) path += "\\" + std::string(part);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return path;
}

LONG NewHandle(const std::string& folded, HKEY* result) {
  if (next_handle >= FIRST_PREDEFINED) return ERROR_OUTOFMEMORY;
  *result = next_handle++;
  open_keys[*result] = folded;
  return ERROR_SUCCESS;
}

Value* FindValue(Key& key, const char* name) {
  std::string folded = FoldCase(name ? name : "");
  for (Value& v : key.values) {
    if (FoldCase(v.name) == folded) return &v;
  }
  return nullptr;
}

// The key a handle names in the session's settings.
struct Opened {
  LONG status = ERROR_SUCCESS;
  Key* key = nullptr;
};

Opened OpenByHandle(Store& store, HKEY handle) {
  auto path = KeyPathOf(handle);
  if (!path) return {ERROR_INVALID_HANDLE, nullptr};
  auto it = store.keys.find(*path);
  if (it == store.keys.end()) return {ERROR_KEY_DELETED, nullptr};
  return {ERROR_SUCCESS, &it->second};
}

// The path of a sub-key of hKey, which need not exist.
struct SubKey {
  LONG status = ERROR_SUCCESS;
  std::string path;
  std::string folded;
};

SubKey ResolveSubKey(Store& store, HKEY hKey, const char* lpSubKey) {
  Opened o = OpenByHandle(store, hKey);
  if (o.status != ERROR_SUCCESS) return {o.status, {}, {}};
  auto path = JoinSubKey(o.key->path, lpSubKey);
  if (!path) return {ERROR_INVALID_PARAMETER, {}, {}};
  return {ERROR_SUCCESS, *path, FoldCase(*path)};
}

}  // namespace

std::filesystem::path RegistryFile() {
  if (const char* file = std::getenv("VBRT_REGISTRY"); file && *file) return file;
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = ".";
  }
  return config / "teaching-tools" / "registry.txt";
}

std::optional<RegistryDamage> RegistryDamaged() {
  std::lock_guard lock(registry_mutex);
  Session session(false);
  return in_memory ? std::optional(in_memory->damage) : std::nullopt;
}

std::map<char, std::string> RegistryDrives() {
  std::lock_guard lock(registry_mutex);
  Session session(false);
  return session.Settings().drives;
}

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, REGSAM, HKEY* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(false);
  SubKey k = ResolveSubKey(session.Settings(), hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  if (!session.Settings().keys.contains(k.folded)) return ERROR_FILE_NOT_FOUND;
  return NewHandle(k.folded, phkResult);
}

LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(false);
  Opened o = OpenByHandle(session.Settings(), hKey);
  if (o.status != ERROR_SUCCESS) return o.status;
  const Value* v = FindValue(*o.key, lpValueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  if (!lpcbData) return ERROR_SUCCESS;
  DWORD size = static_cast<DWORD>(v->data.size());
  if (lpData && *lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (lpData && size > 0) std::memcpy(lpData, v->data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD, const char*, DWORD, REGSAM, const void*, HKEY* phkResult,
                     DWORD* lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(true);
  SubKey k = ResolveSubKey(session.Settings(), hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  bool existed = session.Settings().keys.contains(k.folded);
  if (!existed) {
    AddKeyWithParents(session.Settings(), k.path);
    if (!session.Commit()) return ERROR_ACCESS_DENIED;
  }
  if (lpdwDisposition) *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  return NewHandle(k.folded, phkResult);
}

LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
  std::string name = lpValueName ? lpValueName : "";
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; })) {
    return ERROR_INVALID_PARAMETER;
  }
  std::lock_guard lock(registry_mutex);
  Session session(true);
  Opened o = OpenByHandle(session.Settings(), hKey);
  if (o.status != ERROR_SUCCESS) return o.status;
  Value* v = FindValue(*o.key, lpValueName);
  if (!v) v = &o.key->values.emplace_back(Value{name, REG_NONE, {}});
  v->type = dwType;
  v->data.assign(lpData, lpData + cbData);
  return session.Commit() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
  std::lock_guard lock(registry_mutex);
  Session session(true);
  Store& store = session.Settings();
  SubKey k = ResolveSubKey(store, hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  auto it = store.keys.find(k.folded);
  if (it == store.keys.end()) return ERROR_FILE_NOT_FOUND;
  auto child = store.keys.lower_bound(k.folded + "\\");
  bool has_children = child != store.keys.end() && child->first.starts_with(k.folded + "\\");
  if (IsRootPath(k.folded) || has_children) return ERROR_ACCESS_DENIED;
  store.keys.erase(it);
  return session.Commit() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY hKey) {
  if (RootName(hKey)) return ERROR_SUCCESS;
  std::lock_guard lock(registry_mutex);
  return open_keys.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vbrt

#include "platform/vbrt/registry.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/filewrite/file_error.h"
#include "platform/vbrt/shared_file.h"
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

std::recursive_mutex registry_mutex;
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

// Far above the settings of any lab; a file past it is refused unread, since
// every call reads the whole file.
constexpr size_t MAX_FILE_SIZE = size_t{1} << 20;

const Value* FindValue(const Key& key, std::string_view name) {
  const std::string folded = FoldCase(name);
  for (const Value& v : key.values) {
    if (FoldCase(v.name) == folded) return &v;
  }
  return nullptr;
}

// A line of the file as it stands and what it holds, so that a save writes
// again only the lines it changes and keeps the others as they were.
struct Line {
  std::string text;            // without its line end
  std::string key;             // the folded key of a section or value line; empty for any other
  bool header = false;         // the key's section line
  std::optional<Value> value;  // a value line's value as read
  bool shadowed = false;       // a value named again in its key, which the first line of the name hides
};

struct Loaded {
  Store store = EmptyStore();
  std::vector<Line> lines;
  std::string lineEnd = "\n";
  std::set<std::string> keysRead;  // folded, parents included
  std::optional<RegistryDamage> damage;
};

Loaded Damaged(RegistryDamage::Kind kind, const std::filesystem::path& named, int line = 0, std::string text = {}) {
  if (text.size() > DAMAGED_LINE_KEPT) text.resize(DAMAGED_LINE_KEPT);
  Loaded loaded;
  loaded.damage = RegistryDamage{kind, named, line, std::move(text)};
  return loaded;
}

// Lines end in LF, CRLF or CR alike, as different editors write them; the
// first end found is the one new lines get.
std::vector<std::string_view> SplitLines(std::string_view text, std::string* lineEnd) {
  std::vector<std::string_view> lines;
  bool found = false;
  while (!text.empty()) {
    const size_t cut = text.find_first_of("\r\n");
    if (cut == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    const size_t width = text.substr(cut, 2) == "\r\n" ? 2 : 1;
    if (!found) *lineEnd = std::string(text.substr(cut, width));
    found = true;
    lines.push_back(text.substr(0, cut));
    text.remove_prefix(cut + width);
  }
  return lines;
}

// Reads the file's text; damage reports name it as named, the path the user gave.
Loaded Parse(std::string_view text, const std::filesystem::path& named) {
  Loaded loaded;
  Store& store = loaded.store;
  Key* section = nullptr;
  std::string sectionKey;
  bool in_drives = false;
  int number = 0;
  for (std::string_view raw : SplitLines(text, &loaded.lineEnd)) {
    ++number;
    Line& entry = loaded.lines.emplace_back(Line{std::string(raw), {}, false, std::nullopt, false});
    std::string_view line = Trim(raw);
    auto fail = [&] { return Damaged(RegistryDamage::Kind::Line, named, number, std::string(raw)); };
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
      sectionKey = FoldCase(name);
      section = &store.keys[sectionKey];
      entry.key = sectionKey;
      entry.header = true;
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
    entry.key = sectionKey;
    entry.shadowed = FindValue(*section, value->name) != nullptr;
    if (!entry.shadowed) section->values.push_back(*value);
    entry.value = std::move(*value);
  }
  for (const auto& [folded, key] : store.keys) loaded.keysRead.insert(folded);
  return loaded;
}

bool HasSubKeys(const Store& store, const std::string& folded) {
  auto child = store.keys.lower_bound(folded + "\\");
  return child != store.keys.end() && child->first.starts_with(folded + "\\");
}

// The file's text with the settings of store: the lines read stay as they
// were (comments, blank lines, the drives, keys and values no call touched);
// a changed value is written again on its own line, a new value after its
// key's last line, a new key at the end, and a deleted key's lines go.
std::string Render(const Loaded& file, const Store& store) {
  std::string out;
  auto put = [&](std::string_view line) {
    out += line;
    out += file.lineEnd;
  };
  if (file.lines.empty()) {
    put("; Registry of the example launchers.");
    put("; [Drives] maps drive letters to folders (\"D\"=\"/media/cdrom\"); C: is / unless set.");
  }
  std::map<std::string, size_t> lastLine;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    if (!file.lines[i].key.empty()) lastLine[file.lines[i].key] = i;
  }
  std::set<std::pair<std::string, std::string>> written;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const Line& line = file.lines[i];
    if (line.key.empty()) {
      put(line.text);
      continue;
    }
    auto found = store.keys.find(line.key);
    if (found == store.keys.end()) continue;
    const Key& key = found->second;
    if (line.header || line.shadowed) {
      put(line.text);
    } else if (const Value* now = FindValue(key, line.value->name)) {
      const bool same = now->type == line.value->type && now->data == line.value->data;
      put(same ? line.text : FormatValue(*now));
      written.emplace(line.key, FoldCase(now->name));
    }
    if (lastLine[line.key] != i) continue;
    for (const Value& v : key.values) {
      if (written.emplace(line.key, FoldCase(v.name)).second) put(FormatValue(v));
    }
  }
  for (const auto& [folded, key] : store.keys) {
    if (lastLine.contains(folded)) continue;
    // A key with no values of its own is written only when nothing else
    // makes it again: a new key with no sub-keys.
    if (key.values.empty() &&
        (IsRootPath(folded) || file.keysRead.contains(folded) || HasSubKeys(store, folded))) {
      continue;
    }
    if (!out.empty() && !out.ends_with(file.lineEnd + file.lineEnd)) put("");
    put("[" + key.path + "]");
    for (const Value& v : key.values) put(FormatValue(v));
  }
  return out;
}

// The settings of this run while the file is damaged; a different damage
// (the file edited again) starts them afresh.
struct InMemory {
  RegistryDamage damage;
  Store store;
};
std::optional<InMemory> in_memory;

std::optional<RegistryFailure> last_failure;

LONG FailureCode(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
}

class Session;
Session* open_transaction = nullptr;

// One call's view of the registry: the file's settings, or the ones kept in
// memory while the file is damaged. The file stays locked for the whole call
// (shared to read, exclusive to change). Inside a transaction, every call
// works on the transaction's settings, which its end writes once.
class Session {
 public:
  explicit Session(bool changing) : outer_(open_transaction) {
    if (outer_) return;
    last_failure.reset();
    const std::filesystem::path named = RegistryFile();
    file_.emplace(named, changing, MAX_FILE_SIZE);
    using State = SharedFile::State;
    using Kind = RegistryDamage::Kind;
    switch (file_->GetState()) {
      case State::Open: Take(Parse(file_->Contents(), named)); break;
      case State::Missing: Take(Loaded{}); break;
      case State::Folder: Take(Damaged(Kind::Folder, named)); break;
      case State::NotRegular:
      case State::Unreadable: Take(Damaged(Kind::Unreadable, named)); break;
      case State::TooLarge: Take(Damaged(Kind::TooLarge, named)); break;
      case State::LockFailed:
        status_ = ERROR_LOCK_FAILED;
        Record();
        break;
    }
  }
  LONG Status() const { return outer_ ? outer_->Status() : status_; }
  Store& Settings() {
    if (outer_) return outer_->Settings();
    return damaged_ ? in_memory->store : loaded_.store;
  }
  LONG Commit() {
    if (outer_ || damaged_) return ERROR_SUCCESS;
    if (file_->Write(Render(loaded_, loaded_.store))) return ERROR_SUCCESS;
    Record();
    return FailureCode(file_->Error());
  }

 private:
  void Take(Loaded loaded) {
    if (!loaded.damage) {
      in_memory.reset();
      loaded_ = std::move(loaded);
      return;
    }
    if (!in_memory || in_memory->damage != *loaded.damage) in_memory = InMemory{*loaded.damage, EmptyStore()};
    damaged_ = true;
  }
  void Record() { last_failure = RegistryFailure{file_->ErrorFile(), FileErrorText(file_->Error())}; }

  Session* outer_;
  std::optional<SharedFile> file_;
  Loaded loaded_;
  bool damaged_ = false;
  LONG status_ = ERROR_SUCCESS;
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
  return const_cast<Value*>(FindValue(std::as_const(key), std::string_view(name ? name : "")));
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
  if (session.Status() != ERROR_SUCCESS) return std::nullopt;
  return in_memory ? std::optional(in_memory->damage) : std::nullopt;
}

std::map<char, std::string> RegistryDrives() {
  std::lock_guard lock(registry_mutex);
  Session session(false);
  if (session.Status() != ERROR_SUCCESS) return {};
  return session.Settings().drives;
}

std::optional<RegistryFailure> RegistryLastFailure() {
  std::lock_guard lock(registry_mutex);
  return last_failure;
}

LONG RegistryTransaction(const std::function<LONG()>& changes) {
  std::lock_guard lock(registry_mutex);
  if (open_transaction) return changes();
  Session session(true);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  open_transaction = &session;
  struct Closing {
    ~Closing() { open_transaction = nullptr; }
  } closing;
  const LONG status = changes();
  return status == ERROR_SUCCESS ? session.Commit() : status;
}

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, REGSAM, HKEY* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(false);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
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
  if (session.Status() != ERROR_SUCCESS) return session.Status();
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
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  SubKey k = ResolveSubKey(session.Settings(), hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  bool existed = session.Settings().keys.contains(k.folded);
  if (!existed) {
    AddKeyWithParents(session.Settings(), k.path);
    if (const LONG status = session.Commit(); status != ERROR_SUCCESS) return status;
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
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  Opened o = OpenByHandle(session.Settings(), hKey);
  if (o.status != ERROR_SUCCESS) return o.status;
  Value* v = FindValue(*o.key, lpValueName);
  if (!v) v = &o.key->values.emplace_back(Value{name, REG_NONE, {}});
  v->type = dwType;
  v->data.assign(lpData, lpData + cbData);
  return session.Commit();
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
  std::lock_guard lock(registry_mutex);
  Session session(true);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  Store& store = session.Settings();
  SubKey k = ResolveSubKey(store, hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  auto it = store.keys.find(k.folded);
  if (it == store.keys.end()) return ERROR_FILE_NOT_FOUND;
  if (IsRootPath(k.folded) || HasSubKeys(store, k.folded)) return ERROR_ACCESS_DENIED;
  store.keys.erase(it);
  return session.Commit();
}

LONG RegCloseKey(HKEY hKey) {
  if (RootName(hKey)) return ERROR_SUCCESS;
  std::lock_guard lock(registry_mutex);
  return open_keys.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vbrt

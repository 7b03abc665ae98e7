#include "platform/vbrt/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/filewrite/file_replacement.h"
#include "platform/vbrt/registry_files.h"
#include "platform/vbrt/registry_text.h"
#include "platform/vbrt/settings_lock.h"
#include "platform/vbrt/text.h"

namespace vbrt {

namespace {

constexpr HKEY FIRST_PREDEFINED = HKEY_CLASSES_ROOT;

std::recursive_mutex registry_mutex;
std::map<HKEY, std::string> open_keys;  // handle -> folded key path
HKEY next_handle = 1;

std::optional<std::string> RootName(HKEY key) {
  if (key < FIRST_PREDEFINED || key > HKEY_USERS) return std::nullopt;
  return REGISTRY_ROOT_NAMES[key - FIRST_PREDEFINED];
}

// The user's settings of this run while the user's file is not used; a
// different problem (the file edited again) starts them afresh.
struct InMemory {
  RegistryProblem problem;
  RegistryStore store;
};
std::optional<InMemory> in_memory;
// Counts the changes to the settings kept in memory.
uint64_t in_memory_changes = 0;

std::optional<RegistryFailure> last_failure;

LONG FailureCode(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
}

void RecordFailure(const std::filesystem::path& file, int error) { last_failure = RegistryFailure{file, error}; }

// Whether the user's file withdraws the key or a key above it.
bool Withdrawn(const RegistryStore& own, const std::string& folded) {
  if (own.withdrawn.empty()) return false;
  for (std::string_view path = folded;; path = path.substr(0, path.rfind('\\'))) {
    if (own.withdrawn.contains(std::string(path))) return true;
    if (IsRootPath(path)) return false;
  }
}

// The keys of the machine's file, with the keys the user's file names
// standing for them whole and the ones it withdraws taken out, with every
// key below them.
RegistryStore Merge(const RegistryStore& machine, const RegistryStore& own) {
  RegistryStore view = EmptyRegistryStore();
  for (const auto& [folded, key] : machine.keys) {
    if (Withdrawn(own, folded)) continue;
    RegistryKey& merged = AddRegistryKey(view, key.path, key.stated);
    merged.values = key.values;
    merged.byName = key.byName;
  }
  for (const auto& [folded, key] : own.keys) {
    RegistryKey& merged = AddRegistryKey(view, key.path, key.stated);
    if (!key.stated) continue;
    merged.values = key.values;
    merged.byName = key.byName;
  }
  view.drives = machine.drives;
  for (const auto& [letter, folder] : own.drives) view.drives[letter] = folder;
  return view;
}

// The merged view of the last reading, kept while neither file nor the
// settings in memory change: every call of a run reads through it.
struct MergedView {
  std::shared_ptr<const SettingsFile> machine, own;
  uint64_t inMemoryChanges = 0;
  std::shared_ptr<const RegistryStore> view;
};
std::optional<MergedView> last_view;

class Session;
Session* open_session = nullptr;

// One call's view of the two files. A change takes the user's lock only once
// the user's file has passed the trust check (so nothing is made through a
// name it refuses), reads the file again under it and holds it until the new
// file has its name. Inside a transaction (or a read) every call works on the
// outer session's settings, which a transaction's end writes once.
class Session {
 public:
  explicit Session(bool changing) : outer_(open_session), changing_(changing) {
    if (outer_) {
      if (changing && !outer_->changing_) status_ = ERROR_INVALID_PARAMETER;
      return;
    }
    last_failure.reset();
    file_ = RegistryFile();
    std::shared_ptr<const SettingsFile> own;
    if (!changing) {
      own = CachedSettingsFile(file_, false);
    } else if (std::optional<RegistryProblem> refused = SettingsFileRefused(file_, false)) {
      own = std::make_shared<const SettingsFile>(SettingsFile{{}, std::move(refused)});
    } else {
      lock_.emplace(file_);
      if (!lock_->Held()) {
        status_ = ERROR_LOCK_FAILED;
        RecordFailure(lock_->File(), lock_->Error());
        return;
      }
      own = CachedSettingsFile(file_, false, true);
    }
    if (own->problem) {
      problems_.push_back(*own->problem);
      if (!in_memory || in_memory->problem != *own->problem) {
        in_memory = InMemory{*own->problem, EmptyRegistryStore()};
        ++in_memory_changes;
      }
    } else {
      if (in_memory) ++in_memory_changes;
      in_memory.reset();
      ownFile_ = std::move(own);
    }
    const std::filesystem::path machineFile = MachineRegistryFile();
    if (!SameSettingsFile(file_, machineFile)) {
      machine_ = CachedSettingsFile(machineFile, true);
      if (machine_->problem) problems_.insert(problems_.begin(), *machine_->problem);
    }
    if (!last_view || last_view->machine != machine_ || last_view->own != ownFile_ ||
        last_view->inMemoryChanges != in_memory_changes) {
      last_view = MergedView{machine_, ownFile_, in_memory_changes,
                             std::make_shared<const RegistryStore>(Merge(MachineStore(), OwnRead()))};
    }
    view_ = last_view->view;
  }

  LONG Status() const { return outer_ && status_ == ERROR_SUCCESS ? outer_->Status() : status_; }
  const RegistryStore& View() const { return outer_ ? outer_->View() : *view_; }
  const std::vector<RegistryProblem>& Problems() const { return outer_ ? outer_->Problems() : problems_; }

  // The user's settings, to change; Changed() once they are.
  RegistryStore& Own() {
    if (outer_) return outer_->Own();
    if (in_memory) return in_memory->store;
    if (!ownChanged_) ownChanged_ = ownFile_->text.store;
    return *ownChanged_;
  }
  bool MachineHas(const std::string& folded) const {
    return outer_ ? outer_->MachineHas(folded) : MachineStore().keys.contains(folded);
  }
  void Changed() {
    if (outer_) return outer_->Changed();
    if (in_memory) ++in_memory_changes;
    view_ = std::make_shared<const RegistryStore>(Merge(MachineStore(), Own()));
    changed_ = true;
  }

  LONG Commit() {
    if (outer_ || in_memory || !changed_) return ERROR_SUCCESS;
    const std::string text = RenderRegistry(ownFile_->text, Own());
    if (text.size() > MAX_SETTINGS_SIZE) {
      RecordFailure(file_, SETTINGS_PAST_BOUND);
      return ERROR_WRITE_FAULT;
    }
    int error = 0;
    if (!ReplaceFileContents(file_.string(), text, FileSync::FILE_AND_FOLDER, &error, 0644)) {
      RecordFailure(file_, error);
      return FailureCode(error);
    }
    return ERROR_SUCCESS;
  }

 private:
  const RegistryStore& MachineStore() const {
    static const RegistryStore none = EmptyRegistryStore();
    return machine_ ? machine_->text.store : none;
  }
  // The user's settings as read, or as kept in memory.
  const RegistryStore& OwnRead() const { return in_memory ? in_memory->store : ownFile_->text.store; }

  Session* outer_;
  bool changing_;
  std::filesystem::path file_;
  std::optional<SettingsLock> lock_;
  std::shared_ptr<const SettingsFile> machine_, ownFile_;
  std::optional<RegistryStore> ownChanged_;
  std::shared_ptr<const RegistryStore> view_;
  std::vector<RegistryProblem> problems_;
  bool changed_ = false;
  LONG status_ = ERROR_SUCCESS;
};

// Makes session the one the calls inside use, until it goes.
class Opening {
 public:
  explicit Opening(Session& session) { open_session = &session; }
  ~Opening() { open_session = nullptr; }
  Opening(const Opening&) = delete;
  Opening& operator=(const Opening&) = delete;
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

// The key a handle names as the calls see it.
struct Opened {
  LONG status = ERROR_SUCCESS;
  const RegistryKey* key = nullptr;
  std::string folded;
};

Opened OpenByHandle(const RegistryStore& view, HKEY handle) {
  auto path = KeyPathOf(handle);
  if (!path) return {ERROR_INVALID_HANDLE, nullptr, {}};
  auto it = view.keys.find(*path);
  if (it == view.keys.end()) return {ERROR_KEY_DELETED, nullptr, {}};
  return {ERROR_SUCCESS, &it->second, *path};
}

// The path of a sub-key of hKey, which need not exist.
struct SubKey {
  LONG status = ERROR_SUCCESS;
  std::string path;
  std::string folded;
};

SubKey ResolveSubKey(const RegistryStore& view, HKEY hKey, const char* lpSubKey) {
  Opened o = OpenByHandle(view, hKey);
  if (o.status != ERROR_SUCCESS) return {o.status, {}, {}};
  auto path = JoinSubKey(o.key->path, lpSubKey);
  if (!path) return {ERROR_INVALID_PARAMETER, {}, {}};
  return {ERROR_SUCCESS, *path, FoldCase(*path)};
}

// The user's own copy of a key as the calls see it, made when the user's
// file does not name the key yet: from then on it stands for the key whole.
RegistryKey& OwnKey(Session& session, const RegistryKey& seen, const std::string& folded) {
  RegistryStore& own = session.Own();
  if (auto found = own.keys.find(folded); found != own.keys.end() && found->second.stated) return found->second;
  RegistryKey& key = AddRegistryKey(own, seen.path, true);
  key.values = seen.values;
  key.byName = seen.byName;
  own.withdrawn.erase(folded);
  return key;
}

}  // namespace

std::vector<RegistryProblem> RegistryProblems() {
  std::lock_guard lock(registry_mutex);
  return Session(false).Problems();
}

std::map<char, std::string> RegistryDrives() {
  std::lock_guard lock(registry_mutex);
  return Session(false).View().drives;
}

std::optional<RegistryFailure> RegistryLastFailure() {
  std::lock_guard lock(registry_mutex);
  return last_failure;
}

LONG RegistryTransaction(const std::function<LONG()>& changes) {
  std::lock_guard lock(registry_mutex);
  if (open_session) return changes();
  Session session(true);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  const Opening opening(session);
  const LONG status = changes();
  return status == ERROR_SUCCESS ? session.Commit() : status;
}

void RegistryRead(const std::function<void()>& reads) {
  std::lock_guard lock(registry_mutex);
  if (open_session) return reads();
  Session session(false);
  const Opening opening(session);
  reads();
}

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD, REGSAM, HKEY* phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(false);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  SubKey k = ResolveSubKey(session.View(), hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  if (!session.View().keys.contains(k.folded)) return ERROR_FILE_NOT_FOUND;
  return NewHandle(k.folded, phkResult);
}

LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registry_mutex);
  Session session(false);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  Opened o = OpenByHandle(session.View(), hKey);
  if (o.status != ERROR_SUCCESS) return o.status;
  const RegistryValue* v = o.key->Find(lpValueName ? lpValueName : "");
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
  SubKey k = ResolveSubKey(session.View(), hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  const bool existed = session.View().keys.contains(k.folded);
  if (!existed) {
    AddRegistryKey(session.Own(), k.path, true);
    session.Own().withdrawn.erase(k.folded);
    session.Changed();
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
  Opened o = OpenByHandle(session.View(), hKey);
  if (o.status != ERROR_SUCCESS) return o.status;
  RegistryKey& key = OwnKey(session, *o.key, o.folded);
  key.Set(RegistryValue{std::move(name), dwType, std::vector<uint8_t>(lpData, lpData + cbData)});
  session.Changed();
  return session.Commit();
}

LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey) {
  std::lock_guard lock(registry_mutex);
  Session session(true);
  if (session.Status() != ERROR_SUCCESS) return session.Status();
  const RegistryStore& view = session.View();
  SubKey k = ResolveSubKey(view, hKey, lpSubKey);
  if (k.status != ERROR_SUCCESS) return k.status;
  auto it = view.keys.find(k.folded);
  if (it == view.keys.end()) return ERROR_FILE_NOT_FOUND;
  if (IsRootPath(k.folded) || HasSubKeys(view, k.folded)) return ERROR_ACCESS_DENIED;
  const std::string path = it->second.path;
  RegistryStore& own = session.Own();
  own.keys.erase(k.folded);
  // The machine's key stays in its file; the user's file says it is gone.
  if (session.MachineHas(k.folded)) own.withdrawn.try_emplace(k.folded, path);
  session.Changed();
  return session.Commit();
}

LONG RegCloseKey(HKEY hKey) {
  if (RootName(hKey)) return ERROR_SUCCESS;
  std::lock_guard lock(registry_mutex);
  return open_keys.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vbrt

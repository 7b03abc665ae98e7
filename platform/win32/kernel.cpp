// Kernel services over dlopen, the file system and the process's current
// directory; names cross to the file system's spelling on their way.
#include "platform/win32/kernel.h"

#include "platform/win32/internal.h"

#include <dlfcn.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// The whole result of a search, gathered by FindFirstFile before it returns. FindNextFile only
// moves next along it, so files created or deleted meanwhile do not change what is listed.
struct Search {
  std::vector<WIN32_FIND_DATA> found;
  size_t next = 0;
};

// Both maps are keyed by handle id. Ids are never given out twice, so a closed handle, or one of
// another kind, finds no entry and the call fails.
struct Kernel {
  std::unordered_map<uint32_t, void*> libraries;
  std::unordered_map<uint32_t, Search> searches;
};

Kernel& K() {
  static Kernel k;
  return k;
}

}  // namespace

HINSTANCE GetModuleHandle(LPCSTR name) {
  // The id is drawn once, on the first call, so later calls give the same instance.
  static const HINSTANCE program = w32::HandleFromId<HINSTANCE>(w32::NewHandleId());
  return name ? nullptr : program;
}

HMODULE LoadLibrary(LPCSTR fileName) {
  if (!fileName || !*fileName) return nullptr;
  std::error_code ec;
  // An absolute path contains a slash, and dlopen searches the library directories only for names
  // without one.
  fs::path path = fs::absolute(fs::path(w32::FileSystemName(fileName)), ec);
  if (ec) return nullptr;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  uint32_t id = w32::NewHandleId();
  K().libraries.emplace(id, handle);
  return w32::HandleFromId<HMODULE>(id);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  auto it = K().libraries.find(w32::IdFromHandle(module));
  // A name that is really a small number is refused, since dlsym would read it as a pointer.
  if (it == K().libraries.end() || !name || IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(it->second, name));
}

BOOL FreeLibrary(HMODULE module) {
  auto it = K().libraries.find(w32::IdFromHandle(module));
  if (it == K().libraries.end()) return FALSE;
  // dlopen counts its uses: a library loaded twice has two handles and stays loaded until both are
  // freed.
  dlclose(it->second);
  K().libraries.erase(it);
  return TRUE;
}

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  fs::path full(w32::FileSystemName(pattern));
  // A bare "*.txt" has no parent path, and an empty path cannot be listed.
  fs::path folder = full.has_parent_path() ? full.parent_path() : fs::path(".");
  std::string wildcard = full.filename().string();
  Search search;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name;
    if (!w32::ProgramFileName(it->path().filename().string(), &name)) continue;
    // A name needs room for its terminator in cFileName, so 259 chars is the longest listed.
    // FNM_PERIOD keeps "*" from matching names that start with a dot.
    if (name.size() >= MAX_PATH || fnmatch(wildcard.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
    WIN32_FIND_DATA entry{};
    std::error_code statError;
    bool directory = it->is_directory(statError);
    entry.dwFileAttributes = directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    uintmax_t size = directory ? 0 : it->file_size(statError);
    // A failed file_size gives the largest value, not zero; such an entry is still listed, with
    // size 0.
    if (statError) size = 0;
    // A file of 5 GiB gives 1 in the high half and 0x40000000 in the low.
    entry.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    entry.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    w32::CopyOut(name, entry.cFileName, MAX_PATH);
    search.found.push_back(entry);
  }
  if (search.found.empty()) return INVALID_HANDLE_VALUE;
  std::sort(search.found.begin(), search.found.end(), [](const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b) {
    return std::string_view(a.cFileName) < b.cFileName;
  });
  *data = search.found[0];
  // Entry 0 has just been handed out.
  search.next = 1;
  uint32_t id = w32::NewHandleId();
  K().searches.emplace(id, std::move(search));
  return w32::HandleFromId<HANDLE>(id);
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
  auto it = K().searches.find(w32::IdFromHandle(handle));
  if (it == K().searches.end() || !data || it->second.next >= it->second.found.size()) return FALSE;
  *data = it->second.found[it->second.next++];
  return TRUE;
}

BOOL FindClose(HANDLE handle) { return K().searches.erase(w32::IdFromHandle(handle)) ? TRUE : FALSE; }

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  std::error_code ec;
  const std::string current = fs::current_path(ec).string();
  std::string cwd;
  if (ec || !w32::ProgramFileName(current, &cwd)) return 0;
  // Too small a buffer gets the size needed, terminator included: "/home" gives 6 for a size of 5,
  // but 5 once copied into 6.
  if (!buffer || size <= cwd.size()) return static_cast<DWORD>(cwd.size() + 1);
  return static_cast<DWORD>(w32::CopyOut(cwd, buffer, static_cast<int>(size)));
}

BOOL SetCurrentDirectory(LPCSTR path) { return path && chdir(w32::FileSystemName(path).c_str()) == 0 ? TRUE : FALSE; }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init ? TRUE : FALSE; }

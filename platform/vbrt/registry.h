#pragma once

// A stand-in for the few registry calls the launchers make, kept in two small
// text files: the machine's (VBRT_MACHINE_REGISTRY, or
// /etc/teaching-tools/registry.txt), which the administrator writes and the
// calls only read, and the user's own (VBRT_REGISTRY, or registry.txt under
// the user's configuration folder), read over it key by key and the only one
// they write, as Windows keeps the machine-key writes of a user who is not an
// administrator. A key the user's file names stands for that key whole, so
// a key's values never come half from each file; a "[-KEY]" line there
// withdraws the machine's key and every key below it. Every call looks at
// the files afresh and reads one again when it has changed, so hand edits
// and other processes are seen at once, and a run reads a file that stays
// as it was once.
//
// A file is used only when nobody but root and the user running could have
// changed it (see trusted_file.h): a settings file decides what program runs.
// A file refused so, or one that cannot be understood, is never written, and
// nothing is made through its name (no lock, folder or temporary): while it
// stays so, the calls go on without it, and the user's settings of this run
// are kept in memory. A change to the user's file is made under a lock of
// the user's own ("<file>.lock" beside it), reading the file again under it,
// and the file is replaced whole (file_replacement.h): a kill or a full disk
// leaves the old file. A call that cannot lock the file, or whose
// change cannot be written, fails with its code and changes nothing;
// RegistryLastFailure says why. A save keeps the lines it does not change.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/filewrite/trusted_file.h"

namespace vbrt {

using HKEY = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using REGSAM = uint32_t;
using BYTE = uint8_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_LOCK_FAILED = 167;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access masks are accepted and not enforced.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x01;
inline constexpr REGSAM KEY_SET_VALUE = 0x02;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x04;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x08;
inline constexpr REGSAM KEY_NOTIFY = 0x10;
inline constexpr REGSAM KEY_CREATE_LINK = 0x20;

LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);
LONG RegCreateKeyExA(HKEY hKey, const char* lpSubKey, DWORD Reserved, const char* lpClass, DWORD dwOptions,
                     REGSAM samDesired, const void* lpSecurityAttributes, HKEY* phkResult, DWORD* lpdwDisposition);
LONG RegSetValueExA(HKEY hKey, const char* lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteKeyA(HKEY hKey, const char* lpSubKey);
LONG RegCloseKey(HKEY hKey);

// The user's file and the machine's.
std::filesystem::path RegistryFile();
std::filesystem::path MachineRegistryFile();

// Why a settings file is not being used, for the user to put right.
struct RegistryProblem {
  enum class Kind { Line, Folder, Unreadable, TooLarge, Untrusted };
  Kind kind = Kind::Line;
  bool machine = false;  // the machine's file, else the user's
  std::filesystem::path file;
  int line = 0;      // Kind::Line: counted from 1
  std::string text;  // Kind::Line: the line as it is in the file
  TrustCheck trust;  // Kind::Untrusted: who else could have changed it
  bool operator==(const RegistryProblem&) const = default;
};
// The machine's file first.
std::vector<RegistryProblem> RegistryProblems();

// Why the last call failed on a file: the file it concerns (the user's
// settings file or its lock) and an errno value or a file_error.h code,
// which the program words in its own language, or SETTINGS_PAST_BOUND: the
// change would take the file past 1 MiB. (EFBIG is the system's: a file
// size limit, as a full disk.)
inline constexpr int SETTINGS_PAST_BOUND = -100;
struct RegistryFailure {
  std::filesystem::path file;
  int error = 0;
};
std::optional<RegistryFailure> RegistryLastFailure();

// Runs changes as one change of the user's file: the calls they make see
// each other's changes, and the file gets all of them in one write under one
// lock, or none when a call fails (its code is returned) or the write fails.
LONG RegistryTransaction(const std::function<LONG()>& changes);

// Runs reads as one reading of the files, so that values read one by one
// belong together even while another process changes the files.
void RegistryRead(const std::function<void()>& reads);

// The [Drives] sections, the user's letters over the machine's: drive letter
// (upper case) to folder.
std::map<char, std::string> RegistryDrives();

}  // namespace vbrt

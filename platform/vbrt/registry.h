#pragma once

// A stand-in for the few registry calls the launchers make, kept in a small
// text file (VBRT_REGISTRY, or registry.txt under the user's configuration
// folder) that the users of a lab may share. Every call reads the file afresh
// under its lock and every change is written over it in place before the lock
// is let go (see SharedFile), so hand edits and other processes are seen at
// once, no writer undoes another's change, and the file keeps its owner,
// group and mode whoever writes it. A save keeps the lines it does not
// change: comments, blank lines, keys and values no call touched.
//
// A file that cannot be understood is never written: while it stays so, the
// calls work on settings kept in memory for this run, which start empty. A
// call that cannot lock the file, or whose change cannot be written, fails
// with its code and changes nothing; RegistryLastFailure says why.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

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

std::filesystem::path RegistryFile();

// Why the registry file is not being used, for the user to put right.
struct RegistryDamage {
  enum class Kind { Line, Folder, Unreadable, TooLarge };
  Kind kind = Kind::Line;
  std::filesystem::path file;
  int line = 0;      // Kind::Line: counted from 1
  std::string text;  // Kind::Line: the line as it is in the file
  bool operator==(const RegistryDamage&) const = default;
};
std::optional<RegistryDamage> RegistryDamaged();

// Why the last call failed on the file: the file it concerns (the settings
// file or its journal) and the system's reason, e.g. "Permission denied".
struct RegistryFailure {
  std::filesystem::path file;
  std::string reason;
};
std::optional<RegistryFailure> RegistryLastFailure();

// Runs changes as one change of the file: the calls they make see each
// other's changes, and the file gets all of them in one write under one lock,
// or none when a call fails (its code is returned) or the write fails.
LONG RegistryTransaction(const std::function<LONG()>& changes);

// The [Drives] section of the same file: drive letter (upper case) to folder.
std::map<char, std::string> RegistryDrives();

}  // namespace vbrt

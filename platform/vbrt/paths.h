#pragma once

// Windows-style paths at the program's side, host paths at the file system's.
// Drive letters map to folders through DriveTable(); backslashes become '/';
// each component matches an existing name without regard to case. A path
// that starts with '/' is already a host path.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vbrt {

// The host path for a Windows-style path; nullopt when its drive is not mapped.
std::optional<std::filesystem::path> HostPath(std::string_view path);

// "X:\a\b" for a host path below a mapped drive folder (the deepest one wins);
// the host path itself when no drive holds it.
std::string WindowsPath(const std::filesystem::path& host);

// The absolute Windows-style form "X:\a\b" of a path, relative ones taken
// from the current folders; a host path when no drive holds it.
std::string FullPath(std::string_view path);

bool FileExists(std::string_view path);
// The host path of the regular file a path names; nullopt when none is there.
std::optional<std::filesystem::path> ExistingFile(std::string_view path);

// File-name patterns such as "*.exe" or "*.bmp;*.gif", without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The current drive and a current folder per drive, as the runtime keeps them.
// ChDir sets the folder of the path's drive; only the current drive's folder is
// the process's working folder. Both raise RuntimeError on a missing target.
char CurDrive();
std::string CurDir(char drive = 0);
void ChDrive(std::string_view drive);
void ChDir(std::string_view path);

}  // namespace vbrt

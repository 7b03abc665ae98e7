/*
 * Translates between Windows-style and host paths and keeps the current drive and folders. Resolve
 * splits a path into a drive and plain parts; Join turns these back into text, while MatchParts
 * follows them through the real folders without regard to case. The current drive is taken from
 * the process's working folder when first needed. From then on ChDrive and ChDir keep the two in
 * step, and like the working folder this state is shared by the whole process.
 */
#include "platform/vbrt/paths.h"

#include <cctype>
#include <map>
#include <vector>

#include "platform/vbrt/drives.h"
#include "platform/vbrt/errors.h"
#include "platform/vbrt/text.h"

namespace fs = std::filesystem;

namespace vbrt {

namespace {

char current_drive = 0;
std::map<char, std::string> drive_folders;  // per drive, "X:\a\b"

struct Resolved {
  char drive = 0;  // 0: a host path
  std::vector<std::string> parts;
};

char DriveLetter(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  }
  return 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Appends path components; "." is skipped and ".." stops at the root.
void Append(std::vector<std::string>& parts, std::string_view rest) {
  // Starting from the part a, "..\..\b\\c" leaves b and c: the second ".." finds nothing to drop,
  // and the doubled separator gives an empty part, which is skipped.
  while (!rest.empty()) {
    size_t cut = 0;
    while (cut < rest.size() && !IsSeparator(rest[cut])) ++cut;
    std::string_view part = rest.substr(0, cut);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    // Takes the separator along, unless the part ran to the end, where one more would pass the end
    // of the view.
    rest.remove_prefix(cut == rest.size() ? cut : cut + 1);
  }
}

// No parts give "X:\" and a, b give "X:\a\b"; the parts start at position 3 either way, which
// Resolve relies on.
std::string Join(char drive, const std::vector<std::string>& parts) {
  std::string out{drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

void EnsureCurrent() {
  if (current_drive) return;
  std::error_code ec;
  std::string here = WindowsPath(fs::current_path(ec));
  // Without a letter no drive holds the working folder; C: is then current and no folder is
  // remembered for it.
  current_drive = DriveLetter(here) ? DriveLetter(here) : 'C';
  if (DriveLetter(here)) drive_folders[current_drive] = here;
}

Resolved Resolve(std::string_view path) {
  Resolved r;
  if (path.starts_with('/')) {
    Append(r.parts, path);
    return r;
  }
  r.drive = DriveLetter(path);
  if (r.drive) {
    path.remove_prefix(2);
  } else {
    r.drive = CurDrive();
  }
  // With C:\a current, "C:b" means a, b and "C:\b" just b. An empty path is tested first, since
  // path[0] needs a character.
  if (path.empty() || !IsSeparator(path[0])) Append(r.parts, CurDir(r.drive).substr(3));
  Append(r.parts, path);
  return r;
}

// Follows parts below base, taking an existing name that differs only in case
// where the exact one is missing; the rest stays as given once nothing matches.
fs::path MatchParts(fs::path base, const std::vector<std::string>& parts) {
  bool matching = true;
  for (const std::string& part : parts) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as an exact match.
    if (matching && !fs::exists(fs::symlink_status(base / part, ec))) {
      std::string best;
      for (const auto& entry : fs::directory_iterator(base, ec)) {
        std::string name = entry.path().filename().string();
        // The smallest name wins, whatever order the folder is read in: for "readme", "README" is
        // taken before "Readme".
        if (EqualNoCase(name, part) && (best.empty() || name < best)) best = name;
      }
      matching = !best.empty();
      base /= matching ? best : part;
      continue;
    }
    base /= part;
  }
  return base;
}

// On a mismatch the last star takes one more character and the pattern after it is tried again.
// "ab.exe" against "*.exe" fails at a and at b, then matches from the dot on. A '?' needs exactly
// one character.
bool Glob(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) { return EqualNoCase(std::string_view(&a, 1), std::string_view(&b, 1)); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::optional<fs::path> HostPath(std::string_view path) {
  Resolved r = Resolve(path);
  if (!r.drive) return MatchParts("/", r.parts);
  auto drives = DriveTable();
  auto it = drives.find(r.drive);
  if (it == drives.end()) return std::nullopt;
  return MatchParts(it->second, r.parts);
}

// Compares whole parts, so /mnt/usb does not hold /mnt/usb2. With C: at / and D: at /mnt/usb, the
// host path /mnt/usb/a matches roots of 1 and 3 parts; the longer wins and gives "D:\a". Of two
// letters for one folder the first is used.
std::string WindowsPath(const fs::path& host) {
  auto parts_of = [](const fs::path& p) {
    std::vector<std::string> parts;
    for (const auto& part : fs::absolute(p).lexically_normal()) {
      if (!part.empty()) parts.push_back(part.string());
    }
    return parts;
  };
  std::vector<std::string> target = parts_of(host);
  char best = 0;
  size_t best_size = 0;
  for (const auto& [letter, folder] : DriveTable()) {
    std::vector<std::string> root = parts_of(folder);
    bool below = root.size() <= target.size() && std::equal(root.begin(), root.end(), target.begin());
    if (below && (!best || root.size() > best_size)) {
      best = letter;
      best_size = root.size();
    }
  }
  if (!best) return host.string();
  return Join(best, std::vector<std::string>(target.begin() + static_cast<ptrdiff_t>(best_size), target.end()));
}

std::string FullPath(std::string_view path) {
  Resolved r = Resolve(path);
  if (r.drive) return Join(r.drive, r.parts);
  // No drive means that the path starts with '/', and for those HostPath always has a value.
  auto host = HostPath(path);
  return WindowsPath(*host);
}

bool FileExists(std::string_view path) { return ExistingFile(path).has_value(); }

std::optional<fs::path> ExistingFile(std::string_view path) {
  auto host = HostPath(path);
  std::error_code ec;
  if (host && fs::is_regular_file(*host, ec)) return host;
  return std::nullopt;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  while (true) {
    size_t cut = pattern.find(';');
    std::string_view one = Trim(pattern.substr(0, cut));
    // "*.*" also takes names without a dot, which Glob would refuse. An empty entry between
    // semicolons matches nothing.
    if (one == "*.*" || (!one.empty() && Glob(name, one))) return true;
    if (cut == std::string_view::npos) return false;
    pattern.remove_prefix(cut + 1);
  }
}

char CurDrive() {
  EnsureCurrent();
  return current_drive;
}

std::string CurDir(char drive) {
  EnsureCurrent();
  char d = drive ? static_cast<char>(std::toupper(static_cast<unsigned char>(drive))) : current_drive;
  auto it = drive_folders.find(d);
  if (it == drive_folders.end()) return Join(d, {});
  // A drive whose remembered folder has gone (another medium, say) starts
  // again at its root.
  std::error_code ec;
  // Remembered folders are absolute and have a drive, so resolving one does not call CurDir again.
  auto host = HostPath(it->second);
  if (host && fs::is_directory(*host, ec)) return it->second;
  drive_folders.erase(it);
  return Join(d, {});
}

void ChDrive(std::string_view drive) {
  if (drive.empty()) return;
  // Only the first character counts, so a drive list's text such as "d: [LIBRO]" will do.
  char d = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
  if (!std::isalpha(static_cast<unsigned char>(d))) throw RuntimeError(ERR_DEVICE_UNAVAILABLE);
  std::error_code ec;
  auto host = HostPath(CurDir(d));
  if (!host || !fs::is_directory(*host, ec)) throw RuntimeError(ERR_DEVICE_UNAVAILABLE);
  fs::current_path(*host, ec);
  if (ec) throw RuntimeError(ERR_DEVICE_UNAVAILABLE);
  // Set last, so a failed change leaves the old drive current.
  current_drive = d;
}

void ChDir(std::string_view path) {
  auto host = HostPath(path);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) throw RuntimeError(ERR_PATH_NOT_FOUND);
  std::string folder = FullPath(path);
  char d = DriveLetter(folder);
  // A host path that no drive holds has no letter to be remembered under.
  if (!d) throw RuntimeError(ERR_PATH_NOT_FOUND);
  // For another drive the folder is just noted; ChDrive moves the process there later.
  if (d == CurDrive()) {
    fs::current_path(*host, ec);
    if (ec) throw RuntimeError(ERR_PATH_NOT_FOUND);
  }
  drive_folders[d] = folder;
}

}  // namespace vbrt

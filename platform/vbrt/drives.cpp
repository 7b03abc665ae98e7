/*
 * Works out afresh, at each request, which host folder stands behind each drive letter, so media
 * mounted or removed since then show at the next call. DriveTable starts with C: at the root, lays
 * the registry's drives over it and hands the letters still free to mounted media. The only state
 * kept is the mount source; a mutex guards it, and it is copied out before the file system is
 * touched.
 */
#include "platform/vbrt/drives.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/vbrt/registry.h"

namespace fs = std::filesystem;

namespace vbrt {

namespace {

std::mutex source_mutex;
MountSource mount_source;

std::string UserName(const std::string& given) {
  if (!given.empty()) return given;
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return entry->pw_name;
  const char* name = std::getenv("USER");
  return name ? name : "";
}

// The table writes blanks, tabs, newlines and backslashes in octal.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    auto octal = [&](size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    // "\040" gives 0*64 + 4*8 + 0 = 32, a blank. A backslash without three octal digits after it
    // is kept as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Outside /mnt itself only direct children count: for user ana, /media/ana/USB is taken and
// /media/ana/USB/data is not.
bool IsMediaFolder(const fs::path& mount, const std::string& user) {
  const fs::path parent = mount.parent_path();
  if (mount == "/mnt" || parent == "/mnt" || parent == "/media") return true;
  return !user.empty() && (parent == fs::path("/media") / user || parent == fs::path("/run/media") / user);
}

// The host folders of mounted media, in name order.
std::vector<fs::path> MountedMedia() {
  MountSource source;
  {
    std::lock_guard lock(source_mutex);
    source = mount_source;
  }
  const std::string user = UserName(source.user);
  std::set<fs::path> folders;
  std::ifstream table(source.table);
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point)) continue;
    fs::path mount = fs::path(Unescape(point)).lexically_normal();
    if (!mount.is_absolute() || !IsMediaFolder(mount, user)) continue;
    // relative_path drops the leading slash; joined as an absolute path, the mount point would
    // replace root instead of extending it.
    fs::path host = source.root / mount.relative_path();
    std::error_code ec;
    if (fs::is_directory(host, ec)) folders.insert(host);
  }
  return {folders.begin(), folders.end()};
}

}  // namespace

void SetMountSource(MountSource source) {
  std::lock_guard lock(source_mutex);
  mount_source = std::move(source);
}

std::map<char, fs::path> DriveTable() {
  std::map<char, fs::path> table{{'C', "/"}};
  // The registry may move C: as well. An entry whose folder is not absolute is passed over.
  for (const auto& [letter, folder] : RegistryDrives()) {
    fs::path p(folder);
    if (p.is_absolute()) table[letter] = p;
  }
  // Compared with a trailing separator, so "/mnt" and "/mnt/" are one folder.
  auto same = [](const fs::path& folder) { return (folder / "").lexically_normal(); };
  std::set<fs::path> mapped;
  for (const auto& [letter, folder] : table) mapped.insert(same(folder));
  // With D: mapped by the registry, two media get E: and F:. Media still left after Z: get no
  // letter.
  char letter = 'D';
  for (const fs::path& folder : MountedMedia()) {
    if (mapped.contains(same(folder))) continue;
    while (letter <= 'Z' && table.contains(letter)) ++letter;
    if (letter > 'Z') break;
    table[letter] = folder;
  }
  return table;
}

}  // namespace vbrt

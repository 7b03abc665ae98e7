#include "platform/vbrt/registry_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "platform/filewrite/bounded_read.h"

namespace vbrt {

namespace {

SettingsFile Refused(RegistryProblem::Kind kind, const std::filesystem::path& named, bool machine) {
  SettingsFile file;
  file.problem = RegistryProblem{kind, machine, named, 0, {}, {}};
  return file;
}

// The file as the trust check leaves it: nullopt when it is to be read,
// else what the calls get instead (nothing for a file not made yet).
std::optional<SettingsFile> Unread(const std::filesystem::path& named, bool machine) {
  using Kind = RegistryProblem::Kind;
  const TrustCheck trust = CheckTrusted(named.string());
  switch (trust.problem) {
    case Distrust::NONE:
      return std::nullopt;
    case Distrust::MISSING:
      if (trust.error == ENOENT) return SettingsFile{};
      return Refused(Kind::Unreadable, named, machine);
    case Distrust::NOT_REGULAR: {
      struct stat status {};
      const bool folder = ::stat(named.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
      return Refused(folder ? Kind::Folder : Kind::Unreadable, named, machine);
    }
    default: {
      SettingsFile file = Refused(Kind::Untrusted, named, machine);
      file.problem->trust = trust;
      return file;
    }
  }
  return std::nullopt;
}

SettingsFile ReadTrusted(const std::filesystem::path& named, bool machine) {
  using Kind = RegistryProblem::Kind;
  std::string contents;
  switch (ReadBoundedFile(named.string(), MAX_SETTINGS_SIZE, &contents)) {
    case BoundedRead::READ: break;
    case BoundedRead::TOO_LARGE: return Refused(Kind::TooLarge, named, machine);
    case BoundedRead::FAILED:
    case BoundedRead::NO_MEMORY: return Refused(Kind::Unreadable, named, machine);
  }
  ParsedRegistry parsed = ParseRegistry(contents);
  if (parsed.bad) {
    SettingsFile file = Refused(Kind::Line, named, machine);
    file.problem->line = parsed.bad->number;
    file.problem->text = std::move(parsed.bad->text);
    return file;
  }
  SettingsFile file;
  file.text = std::move(parsed.text);
  return file;
}

// What tells a file changed without reading it. A change gives the file a
// new inode (a replacement) or new times, unless it comes within the tick of
// the clock that stamps them; so a file changed less than a second before
// it was read is read again at every call.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<Stamp> StampOf(const std::filesystem::path& named) {
  struct stat status {};
  if (::stat(named.c_str(), &status) != 0) return std::nullopt;
  return Stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

constexpr int64_t NANOSECONDS = 1'000'000'000;

struct CachedRead {
  Stamp stamp;
  bool read = false;     // else what the trust check left of it
  bool settled = false;  // changed more than a second before it was read
  std::shared_ptr<const SettingsFile> file;
};
// By name, and whether read as the machine's.
std::map<std::pair<std::string, bool>, CachedRead> cached_reads;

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

std::filesystem::path MachineRegistryFile() {
  if (const char* file = std::getenv("VBRT_MACHINE_REGISTRY"); file && *file) return file;
  return "/etc/teaching-tools/registry.txt";
}

SettingsFile ReadSettingsFile(const std::filesystem::path& named, bool machine) {
  if (std::optional<SettingsFile> unread = Unread(named, machine)) return std::move(*unread);
  return ReadTrusted(named, machine);
}

std::optional<RegistryProblem> SettingsFileRefused(const std::filesystem::path& named, bool machine) {
  std::optional<SettingsFile> unread = Unread(named, machine);
  return unread ? unread->problem : std::nullopt;
}

std::shared_ptr<const SettingsFile> CachedSettingsFile(const std::filesystem::path& named, bool machine, bool again) {
  CachedRead& cached = cached_reads[{named.string(), machine}];
  if (std::optional<SettingsFile> unread = Unread(named, machine)) {
    // The same answer is the same file to the calls.
    if (!cached.file || cached.read || cached.file->problem != unread->problem) {
      cached = CachedRead{{}, false, false, std::make_shared<const SettingsFile>(std::move(*unread))};
    }
    return cached.file;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::optional<Stamp> stamp = StampOf(named);
  if (!again && stamp && cached.read && cached.settled && cached.stamp == *stamp) return cached.file;
  cached.read = true;
  cached.file = std::make_shared<const SettingsFile>(ReadTrusted(named, machine));
  cached.stamp = stamp.value_or(Stamp{});
  cached.settled = stamp && (now.tv_sec - stamp->changed.tv_sec) * NANOSECONDS +
                                    (now.tv_nsec - stamp->changed.tv_nsec) > NANOSECONDS;
  return cached.file;
}

bool SameSettingsFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.lexically_normal() == b.lexically_normal()) return true;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace vbrt

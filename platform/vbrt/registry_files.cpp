#include "platform/vbrt/registry_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/filewrite/bounded_read.h"

namespace vbrt {

namespace {

SettingsFile Refused(RegistryProblem::Kind kind, const std::filesystem::path& named, bool machine) {
  SettingsFile file;
  file.problem = RegistryProblem{kind, machine, named, 0, {}, {}};
  return file;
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

std::filesystem::path MachineRegistryFile() {
  if (const char* file = std::getenv("VBRT_MACHINE_REGISTRY"); file && *file) return file;
  return "/etc/teaching-tools/registry.txt";
}

SettingsFile ReadSettingsFile(const std::filesystem::path& named, bool machine) {
  using Kind = RegistryProblem::Kind;
  const TrustCheck trust = CheckTrusted(named.string());
  switch (trust.problem) {
    case Distrust::NONE:
      break;
    case Distrust::MISSING:
      if (trust.error == ENOENT) return {};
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

bool SameSettingsFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.lexically_normal() == b.lexically_normal()) return true;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace vbrt

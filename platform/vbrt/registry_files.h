#pragma once

// Reading one of the two settings files as the calls use it: only when it
// may be trusted, and whole, within the size bound; once for as long as it
// stays as it was.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/vbrt/registry.h"
#include "platform/vbrt/registry_text.h"

namespace vbrt {

// Far above the settings of any lab; a file past it is refused unread, since
// a run reads the whole file, and a change that would take the file past it
// is refused.
inline constexpr size_t MAX_SETTINGS_SIZE = size_t{1} << 20;

struct SettingsFile {
  RegistryText text;  // empty when missing or refused
  std::optional<RegistryProblem> problem;
};

SettingsFile ReadSettingsFile(const std::filesystem::path& named, bool machine);

// What the trust check finds wrong with the file, without reading it.
std::optional<RegistryProblem> SettingsFileRefused(const std::filesystem::path& named, bool machine);

// The file as ReadSettingsFile reads it, read again only when it may have
// changed since it was last read (its inode, size and times), or always when again is set: a
// store reads the user's file again under its lock. The trust check is made
// at every call, since a folder on the way may have changed. Not for calls
// from two threads at once.
std::shared_ptr<const SettingsFile> CachedSettingsFile(const std::filesystem::path& named, bool machine,
                                                       bool again = false);

// Whether two names stand for one file, so that its settings are not read
// over themselves.
bool SameSettingsFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vbrt

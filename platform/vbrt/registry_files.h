#pragma once

// Reading one of the two settings files as the calls use it: only when it
// may be trusted, and whole, within the size bound.

#include <filesystem>
#include <optional>

#include "platform/vbrt/registry.h"
#include "platform/vbrt/registry_text.h"

namespace vbrt {

// Far above the settings of any lab; a file past it is refused unread, since
// every call reads the whole file, and a change that would take the file
// past it is refused.
inline constexpr size_t MAX_SETTINGS_SIZE = size_t{1} << 20;

struct SettingsFile {
  RegistryText text;  // empty when missing or refused
  std::optional<RegistryProblem> problem;
};

SettingsFile ReadSettingsFile(const std::filesystem::path& named, bool machine);

// Whether two names stand for one file, so that its settings are not read
// over themselves.
bool SameSettingsFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vbrt

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vbrt {

// Starts a program with its own argument vector (never through a shell) in the
// current folder and returns its process id without waiting for it. The
// program is a Windows-style path, or a host path started as it is. Raises
// RuntimeError when it cannot be started.
int64_t Shell(std::string_view program, const std::vector<std::string>& args);

}  // namespace vbrt

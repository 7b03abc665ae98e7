#pragma once
// What every fuzz target shares: a private scratch folder for the files a
// reader opens, made once per process and made current (so corpus folders
// must be named by absolute paths, as fuzz.sh does).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

inline const std::filesystem::path& FuzzScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto p = std::filesystem::temp_directory_path() / ("fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::filesystem::current_path(p);
    return p;
  }();
  return folder;
}

// Writes the input as a file in the scratch folder and returns its path.
inline std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path p = FuzzScratchFolder() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p.string();
}

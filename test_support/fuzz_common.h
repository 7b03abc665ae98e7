#pragma once
// What every fuzz target shares: a private scratch folder for the files a
// reader opens, made once per process, made current (so corpus folders must
// be named by absolute paths, as fuzz.sh does) and removed at exit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

inline const std::filesystem::path& FuzzScratchFolder() {
  // Never destroyed, so that the removal at exit still finds it.
  static const std::filesystem::path* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzScratchFolder(), ignored);
    });
    return new std::filesystem::path(pattern);
  }();
  return *folder;
}

// Writes the input as a file in the scratch folder and returns its path.
inline std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  const std::filesystem::path p = FuzzScratchFolder() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p.string();
}

#pragma once
// A private folder for one benchmark's files: made under the system's
// temporary folder with a name no other run holds, current while it lives
// (the programs write beside themselves), and removed with its contents.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchScratchFolder {
 public:
  explicit BenchScratchFolder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~BenchScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  BenchScratchFolder(const BenchScratchFolder&) = delete;
  BenchScratchFolder& operator=(const BenchScratchFolder&) = delete;

  bool Ready() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

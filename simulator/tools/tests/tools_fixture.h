/*
 * Gives each test a fresh processor and an empty folder, and removes both afterwards. The folder's
 * name joins the process id and the test's name, so test programs running side by side do not
 * share files.
 */
#pragma once
// A started processor model with zeroed RAM, and a temporary folder for files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"

class ToolsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuInit();
    folder_ =
        std::filesystem::temp_directory_path() / ("tools_test_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    CpuShutdown();
    std::filesystem::remove_all(folder_);
  }

  std::string WriteFile(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = folder_ / name;
    // Binary mode keeps LF and CR LF as given. The unnamed stream closes at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

  static void PokeWords(uint32_t address, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) MemPokeWord(address, w), address += 2;
  }

  std::filesystem::path folder_;
};

/*
 * Checks the settings' load, change and save cycle against real files in a scratch directory,
 * which has to be the current one because ConfigLoad takes its path from there. The record in
 * memory is static and outlives each test, so every test calls ConfigLoad before it relies on any
 * value. Several put a different value in memory before loading, so that a load which did nothing
 * would be noticed.
 */
#include "simulator/config/config.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/test_file_size_limit.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh empty directory, as the program would run from one.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id and test name keep test programs running at the same time apart.
    dir_ = fs::temp_directory_path() / ("config_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The directory is left before it is deleted; otherwise the next SetUp would ask for a current
    // directory that no longer exists.
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  static void WriteBytes(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Stream buffer iterators take every byte, whitespace included; a file that cannot be opened
  // gives an empty vector.
  static std::vector<char> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path saved_, dir_;
};

void ExpectDefaults() {
  for (int i = 0; i < CFG_VALUE_COUNT; ++i) EXPECT_EQ(ConfigGet(i), ConfigDefaults.values[i]) << "index " << i;
}

TEST_F(ConfigFile, MissingFileGivesDefaults) {
  ConfigSet(CFG_FRAME_WIDTH, 1234);
  ConfigLoad();
  ExpectDefaults();
  EXPECT_EQ(ConfigGet(CFG_FRAME_LEFT), -1);
  EXPECT_EQ(ConfigGet(CFG_FRAME_WIDTH), 600);
  EXPECT_EQ(ConfigGet(CFG_FRAME_HEIGHT), 400);
  EXPECT_EQ(ConfigGet(CFG_REGISTERS_X), 50);
  EXPECT_EQ(ConfigGet(CFG_RESET_OVERRIDE), 0);
}

TEST_F(ConfigFile, RoundTripKeepsEveryValueAndTheRecordLayout) {
  ConfigLoad();
  // The values run from 950 to 1083 and all differ, so a value stored at the wrong index would
  // show.
  for (int i = 0; i < CFG_VALUE_COUNT; ++i) ConfigSet(i, 1000 + i * 7 - 50);
  ConfigSave();

  std::vector<char> bytes = ReadBytes(CONFIG_FILE_NAME);
  ASSERT_EQ(bytes.size(), 348u);
  // Builds the number from single bytes, lowest first, so the check does not depend on the host's
  // byte order. The cast to uint8_t stops a negative char from spreading its sign into the higher
  // bytes.
  auto u32 = [&](size_t off) {
    return uint32_t(uint8_t(bytes[off])) | uint32_t(uint8_t(bytes[off + 1])) << 8 |
           uint32_t(uint8_t(bytes[off + 2])) << 16 | uint32_t(uint8_t(bytes[off + 3])) << 24;
  };
  EXPECT_EQ(u32(0), 3u);
  EXPECT_EQ(u32(4), 20u);
  EXPECT_EQ(u32(8), 1u);
  // The last value sits at 12 + 4 * 19 = 88, right before the note at 92.
  EXPECT_EQ(int32_t(u32(12 + 4 * CFG_RESET_SSP)), 1000 + 19 * 7 - 50);
  EXPECT_STREQ(&bytes[92], "Temp");

  // Zeroed in memory, so the values compared below can only come from the file.
  for (int i = 0; i < CFG_VALUE_COUNT; ++i) ConfigSet(i, 0);
  ConfigLoad();
  for (int i = 0; i < CFG_VALUE_COUNT; ++i) EXPECT_EQ(ConfigGet(i), 1000 + i * 7 - 50);
}

TEST_F(ConfigFile, ForeignOrTruncatedFilesAreHandledWithoutFuss) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool defaults;
  };
  // Twelve bytes of header and one value, 16 bytes in all.
  std::vector<char> shortV3 = {3, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};  // value 0 = 7, rest zero
  std::vector<char> v2(348, 0);
  v2[0] = 2;
  std::vector<char> wholeV3 = shortV3;
  wholeV3.resize(348);
  // At 349 bytes it is one too long, and is refused although its first 348 bytes are a valid
  // record.
  std::vector<char> longerV3 = wholeV3;
  longerV3.push_back(0);
  std::vector<Case> cases = {
      {"empty file", {}, true},
      {"two bytes", {3, 0}, true},
      {"version 2", v2, true},
      {"short version 3", shortV3, false},
      {"whole version 3", wholeV3, false},
      {"version 3 and one byte more", longerV3, true},
  };
  for (const Case& c : cases) {
    WriteBytes(CONFIG_FILE_NAME, c.bytes);
    ConfigLoad();
    if (c.defaults) {
      SCOPED_TRACE(c.what);
      ExpectDefaults();
    } else {
      EXPECT_EQ(ConfigGet(0), 7) << c.what;
      // The default width is 600, so a zero shows that the file's record was taken and not the
      // defaults.
      EXPECT_EQ(ConfigGet(CFG_FRAME_WIDTH), 0) << c.what;
    }
  }
  // Refused unread, whatever its head.
  ASSERT_TRUE(
      sparse_file::Make(CONFIG_FILE_NAME, sparse_file::TWO_GIGABYTES, std::string(wholeV3.begin(), wholeV3.end())));
  ConfigLoad();
  ExpectDefaults();
}

TEST_F(ConfigFile, SaveGoesToTheStartDirectoryAfterTheDirectoryChanges) {
  ConfigLoad();
  ConfigSet(CFG_MEMORY_OPEN, 1);
  fs::create_directories("elsewhere");
  fs::current_path("elsewhere");
  ConfigSave();
  // Back to the first directory before loading, because ConfigLoad fixes the path anew from the
  // current one.
  fs::current_path(dir_);
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / CONFIG_FILE_NAME));
  ASSERT_TRUE(fs::exists(dir_ / CONFIG_FILE_NAME));
  ConfigSet(CFG_MEMORY_OPEN, 0);
  ConfigLoad();
  EXPECT_EQ(ConfigGet(CFG_MEMORY_OPEN), 1);
}

TEST_F(ConfigFile, UnwritableTargetAndOutOfRangeIndicesAreIgnored) {
  ConfigLoad();
  fs::create_directory(CONFIG_FILE_NAME);  // a directory in the file's place cannot be replaced
  EXPECT_FALSE(ConfigSave());
  EXPECT_TRUE(fs::is_directory(CONFIG_FILE_NAME));

  ConfigSet(-1, 5);
  ConfigSet(CFG_VALUE_COUNT, 5);
  EXPECT_EQ(ConfigGet(-1), 0);
  EXPECT_EQ(ConfigGet(CFG_VALUE_COUNT), 0);
  // The writes at -1 and 20 have not spilled into any value in range.
  ExpectDefaults();
}

// Sorted because directory iteration has no fixed order.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ConfigFile, AFailedWriteKeepsTheOldFileWholeAndLeavesNoTemporary) {
  ConfigLoad();
  ConfigSet(CFG_FRAME_WIDTH, 777);
  ASSERT_TRUE(ConfigSave());
  const std::vector<char> before = ReadBytes(CONFIG_FILE_NAME);

  ConfigSet(CFG_FRAME_WIDTH, 888);
  {
    // The record's 348 bytes do not fit under this limit, so the write fails; the block confines
    // the limit to this one save.
    FileSizeLimit limit(100);
    EXPECT_FALSE(ConfigSave());
  }
  EXPECT_EQ(ReadBytes(CONFIG_FILE_NAME), before);
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{CONFIG_FILE_NAME});
  ConfigLoad();
  // Memory held 888 until this load, so 777 comes from the file that survived.
  EXPECT_EQ(ConfigGet(CFG_FRAME_WIDTH), 777);
}

TEST_F(ConfigFile, ASaveThroughASymbolicLinkReplacesWhatTheLinkNames) {
  fs::create_directories("kept");
  // The target starts empty, so its full size after the save shows that the record went through
  // the link.
  WriteBytes("kept/settings.cfg", {});
  fs::create_symlink("kept/settings.cfg", CONFIG_FILE_NAME);
  ConfigLoad();
  ConfigSet(CFG_MEMORY_X, 321);
  ASSERT_TRUE(ConfigSave());

  EXPECT_TRUE(fs::is_symlink(CONFIG_FILE_NAME));
  EXPECT_EQ(ReadBytes("kept/settings.cfg").size(), sizeof(ConfigRecord));
  // No temporary file is left beside the target either.
  EXPECT_EQ(NamesIn(dir_ / "kept"), std::vector<std::string>{"settings.cfg"});
  ConfigSet(CFG_MEMORY_X, 0);
  ConfigLoad();
  EXPECT_EQ(ConfigGet(CFG_MEMORY_X), 321);
}

// A FIFO in the file's place would block the start until something wrote
// to it; the program starts with its defaults instead.
TEST_F(ConfigFile, AFifoInTheFilesPlaceGivesDefaultsWithoutWaiting) {
  special_files::MakeFifo("pipe");
  for (const char* name : {CONFIG_FILE_NAME, "link"}) {
    SCOPED_TRACE(name);
    if (std::string(name) == "link") {
      // The FIFO of the first pass has to go before a link can take its name; the second pass then
      // reaches a FIFO through that link.
      fs::remove(CONFIG_FILE_NAME);
      fs::create_symlink("pipe", CONFIG_FILE_NAME);
    } else {
      special_files::MakeFifo(CONFIG_FILE_NAME);
    }
    ConfigSet(CFG_FRAME_WIDTH, 1234);
    ConfigLoad();
    ExpectDefaults();
  }
}

// Neither the FIFO a link names nor a file its owner made read-only becomes
// a new file, and a killed save's leftover goes at the next save.
TEST_F(ConfigFile, ASaveLeavesWhatMayNotBeReplacedAndClearsAKilledSavesLeftover) {
  special_files::MakeFifo("pipe");
  fs::create_symlink("pipe", CONFIG_FILE_NAME);
  ConfigLoad();
  EXPECT_FALSE(ConfigSave());
  EXPECT_TRUE(fs::is_fifo(CONFIG_FILE_NAME));
  EXPECT_TRUE(fs::is_symlink(CONFIG_FILE_NAME));

  fs::remove(CONFIG_FILE_NAME);
  fs::remove("pipe");
  // With the name free, the same save succeeds, using the path ConfigLoad fixed earlier.
  ASSERT_TRUE(ConfigSave());
  const std::vector<char> before = ReadBytes(CONFIG_FILE_NAME);
  // Renaming a new file over this one would need write permission on the directory only, so the
  // refusal has to come from a check of the file itself.
  fs::permissions(CONFIG_FILE_NAME, fs::perms(0444));
  ConfigSet(CFG_FRAME_WIDTH, 999);
  EXPECT_FALSE(ConfigSave());
  EXPECT_EQ(ReadBytes(CONFIG_FILE_NAME), before);

  // Made writable again so that the next save can go through and clear the leftover.
  fs::permissions(CONFIG_FILE_NAME, fs::perms(0644));
  const std::string leftover = special_files::LeaveAbandonedTemporary((dir_ / CONFIG_FILE_NAME).string());
  ASSERT_TRUE(ConfigSave());
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{CONFIG_FILE_NAME});
}

}  // namespace

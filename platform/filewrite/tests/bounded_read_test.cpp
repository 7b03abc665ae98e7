/*
 * Checks that reads limited to a byte count accept a file of exactly the limit, refuse a larger
 * one and leave the caller's string alone when they fail. Before each test a fresh scratch folder
 * is filled with files on either side of the limit, a sparse one far beyond it and a FIFO. One
 * test reads by path; the other asks files already open, as stdio and as input streams.
 */
#include "platform/filewrite/bounded_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/filewrite/regular_file.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t BOUND = 16;

class BoundedReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "boundedread-XXXXXX").string();
    // mkdtemp writes the folder's final name over the X's in place, so pattern must be a string it
    // can change.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The newline counts: 15 letters and it make 16 bytes, just within BOUND, while the next
    // file's 16 letters and newline make 17.
    std::ofstream(Path("at bound"), std::ios::binary) << std::string(BOUND - 1, 'a') << '\n';
    std::ofstream(Path("one over"), std::ios::binary) << std::string(BOUND, 'b') << '\n';
    std::ofstream(Path("empty"), std::ios::binary);
    ASSERT_TRUE(sparse_file::Make(Path("sparse"), sparse_file::TWO_GIGABYTES, "head\n"));
    special_files::MakeFifo(Path("fifo"));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(BoundedReadTest, AFileIsReadWholeOnlyWithinTheBound) {
  const struct {
    const char* name;
    BoundedRead result;
    std::string contents;
  } cases[] = {
      {"at bound", BoundedRead::READ, std::string(BOUND - 1, 'a') + "\n"},
      {"empty", BoundedRead::READ, ""},
      {"one over", BoundedRead::TOO_LARGE, "kept"},
      {"sparse", BoundedRead::TOO_LARGE, "kept"},
      {"fifo", BoundedRead::FAILED, "kept"},
      {"missing", BoundedRead::FAILED, "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so that a refused read that touched it would show, and reading the empty
    // file must clear it.
    std::string contents = "kept";
    EXPECT_EQ(ReadBoundedFile(Path(c.name), BOUND, &contents), c.result);
    EXPECT_EQ(contents, c.contents);
  }
}

// The size is that of the file opened; the stream is left at its start.
TEST_F(BoundedReadTest, AnOpenFileTellsWhetherItExceedsTheBound) {
  const struct {
    const char* name;
    bool exceeds;
    std::string firstLine;
  } cases[] = {
      {"at bound", false, std::string(BOUND - 1, 'a')},
      {"empty", false, ""},
      {"one over", true, std::string(BOUND, 'b')},
      {"sparse", true, "head"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = FopenRegularFile(Path(c.name));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileExceeds(file, BOUND), c.exceeds);
    std::fclose(file);

    RegularFileStream stream(Path(c.name));
    EXPECT_EQ(FileExceeds(stream, BOUND), c.exceeds);
    std::string first;
    std::getline(stream, first);
    EXPECT_EQ(first, c.firstLine);
  }
  // A null stdio stream counts as over the bound, so a caller refuses it like an oversized file.
  EXPECT_TRUE(FileExceeds(static_cast<std::FILE*>(nullptr), BOUND));
}

}  // namespace

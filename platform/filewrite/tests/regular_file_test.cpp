#include "platform/filewrite/regular_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/filewrite/tests/special_files.h"

namespace fs = std::filesystem;

namespace {

class RegularFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "regularfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::ofstream(Path("file"), std::ios::binary) << "two\nlines";
    fs::create_symlink("file", Path("link"));
    fs::create_directory(Path("folder"));
    special_files::MakeFifo(Path("fifo"));
    fs::create_symlink("fifo", Path("link to fifo"));
    fs::create_symlink("/dev/zero", Path("link to device"));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// A FIFO with no writer would block a plain open for ever; /dev/zero would
// never end.
TEST_F(RegularFile, OnlyRegularFilesOpenAndNothingElseBlocks) {
  const struct {
    const char* name;
    bool opens;
  } cases[] = {
      {"file", true},  {"link", true},          {"missing", false},        {"folder", false},
      {"fifo", false}, {"link to fifo", false}, {"link to device", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = OpenRegularFile(Path(c.name));
    EXPECT_EQ(fd >= 0, c.opens);
    if (fd >= 0) ::close(fd);

    std::FILE* file = FopenRegularFile(Path(c.name));
    EXPECT_EQ(file != nullptr, c.opens);
    if (file != nullptr) {
      char text[16] = {};
      EXPECT_EQ(std::fread(text, 1, sizeof text, file), 9u);
      EXPECT_STREQ(text, "two\nlines");
      std::fclose(file);
    }

    RegularFileStream stream(Path(c.name));
    EXPECT_EQ(static_cast<bool>(stream), c.opens);
    const std::string read(std::istreambuf_iterator<char>(stream), {});
    EXPECT_EQ(read, c.opens ? "two\nlines" : "");
  }
}

// The function file reader looks at the whole file first, then reads it
// again from the start.
TEST_F(RegularFile, AStreamReadsLinesAndSeeksBack) {
  RegularFileStream stream(Path("file"));
  std::string line;
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "two");
  EXPECT_EQ(stream.tellg(), 4);
  EXPECT_EQ(stream.get(), 'l');
  stream.seekg(0, std::ios::end);
  EXPECT_EQ(stream.tellg(), 9);
  EXPECT_EQ(stream.get(), EOF);
  stream.clear();
  stream.seekg(0);
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "two");
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "lines");
  EXPECT_FALSE(std::getline(stream, line));
  EXPECT_FALSE(stream.bad());
}

}  // namespace

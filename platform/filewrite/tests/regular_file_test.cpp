/*
 * Checks that a regular file opens by name, straight or through a link, while folders, FIFOs,
 * devices and missing names fail at once with a reason. The fixture fills a fresh folder with one
 * small file and the things that may stand in its place. The same names then go through a
 * descriptor, a FILE and a stream, which must agree, and through the readers' bounds.
 */
#include "platform/filewrite/regular_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/filewrite/bounded_read.h"
#include "platform/filewrite/file_error.h"
#include "platform/filewrite/tests/scratch_folder.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"

namespace fs = std::filesystem;

namespace {

class RegularFile : public ScratchFolderTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base returns only from the base. Without this check the set-up would
    // go on with an empty folder_, and Path("file") would be a name in the current folder.
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
    // Nine bytes, 3 + 1 + 5, with no newline at the end; the sizes and offsets below rest on that.
    std::ofstream(Path("file"), std::ios::binary) << "two\nlines";
    fs::create_symlink("file", Path("link"));
    fs::create_directory(Path("folder"));
    special_files::MakeFifo(Path("fifo"));
    fs::create_symlink("fifo", Path("link to fifo"));
    fs::create_symlink("/dev/zero", Path("link to device"));
  }
};

// A FIFO with no writer would block a plain open for ever; /dev/zero would
// never end. What does not open says why.
TEST_F(RegularFile, OnlyRegularFilesOpenAndNothingElseBlocks) {
  const struct {
    const char* name;
    bool opens;
    int why;
  } cases[] = {
      {"file", true, 0},
      {"link", true, 0},
      {"missing", false, ENOENT},
      {"missing/file", false, ENOENT},
      {"file/file", false, ENOTDIR},
      {"folder", false, FILE_NOT_REGULAR},
      {"fifo", false, FILE_NOT_REGULAR},
      {"link to fifo", false, FILE_NOT_REGULAR},
      {"link to device", false, FILE_NOT_REGULAR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A value no case expects, so an open that fails without giving its reason is noticed.
    int why = -99;
    const int fd = OpenRegularFile(Path(c.name), &why);
    EXPECT_EQ(fd >= 0, c.opens);
    if (fd >= 0) {
      ::close(fd);
    } else {
      EXPECT_EQ(why, c.why) << FileErrorText(why);
    }

    // Set back, or the reason left by the first open could pass for that of the second.
    why = -99;
    std::FILE* file = FopenRegularFile(Path(c.name), &why);
    EXPECT_EQ(file != nullptr, c.opens);
    if (file == nullptr) {
      EXPECT_EQ(why, c.why) << FileErrorText(why);
    } else {
      char text[16] = {};
      // Sixteen bytes are asked for and nine come; the zeros left in text end the string for the
      // comparison below.
      EXPECT_EQ(std::fread(text, 1, sizeof text, file), 9u);
      EXPECT_STREQ(text, "two\nlines");
      std::fclose(file);
    }

    RegularFileStream stream(Path(c.name));
    EXPECT_EQ(static_cast<bool>(stream), c.opens);
    // These iterators take from the buffer without asking the stream's state, so a name that did
    // not open must give no bytes here either.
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
  // Reading past the end set failbit, which seekg does not clear by itself; without this the seek
  // back would fail.
  stream.clear();
  stream.seekg(0);
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "two");
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "lines");
  // "lines" ended at the end of the file, not at a newline, and still counted as a line; only the
  // next call finds nothing.
  EXPECT_FALSE(std::getline(stream, line));
  EXPECT_FALSE(stream.bad());
}

// A reader takes no more than its format holds: a larger file is refused
// before any of it is read.
TEST_F(RegularFile, AFileIsReadWholeOnlyWithinItsBound) {
  ASSERT_TRUE(sparse_file::Make(Path("sparse"), sparse_file::TWO_GIGABYTES, "head\n"));
  std::ofstream(Path("empty"), std::ios::binary);
  // The bound is inclusive: nine bytes fit within 9 and are too many for 8.
  const size_t size = std::string("two\nlines").size();
  const struct {
    const char* name;
    size_t bound;
    BoundedRead result;
    std::string contents;
  } cases[] = {
      {"file", size, BoundedRead::READ, "two\nlines"},
      {"link", size, BoundedRead::READ, "two\nlines"},
      {"empty", 0, BoundedRead::READ, ""},
      {"file", size - 1, BoundedRead::TOO_LARGE, "kept"},
      {"sparse", size, BoundedRead::TOO_LARGE, "kept"},
      {"fifo", size, BoundedRead::FAILED, "kept"},
      {"link to device", size, BoundedRead::FAILED, "kept"},
      {"missing", size, BoundedRead::FAILED, "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.bound));
    // Text already there shows what each result does to it: a refused or failed read leaves it
    // alone, an empty file replaces it with nothing.
    std::string contents = "kept";
    EXPECT_EQ(ReadBoundedFile(Path(c.name), c.bound, &contents), c.result);
    EXPECT_EQ(contents, c.contents);
  }
}

// The size is that of the file opened; a stream is left at its start.
TEST_F(RegularFile, AnOpenFileTellsWhetherItExceedsABound) {
  ASSERT_TRUE(sparse_file::Make(Path("sparse"), sparse_file::TWO_GIGABYTES, "head\n"));
  const size_t size = std::string("two\nlines").size();
  const struct {
    const char* name;
    size_t bound;
    bool exceeds;
    const char* firstLine;
  } cases[] = {{"file", size, false, "two"}, {"file", size - 1, true, "two"}, {"sparse", size, true, "head"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.bound));
    std::FILE* file = FopenRegularFile(Path(c.name));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileExceeds(file, c.bound), c.exceeds);
    std::fclose(file);

    RegularFileStream stream(Path(c.name));
    EXPECT_EQ(FileExceeds(stream, c.bound), c.exceeds);
    std::string line;
    // Reading on after the size was asked shows that the stream still stands at its first byte.
    EXPECT_TRUE(std::getline(stream, line));
    EXPECT_EQ(line, c.firstLine);
  }
  // A null FILE counts as too large, so a caller that looks only at the bound refuses it.
  EXPECT_TRUE(FileExceeds(static_cast<std::FILE*>(nullptr), size));
}

}  // namespace

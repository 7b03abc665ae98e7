#include "platform/filewrite/file_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "test_support/test_file_size_limit.h"
#include "platform/filewrite/file_error.h"
#include "platform/filewrite/regular_file.h"
#include "platform/filewrite/tests/scratch_folder.h"
#include "platform/filewrite/tests/special_files.h"

namespace fs = std::filesystem;

namespace {

class Replacement : public ScratchFolderTest {
 public:
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return special_files::Contents(Path(name)); }
  void Link(const std::string& name, const std::string& target) const { fs::create_symlink(target, Path(name)); }
  mode_t Mode(const std::string& name) const { return special_files::Mode(Path(name)); }

  // The temporary a writer process made beside f, or "" when none is there.
  std::string TemporaryOf(pid_t writer) const {
    const std::string prefix = "f." + std::to_string(writer) + "-";
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) return name;
    }
    return "";
  }

  std::map<std::string, std::string> Snapshot() const { return special_files::Snapshot(folder_); }
};

// What stands at the name written, and what the write must then do.
TEST_F(Replacement, EveryKindOfTargetIsWrittenThroughOrRefusedUntouched) {
  struct Case {
    const char* what;
    std::function<void(Replacement&)> make;
    int error;
    const char* written;  // the file that then holds the new text
  };
  const Case cases[] = {
      {"no file yet", [](Replacement&) {}, 0, "f"},
      {"a file", [](Replacement& t) { t.Write("f", "old"); }, 0, "f"},
      {"a link",
       [](Replacement& t) {
         t.Write("real", "old");
         t.Link("f", "real");
       },
       0, "real"},
      {"a link to a link in another folder",
       [](Replacement& t) {
         fs::create_directory(t.Path("sub"));
         t.Write("sub/real", "old");
         t.Link("sub/inner", "real");
         t.Link("f", t.Path("sub/inner"));
       },
       0, "sub/real"},
      {"a link to nothing yet", [](Replacement& t) { t.Link("f", "made"); }, 0, "made"},
      {"a link into a missing folder", [](Replacement& t) { t.Link("f", "nowhere/made"); }, ENOENT, nullptr},
      {"a loop of links",
       [](Replacement& t) {
         t.Link("f", "g");
         t.Link("g", "f");
       },
       ELOOP, nullptr},
      {"a FIFO", [](Replacement& t) { special_files::MakeFifo(t.Path("f")); }, FILE_NOT_REGULAR, nullptr},
      {"a link to a FIFO",
       [](Replacement& t) {
         special_files::MakeFifo(t.Path("pipe"));
         t.Link("f", "pipe");
       },
       FILE_NOT_REGULAR, nullptr},
      {"a folder", [](Replacement& t) { fs::create_directory(t.Path("f")); }, EISDIR, nullptr},
      // Root may write it, so the mode bits decide, for every user alike.
      {"a read-only file",
       [](Replacement& t) {
         t.Write("f", "old");
         fs::permissions(t.Path("f"), fs::perms(0444));
       },
       EACCES, nullptr},
      {"a link to a read-only file",
       [](Replacement& t) {
         t.Write("real", "old");
         fs::permissions(t.Path("real"), fs::perms(0444));
         t.Link("f", "real");
       },
       EACCES, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.make(*this);
    std::map<std::string, std::string> expected = Snapshot();
    int error = -2;
    EXPECT_EQ(ReplaceFileContents(Path("f"), "new", FileSync::FILE_AND_FOLDER, &error), c.error == 0);
    EXPECT_EQ(error, c.error) << FileErrorText(error);
    if (c.written != nullptr) {
      EXPECT_EQ(Read(c.written), "new");
      expected[c.written] = "file " + std::to_string(Mode(c.written)) + " new";
    }
    EXPECT_EQ(Snapshot(), expected);
  }
}

// The device takes every write and keeps nothing; were it replaced by a
// file, the system would lose it.
TEST_F(Replacement, ADeviceIsNeverReplaced) {
  if (!special_files::MakeFullDevice(Path("device"))) GTEST_SKIP() << "no device can be made here safely";
  Link("f", "device");
  int error = 0;
  EXPECT_FALSE(ReplaceFileContents(Path("f"), "new", FileSync::NONE, &error));
  EXPECT_EQ(error, FILE_NOT_REGULAR);
  EXPECT_EQ(FileErrorText(error), "Not a regular file");
  EXPECT_TRUE(special_files::IsCharacterDevice(Path("f")));
  EXPECT_TRUE(fs::is_symlink(Path("f")));
}

TEST_F(Replacement, AReplacedFileKeepsItsModeAndANewOneTakesTheCallersLessTheUmask) {
  Write("kept", "old");
  fs::permissions(Path("kept"), fs::perms(0640));
  ASSERT_TRUE(ReplaceFileContents(Path("kept"), "new", FileSync::NONE));
  EXPECT_EQ(Mode("kept"), 0640u);

  const mode_t umask = ::umask(022);
  EXPECT_TRUE(ReplaceFileContents(Path("shared"), "new", FileSync::NONE));
  EXPECT_TRUE(ReplaceFileContents(Path("private"), "new", FileSync::NONE, nullptr, 0600));
  ::umask(umask);
  EXPECT_EQ(Mode("shared"), 0644u);
  EXPECT_EQ(Mode("private"), 0600u);
}

// A full disk, met by one large write or by the last of many small ones:
// the old file stays whole and no temporary is left.
TEST_F(Replacement, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  Write("f", "old");
  const auto before = Snapshot();
  const FileSizeLimit limit(100 * 1000);
  int error = 0;
  EXPECT_FALSE(ReplaceFileContents(Path("f"), std::string(200 * 1000, 'x'), FileSync::FILE_AND_FOLDER, &error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(FileErrorText(error), "File too large");
  EXPECT_EQ(Snapshot(), before);

  FileReplacement streamed;
  ASSERT_TRUE(streamed.Begin(Path("f")));
  for (int line = 0; line < 20000; ++line) streamed.Write("a line of the listing\n");
  EXPECT_NE(Snapshot(), before) << "the temporary stands beside the file while it is written";
  EXPECT_FALSE(streamed.Commit(FileSync::NONE));
  EXPECT_EQ(streamed.Error(), EFBIG);
  EXPECT_FALSE(streamed.IsOpen());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Replacement, ManySmallWritesMakeTheWholeFileOnlyAtCommit) {
  Write("f", "old");
  std::string expected;
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(Path("f")));
    for (int line = 0; line < 20000; ++line) {
      const std::string text = "S1" + std::to_string(line) + "\n";
      replacement.Write(text);
      expected += text;
    }
    EXPECT_EQ(Read("f"), "old");
    EXPECT_TRUE(replacement.Commit(FileSync::NONE));
    EXPECT_EQ(replacement.Error(), 0);
  }
  EXPECT_EQ(Read("f"), expected);

  const auto before = Snapshot();
  {
    FileReplacement discarded;
    ASSERT_TRUE(discarded.Begin(Path("f")));
    discarded.Write("lost");
    discarded.Discard();
    EXPECT_FALSE(discarded.Commit(FileSync::NONE));
    FileReplacement dropped;
    ASSERT_TRUE(dropped.Begin(Path("f")));
    dropped.Write("lost too");
  }
  EXPECT_EQ(Snapshot(), before);
}

mode_t Octal(const std::string& text) { return static_cast<mode_t>(std::stoul(text, nullptr, 8)); }

// A writer of a file, under a umask, that begins its replacement, writes part
// of it and is gone as a kill leaves it: nothing cleaned up.
CHILD_ROLE(WriterGonePartWay) {
  ::umask(Octal(args.at(1)));
  FileReplacement killed;
  if (!killed.Begin(args.at(0))) return 1;
  killed.Write("half a file");
  ::_exit(0);
}

// A writer of a file that has begun its replacement and runs on until its
// parent releases it; it reports whether it began.
CHILD_ROLE(RunningWriter) {
  FileReplacement replacement;
  child_process::Report(replacement.Begin(args.at(0)) ? "begun" : "not begun");
  child_process::WaitForParent();
  ::_exit(0);
}

// A whole replacement of a file, under a umask, with the mode a new file gets.
CHILD_ROLE(ReplaceUnderUmask) {
  ::umask(Octal(args.at(2)));
  return ReplaceFileContents(args.at(0), args.at(1), FileSync::NONE, nullptr, Octal(args.at(3))) ? 0 : 1;
}

// A killed writer leaves its temporary; the next writer of the file removes
// it, and keeps what may still be written: a running writer's, a locked
// one's, one whose pid runs again, and anything that is not a temporary of
// this file.
TEST_F(Replacement, TemporariesOfGoneWritersGoAtTheNextWrite) {
  Write("f", "old");
  child_process::ChildProcess killed("WriterGonePartWay", {Path("f"), "022"});
  ASSERT_EQ(killed.Wait(), 0);
  const std::string killedTemporary = TemporaryOf(killed.Pid());
  ASSERT_NE(killedTemporary, "");

  child_process::ChildProcess running("RunningWriter", {Path("f")});
  ASSERT_EQ(running.ReadLine(), "begun");
  const std::string runningTemporary = TemporaryOf(running.Pid());
  ASSERT_NE(runningTemporary, "");

  const pid_t ended = special_files::EndedPid();
  const std::string locked = "f." + std::to_string(ended) + "-7.tmp";
  Write(locked, "written from where its pid cannot be seen");
  const int lockedFd = ::open(Path(locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
  const std::string ended2 = std::to_string(special_files::EndedPid());
  const std::string kept[] = {"f.1-0.tmp",
                              "f.tmp",
                              "f.12x-0.tmp",
                              "f." + ended2 + ".tmp",
                              "g." + ended2 + "-0.tmp",
                              "f." + ended2 + "-0",
                              "f." + ended2 + "-0.tmp.old"};
  for (const std::string& name : kept) Write(name, "not a leftover");
  const std::string abandoned = special_files::LeaveAbandonedTemporary(Path("f"));

  ASSERT_TRUE(ReplaceFileContents(Path("f"), "new", FileSync::NONE));
  EXPECT_FALSE(fs::exists(Path(killedTemporary)));
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(Path(runningTemporary)));
  EXPECT_TRUE(fs::exists(Path(locked)));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(Path(name))) << name;

  running.Release();
  ASSERT_EQ(running.Wait(), 0);
  ::close(lockedFd);
  ASSERT_TRUE(ReplaceFileContents(Path("f"), "newer", FileSync::NONE));
  EXPECT_FALSE(fs::exists(Path(runningTemporary)));
  EXPECT_FALSE(fs::exists(Path(locked)));
  EXPECT_EQ(Read("f"), "newer");
}

// A killed writer may leave a temporary its owner may write but not read:
// of a file of mode 0200, or made under a umask that takes the read bit.
// The next writer removes it all the same. Root could read it anyway, so
// the writers run as another user where the test runs as root.
TEST_F(Replacement, WriteOnlyTemporariesOfGoneWritersGoToo) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder_.c_str(), special_files::OTHER_USER, special_files::OTHER_USER), 0);
  }
  const auto write = [](const std::string& path, const char* text, const char* umask, const char* newFileMode) {
    return child_process::Run("ReplaceUnderUmask", {path, text, umask, newFileMode}, special_files::AsOtherUser()) == 0;
  };
  const auto killWriting = [](const std::string& path, const char* umask) {
    return child_process::Run("WriterGonePartWay", {path, umask}, special_files::AsOtherUser()) == 0;
  };
  ASSERT_TRUE(write(Path("f"), "old", "022", "0200"));
  ASSERT_TRUE(killWriting(Path("f"), "022"));
  ASSERT_TRUE(killWriting(Path("g"), "0444"));
  std::multiset<mode_t> leftovers;
  for (const auto& [name, what] : Snapshot()) {
    if (name.ends_with(".tmp")) leftovers.insert(Mode(name));
  }
  ASSERT_EQ(leftovers, (std::multiset<mode_t>{0200, 0222}));

  ASSERT_TRUE(write(Path("f"), "new", "022", "0666"));
  ASSERT_TRUE(write(Path("g"), "new", "022", "0666"));
  EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"f", "file 128 new"}, {"g", "file 420 new"}}));
}

// In a sticky folder that anyone may write, as /tmp, another user can plant
// a link to a file of ours under the name we are about to write. Such a
// link is followed only when its maker owns the folder, as the system does
// when its own rule for this (fs.protected_symlinks) is on; here it need
// not be. The links are made by another user, so the test needs root.
TEST_F(Replacement, ALinkPlantedByAnotherUserInASharedStickyFolderIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link as another user";
  struct Case {
    const char* what;
    mode_t folderMode;
    bool theirFolder;
    bool theirLink;
    bool throughOurLink;  // our own link leads to the one in the folder
    bool followed;
  };
  const Case cases[] = {
      {"their link in a shared sticky folder", 01777, false, true, false, false},
      {"our link to their link there", 01777, false, true, true, false},
      {"their link in their own sticky folder", 01777, true, true, false, true},
      {"our link in a shared sticky folder", 01777, false, false, false, true},
      {"their link in a shared folder without the sticky bit", 0777, false, true, false, true},
      {"their link in a sticky folder only its owner may write", 01755, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_EQ(::chmod(folder_.c_str(), 0711), 0);
    Write("ours", "old");
    fs::create_directory(Path("shared"));
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    if (c.theirFolder) {
      ASSERT_EQ(::chown(Path("shared").c_str(), special_files::OTHER_USER, special_files::OTHER_USER), 0);
    }
    if (c.theirLink) {
      ASSERT_TRUE(special_files::PlantLink(Path("ours"), Path("shared/f")));
    } else {
      Link("shared/f", Path("ours"));
    }
    ASSERT_EQ(::chmod(Path("shared").c_str(), c.folderMode), 0);
    const std::string named = c.throughOurLink ? Path("f") : Path("shared/f");
    if (c.throughOurLink) Link("f", Path("shared/f"));

    std::string target;
    int error = 0;
    EXPECT_EQ(FollowLinks(named, &target, &error), c.followed);
    EXPECT_EQ(target, c.followed ? Path("ours") : Path("shared/f")) << "the link not followed is named";

    const int fd = OpenRegularFile(named);
    EXPECT_EQ(fd >= 0, c.followed);
    if (fd >= 0) ::close(fd);

    const auto before = Snapshot();
    EXPECT_EQ(ReplaceFileContents(named, "new", FileSync::NONE, &error), c.followed);
    EXPECT_EQ(error, c.followed ? 0 : FILE_PLANTED_LINK) << FileErrorText(error);
    EXPECT_EQ(Read("ours"), c.followed ? "new" : "old");
    if (!c.followed) {
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

}  // namespace

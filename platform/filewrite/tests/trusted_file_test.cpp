/*
 * Checks which paths CheckTrusted accepts and, for the others, which problem it reports and which
 * file, folder or link it blames. Each test builds files, folders and links with chosen modes and
 * owners in a scratch folder, then walks a table of names or asks about single ones. The culprit
 * is compared because it is often a folder or link on the way, not the name asked for. Tests that
 * need a shared group or another owner are skipped where the user cannot make them.
 */
#include "platform/filewrite/trusted_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/filewrite/tests/scratch_folder.h"
#include "platform/filewrite/tests/special_files.h"
#include "test_support/lab_accounts.h"

namespace fs = std::filesystem;

namespace {

using special_files::OTHER_USER;

// As the system names the other user: "nobody", or its number.
std::string OtherUserName() {
  // Null when the system has no entry for the number. The name is copied at once, as a later
  // lookup may overwrite the entry.
  const passwd* entry = ::getpwuid(OTHER_USER);
  return entry != nullptr ? entry->pw_name : std::to_string(OTHER_USER);
}

class TrustedFile : public ScratchFolderTest {
 protected:
  // The mode is set by chmod after the file exists, because the umask trims the mode of a new
  // file: under 022 a wanted 0666 would come out as 0644. The folder in name must be there
  // already.
  std::string MakeFile(const std::string& name, mode_t mode = 0644) {
    std::ofstream(Path(name)) << "x";
    ::chmod(Path(name).c_str(), mode);
    return Path(name);
  }
  std::string MakeFolder(const std::string& name, mode_t mode) {
    fs::create_directories(Path(name));
    ::chmod(Path(name).c_str(), mode);
    return Path(name);
  }
};

// In a folder that everyone may write, anyone can swap a file for another, so the file's own mode
// is not enough. The sticky bit stops users from renaming or removing what others own, which is
// why 01777 passes and 0777 does not.
TEST_F(TrustedFile, ModesDecide) {
  MakeFolder("shared", 0777);
  MakeFolder("sticky", 01777);
  MakeFile("own");
  MakeFile("world writable", 0646);
  MakeFile("shared/file");
  MakeFile("sticky/file");
  fs::create_symlink("own", Path("link"));
  fs::create_symlink(Path("shared/file"), Path("link into shared"));
  // A link to itself can't be resolved, and is reported as missing.
  fs::create_symlink("loop", Path("loop"));
  fs::create_directory(Path("folder"));
  special_files::MakeFifo(Path("fifo"));

  // "shared/../own" ends at a file that passes alone, yet is refused, since the way there leads
  // through shared. "folder/../own" has the same shape and passes, so ".." itself is no fault.
  const struct {
    const char* name;
    Distrust problem;
    const char* culprit;
  } cases[] = {
      {"own", Distrust::NONE, ""},
      {"link", Distrust::NONE, ""},
      {"sticky/file", Distrust::NONE, ""},
      {"world writable", Distrust::WORLD_WRITABLE, "world writable"},
      {"shared/file", Distrust::WORLD_WRITABLE, "shared"},
      {"link into shared", Distrust::WORLD_WRITABLE, "shared"},
      {"shared/../own", Distrust::WORLD_WRITABLE, "shared"},
      {"folder/../own", Distrust::NONE, ""},
      {"loop", Distrust::MISSING, "loop"},
      {"folder", Distrust::NOT_REGULAR, "folder"},
      {"fifo", Distrust::NOT_REGULAR, "fifo"},
      {"missing", Distrust::MISSING, "missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrustCheck check = CheckTrusted(Path(c.name));
    EXPECT_EQ(check.problem, c.problem) << TrustCheckText(check);
    if (c.problem != Distrust::NONE) {
      EXPECT_EQ(check.culprit, Path(c.culprit));
    }
  }
  // With true a folder is what is wanted; by default one is refused as not regular, as in the
  // table above.
  EXPECT_TRUE(CheckTrusted(Path("sticky"), true).Trusted());
  EXPECT_EQ(CheckTrusted(Path("shared"), true).problem, Distrust::WORLD_WRITABLE);
}

// A name that ends in "..", "." or "/" names a folder, as the system takes
// it: never the file before it, nor a file at all.
TEST_F(TrustedFile, ANameEndingInDotsOrASlashNamesAFolder) {
  MakeFile("own");
  fs::create_directory(Path("folder"));
  fs::create_symlink("own", Path("link"));
  const struct {
    const char* name;
    Distrust problem;
    // A whole path and not a name for Path, since the first culprit is the scratch folder itself.
    std::string culprit;
    // Zero where the walk arrived and found a folder; ENOTDIR where a file was used as one.
    // Folding "own/.." as text would hide that and give the scratch folder.
    int error;
  } cases[] = {
      {"folder/..", Distrust::NOT_REGULAR, folder_.string(), 0},
      {"folder/.", Distrust::NOT_REGULAR, Path("folder"), 0},
      {"folder/", Distrust::NOT_REGULAR, Path("folder"), 0},
      {"own/.", Distrust::MISSING, Path("own"), ENOTDIR},
      {"own/", Distrust::MISSING, Path("own"), ENOTDIR},
      {"own/..", Distrust::MISSING, Path("own"), ENOTDIR},
      {"link/", Distrust::MISSING, Path("own"), ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrustCheck check = CheckTrusted(Path(c.name));
    EXPECT_EQ(check.problem, c.problem) << TrustCheckText(check);
    EXPECT_EQ(check.culprit, c.culprit);
    EXPECT_EQ(check.error, c.error);
  }
  // The same names pass once a folder is asked for, so above only the kind was wrong.
  EXPECT_TRUE(CheckTrusted(Path("folder/.."), true).Trusted());
  EXPECT_TRUE(CheckTrusted(Path("folder/"), true).Trusted());
}

// Write permission for a group of others, such as every student's: the
// group's own name is the one told.
TEST_F(TrustedFile, WhatASharedGroupMayWriteIsNotTrusted) {
  const std::optional<gid_t> shared = lab_accounts::SharedGroup();
  if (!shared) GTEST_SKIP() << "this user has no group but their own to give files";
  MakeFolder("group", 0775);
  MakeFile("group/file");
  MakeFile("group writable", 0664);
  for (const char* name : {"group", "group writable"}) {
    // An owner of -1 leaves the owner as it is, so a plain user can do this with a group they
    // belong to.
    ASSERT_EQ(::chown(Path(name).c_str(), static_cast<uid_t>(-1), *shared), 0);
    // Compared as a std::string, since two char pointers would compare addresses and not text.
    ASSERT_EQ(::chmod(Path(name).c_str(), name == std::string("group") ? 0775 : 0664), 0);
  }
  const struct {
    const char* name;
    const char* culprit;
  } cases[] = {{"group writable", "group writable"}, {"group/file", "group"}, {"group/../own", "group"}};
  MakeFile("own");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrustCheck check = CheckTrusted(Path(c.name));
    EXPECT_EQ(check.problem, Distrust::GROUP_WRITABLE);
    EXPECT_EQ(check.culprit, Path(c.culprit));
    const group* entry = ::getgrgid(*shared);
    EXPECT_EQ(check.who, entry != nullptr ? entry->gr_name : std::to_string(*shared));
  }
}

// The current folder belongs to the whole process, so it is put back for the tests that follow.
// The checks between are EXPECTs, which do not return early and skip that.
TEST_F(TrustedFile, ARelativePathIsCheckedFromTheCurrentFolder) {
  MakeFile("own");
  MakeFile("open", 0666);
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  EXPECT_TRUE(CheckTrusted("own").Trusted());
  EXPECT_EQ(CheckTrusted("open").problem, Distrust::WORLD_WRITABLE);
  fs::current_path(before);
}

// The current folder moved into one that is then removed, so that it has
// no name; the folder before comes back at the end of the scope.
class InRemovedFolder {
 public:
  // The folder before is kept as a descriptor, which leads back whatever its name. The new folder
  // must be entered before it is removed, as afterwards no name leads to it. EXPECT is used
  // because ASSERT returns, which a constructor does not allow.
  explicit InRemovedFolder(const fs::path& folder) : before_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_GE(before_, 0);
    EXPECT_TRUE(fs::create_directory(folder));
    EXPECT_EQ(::chdir(folder.c_str()), 0);
    EXPECT_EQ(::rmdir(folder.c_str()), 0);
  }
  ~InRemovedFolder() {
    if (before_ < 0) return;
    EXPECT_EQ(::fchdir(before_), 0);
    ::close(before_);
  }
  // A copy would go back and close the same descriptor a second time.
  InRemovedFolder(const InRemovedFolder&) = delete;
  InRemovedFolder& operator=(const InRemovedFolder&) = delete;

 private:
  // Owned by this object; negative when the open failed, and then the destructor has nothing to go
  // back to.
  const int before_;
};

// Without a current folder a relative path names nothing: it is not taken
// from "/" instead, where root's own "etc/passwd" would pass.
TEST_F(TrustedFile, ARelativePathFromAFolderThatWasRemovedIsNotTrusted) {
  // It needs a name: an unnamed object would end with this statement and bring the old folder back
  // before the check.
  const InRemovedFolder removed(Path("removed"));
  const TrustCheck check = CheckTrusted("etc/passwd");
  EXPECT_EQ(check.problem, Distrust::MISSING) << TrustCheckText(check);
  EXPECT_EQ(check.error, ENOENT);
  // The culprit is the path as given, since there is no folder to put before it.
  EXPECT_EQ(check.culprit, "etc/passwd");
}

// Another user's files can only be made by root.
TEST_F(TrustedFile, WhatAnotherUserOwnsIsNotTrustedWhereverItLies) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's files needs root";
  MakeFolder("sticky", 01777);
  MakeFolder("theirs", 0755);
  MakeFolder("their sticky", 01777);
  MakeFile("sticky/planted");
  MakeFile("theirs/file");
  MakeFile("their sticky/file");
  MakeFile("own");
  ASSERT_EQ(::chown(Path("sticky/planted").c_str(), OTHER_USER, OTHER_USER), 0);
  ASSERT_EQ(::chown(Path("theirs").c_str(), OTHER_USER, OTHER_USER), 0);
  ASSERT_EQ(::chown(Path("their sticky").c_str(), OTHER_USER, OTHER_USER), 0);
  fs::create_symlink(Path("own"), Path("sticky/link"));
  // lchown gives away the link itself; chown would follow it and change the owner of "own"
  // instead.
  ASSERT_EQ(::lchown(Path("sticky/link").c_str(), OTHER_USER, OTHER_USER), 0);

  // A folder's owner may replace what lies in it, even under 0755 or the sticky bit, so both of
  // their folders are blamed before the file inside. "sticky/link" leads to a file that would
  // pass, yet the link's owner chose where it leads.
  const struct {
    const char* name;
    const char* culprit;
  } cases[] = {
      {"sticky/planted", "sticky/planted"},
      {"theirs/file", "theirs"},
      {"their sticky/file", "their sticky"},
      {"sticky/link", "sticky/link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TrustCheck check = CheckTrusted(Path(c.name));
    EXPECT_EQ(check.problem, Distrust::OTHER_OWNER);
    EXPECT_EQ(check.culprit, Path(c.culprit));
    EXPECT_EQ(check.who, OtherUserName());
    // The text shown to people must name the user too, not only the field.
    EXPECT_NE(TrustCheckText(check).find("user " + OtherUserName()), std::string::npos) << TrustCheckText(check);
  }
}

}  // namespace

/*
 * Checks how DriveTable builds its map of letters from the drives section of the registry and from
 * the mounted media, and how HostPath and WindowsPath then use those letters. The sandbox supplies
 * both inputs, and its root stands before the mount folders. DriveTable is asked again after a
 * change, with no reload in between, so it must reflect the inputs of that moment.
 */
#include "platform/vbrt/drives.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vbrt/paths.h"
#include "platform/vbrt/tests/test_support.h"

using namespace vbrt;
namespace fs = std::filesystem;

namespace {

class DrivesTest : public ::testing::Test {
 protected:
  vbrt_test::RegistrySandbox sandbox;
};

TEST_F(DrivesTest, CIsTheRootAndTheDrivesSectionMapsFolders) {
  EXPECT_EQ(DriveTable(), (std::map<char, fs::path>{{'C', "/"}}));
  // A lower-case letter is stored as a capital, a relative folder is dropped, and an empty folder
  // for C leaves it at the root.
  sandbox.Write("[Drives]\n\"d\"=\"/media/cdrom\"\n\"E\"=\"relative/folder\"\n\"C\"=\"\"\n");
  EXPECT_EQ(DriveTable(), (std::map<char, fs::path>{{'C', "/"}, {'D', "/media/cdrom"}}));
  sandbox.Write("[Drives]\n\"C\"=\"/srv/c\"\n");
  EXPECT_EQ(DriveTable(), (std::map<char, fs::path>{{'C', "/srv/c"}}));
}

TEST_F(DrivesTest, MountedMediaTakeTheFreeLettersInTheOrderOfTheirFolders) {
  const fs::path r = sandbox.Root();
  // Sorted by path, six of these get D to H after C: media/cdrom0 comes first and run/media last.
  // The folder of another user, the one two levels below /mnt and the one under /home get no
  // letter.
  std::vector<std::string> mounts{
      "/run/media/tester/USB DISK",
      "/mnt/cdrom",
      "/media/tester/LIBRO",
      "/mnt",
      "/media/cdrom0",
      "/media/other/X",
      "/mnt/deep/er",
      "/home/tester/mnt",
  };
  sandbox.SetMounts(mounts);
  const std::map<char, fs::path> expected{
      {'C', "/"},       {'D', r / "media/cdrom0"}, {'E', r / "media/tester/LIBRO"},
      {'F', r / "mnt"}, {'G', r / "mnt/cdrom"},    {'H', r / "run/media/tester/USB DISK"},
  };
  EXPECT_EQ(DriveTable(), expected);

  // The order the system mounted them in does not matter.
  std::reverse(mounts.begin(), mounts.end());
  sandbox.SetMounts(mounts);
  EXPECT_EQ(DriveTable(), expected);

  // Letters of the drives section come first; a folder it maps is not listed twice.
  sandbox.Write("[Drives]\n\"E\"=\"/srv/e\"\n\"Q\"=\"" + (r / "mnt/cdrom/").string() + "\"\n");
  // With E taken, LIBRO moves from E to F and mnt to G. The cdrom is already Q, despite its
  // trailing slash, so the USB disk keeps H.
  EXPECT_EQ(DriveTable(), (std::map<char, fs::path>{{'C', "/"},
                                                    {'D', r / "media/cdrom0"},
                                                    {'E', "/srv/e"},
                                                    {'F', r / "media/tester/LIBRO"},
                                                    {'G', r / "mnt"},
                                                    {'H', r / "run/media/tester/USB DISK"},
                                                    {'Q', r / "mnt/cdrom/"}}));
}

TEST_F(DrivesTest, AMountedMediumIsReachedThroughItsLetter) {
  sandbox.SetMounts({"/media/tester/LIBRO"});
  fs::create_directories(sandbox.Root() / "media/tester/LIBRO/Libro/Tema10/ejemplos/ejemplo2");
  EXPECT_EQ(HostPath("D:\\LIBRO\\tema10\\Ejemplos\\Ejemplo2"),
            sandbox.Root() / "media/tester/LIBRO/Libro/Tema10/ejemplos/ejemplo2");
  EXPECT_EQ(WindowsPath(sandbox.Root() / "media/tester/LIBRO/Libro"), "D:\\Libro");
}

TEST_F(DrivesTest, MountPointsThatAreNoFoldersAndMoreThanTwentyThreeMediaAreLeftOut) {
  std::vector<std::string> mounts;
  for (char c = 'a'; c <= 'z'; ++c) mounts.push_back(std::string("/mnt/") + c);
  sandbox.SetMounts(mounts);
  // Of 26 mounts, a becomes a plain file and is skipped, so b gets D. The 23 letters up to Z end
  // at x, and y and z get none; with C that makes 24.
  fs::remove(sandbox.Root() / "mnt/a");
  vbrt_test::WriteText(sandbox.Root() / "mnt/a", "a file");
  auto table = DriveTable();
  ASSERT_EQ(table.size(), 24u);
  EXPECT_EQ(table['D'], sandbox.Root() / "mnt/b");
  EXPECT_EQ(table['Z'], sandbox.Root() / "mnt/x");
}

}  // namespace

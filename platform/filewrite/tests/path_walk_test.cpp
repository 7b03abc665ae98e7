#include "platform/filewrite/path_walk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/filewrite/tests/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class PathWalk : public ScratchFolderTest {
 protected:
  // "link1" names "file", "link2" names "link1", and so on.
  void MakeChain(int links) {
    std::ofstream(Path("file")) << "x";
    fs::create_symlink("file", Path("link1"));
    for (int i = 2; i <= links; ++i)
      fs::create_symlink("link" + std::to_string(i - 1), Path("link" + std::to_string(i)));
  }
  static bool Any(const WalkStep&) { return true; }
};

// As many as the system follows, whichever names are walked.
TEST_F(PathWalk, FortyLinksAreFollowedAndOneMoreIsALoop) {
  MakeChain(41);
  for (LinksFollowed which : {LinksFollowed::LAST_NAME, LinksFollowed::EVERY_NAME}) {
    SCOPED_TRACE(which == LinksFollowed::LAST_NAME ? "last name" : "every name");
    const WalkEnd forty = WalkPath(Path("link40"), which, Any);
    EXPECT_EQ(forty.error, 0);
    EXPECT_EQ(forty.path, Path("file"));
    const WalkEnd more = WalkPath(Path("link41"), which, Any);
    EXPECT_EQ(more.error, ELOOP);
  }
}

// Each link is judged before it is followed; the walk stops at the first
// refused, and only a walk of every name passes the folders to the judge.
TEST_F(PathWalk, EachLinkIsJudgedBeforeItIsFollowed) {
  MakeChain(3);
  for (LinksFollowed which : {LinksFollowed::LAST_NAME, LinksFollowed::EVERY_NAME}) {
    std::vector<std::string> judged;
    const WalkEnd end = WalkPath(Path("link3"), which, [&](const WalkStep& step) {
      judged.push_back(step.path);
      return step.path != Path("link2");
    });
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(end.path, Path("link2"));
    ASSERT_GE(judged.size(), 2u);
    EXPECT_EQ(judged[judged.size() - 2], Path("link3"));
    EXPECT_EQ(judged.front() == "/", which == LinksFollowed::EVERY_NAME);
  }
}

// A writer's own relative name stays relative.
TEST_F(PathWalk, TheLastNameWalkKeepsAPathsOwnText) {
  MakeChain(2);
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  EXPECT_EQ(WalkPath("link2", LinksFollowed::LAST_NAME, Any).path, "file");
  EXPECT_EQ(WalkPath("missing", LinksFollowed::LAST_NAME, Any).path, "missing");
  EXPECT_EQ(WalkPath("link2", LinksFollowed::EVERY_NAME, Any).path, Path("file"));
  fs::current_path(before);
}

}  // namespace

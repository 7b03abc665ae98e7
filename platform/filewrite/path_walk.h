// A path walked as the system resolves it, one symbolic link at a time, so
// that a caller can judge each link before it is followed, and each folder
// on the way when it asks for every name:
// - LAST_NAME follows only the links the path ends in, as a writer does
//   that replaces what a link names; the folders on the way are left to
//   the system, and the path keeps its own text (a relative one stays so);
// - EVERY_NAME walks every name from "/" (a relative path from the current
//   folder), following each link where it stands, and ".." steps back to
//   the folder the walk came from, as the system takes it. A path that
//   ends in "/", "." or ".." (itself, or the text of the link it ends in)
//   names a folder: the folder it reaches is judged once more, as the
//   last name. A relative path fails when the current folder has no name
//   (it was removed).
// At most 40 links are followed, as many as the system itself follows.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

enum class LinksFollowed { LAST_NAME, EVERY_NAME };

// One name met: its path as walked so far and what lstat says of it.
struct WalkStep {
  std::string path;
  struct stat status {};  // when error is 0
  int error = 0;          // errno of lstat
  bool last = false;      // no name follows it in the path (a link's own names may)

  bool IsLink() const { return error == 0 && S_ISLNK(status.st_mode); }
};

struct WalkEnd {
  std::string path;      // where the walk ended, or the name it stopped at
  int error = 0;         // ELOOP, or the errno of a link that could not be read or of a nameless current folder
  bool stopped = false;  // judge refused path
};

// Calls judge for each name met, "/" first for EVERY_NAME; the walk stops
// at the first name judge refuses, and goes past a name lstat could not
// read only when judge lets it.
WalkEnd WalkPath(const std::string& path, LinksFollowed which, const std::function<bool(const WalkStep&)>& judge);

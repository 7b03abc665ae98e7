#include "platform/filewrite/trusted_file.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "platform/filewrite/file_error.h"

namespace {

// As many as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;

std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

bool OwnedByUs(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

TrustCheck Found(Distrust problem, const std::string& culprit, std::string who = {}, int error = 0) {
  return {problem, culprit, std::move(who), error};
}

// Owner and write bits; a sticky folder's write bits do not let others
// replace what they do not own.
TrustCheck CheckEntry(const std::string& path, const struct stat& status) {
  if (!OwnedByUs(status)) return Found(Distrust::OTHER_OWNER, path, UserName(status.st_uid));
  if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0) return {};
  if ((status.st_mode & S_IWOTH) != 0) return Found(Distrust::WORLD_WRITABLE, path);
  if ((status.st_mode & S_IWGRP) != 0) return Found(Distrust::GROUP_WRITABLE, path, GroupName(status.st_gid));
  return {};
}

std::deque<std::string> Names(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find('/', start);
    const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!name.empty() && name != ".") names.push_back(name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Parent(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> cwd(PATH_MAX);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return "/" + path;
  return Join(cwd.data(), path);
}

}  // namespace

TrustCheck CheckTrusted(const std::string& path, bool wantFolder) {
  std::deque<std::string> pending = Names(Absolute(path));
  std::string resolved = "/";
  struct stat status {};
  if (::lstat("/", &status) != 0) return Found(Distrust::MISSING, "/", {}, errno);
  if (TrustCheck root = CheckEntry("/", status); !root.Trusted()) return root;

  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    // Folders already passed were checked on the way down.
    if (name == "..") {
      resolved = Parent(resolved);
      continue;
    }
    const std::string next = Join(resolved, name);
    if (::lstat(next.c_str(), &status) != 0) return Found(Distrust::MISSING, next, {}, errno);
    if (S_ISLNK(status.st_mode)) {
      if (!OwnedByUs(status)) return Found(Distrust::OTHER_OWNER, next, UserName(status.st_uid));
      if (++links > MAX_LINKS) return Found(Distrust::MISSING, next, {}, ELOOP);
      std::vector<char> target(PATH_MAX + 1);
      const ssize_t length = ::readlink(next.c_str(), target.data(), PATH_MAX);
      if (length < 0) return Found(Distrust::MISSING, next, {}, errno);
      const std::string text(target.data(), static_cast<size_t>(length));
      std::deque<std::string> names = Names(text);
      pending.insert(pending.begin(), names.begin(), names.end());
      if (!text.empty() && text[0] == '/') resolved = "/";
      continue;
    }
    const bool last = pending.empty();
    const bool wantDirectory = !last || wantFolder;
    if (wantDirectory ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) {
      return Found(last ? Distrust::NOT_REGULAR : Distrust::MISSING, next, {}, last ? 0 : ENOTDIR);
    }
    if (TrustCheck entry = CheckEntry(next, status); !entry.Trusted()) return entry;
    resolved = next;
  }
  // A path that resolves to "/" itself names a folder.
  if (resolved == "/" && !wantFolder) return Found(Distrust::NOT_REGULAR, "/");
  return {};
}

std::string TrustCheckText(const TrustCheck& check) {
  switch (check.problem) {
    case Distrust::NONE:
      return {};
    case Distrust::MISSING:
      return check.culprit + ": " + FileErrorText(check.error);
    case Distrust::NOT_REGULAR:
      return check.culprit + ": " + FileErrorText(FILE_NOT_REGULAR);
    case Distrust::OTHER_OWNER:
      return check.culprit + " may be changed by user " + check.who + " (its owner)";
    case Distrust::GROUP_WRITABLE:
      return check.culprit + " may be changed by every user of group " + check.who;
    case Distrust::WORLD_WRITABLE:
      return check.culprit + " may be changed by every user";
  }
  return {};
}

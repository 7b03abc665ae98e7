/*
 * Walks every name on the way to a path and reports the first one that somebody other than root or
 * the effective user could change. WalkPath hands each step to the lambda in CheckTrusted, which
 * sorts it into unreadable, link, wrong kind or plain entry; CheckEntry then judges owner and mode
 * bits of the plain ones. The finding travels as a TrustCheck, whose default value means trusted,
 * and TrustCheckText puts it into words.
 */
#include "platform/filewrite/trusted_file.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/path_walk.h"

namespace {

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
  // The owner comes first because an owner can change the mode at will, whatever the write bits
  // say now.
  if (!OwnedByUs(status)) return Found(Distrust::OTHER_OWNER, path, UserName(status.st_uid));
  if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0) return {};
  if ((status.st_mode & S_IWOTH) != 0) return Found(Distrust::WORLD_WRITABLE, path);
  if ((status.st_mode & S_IWGRP) != 0 && !IsOwnersOwnGroup(status.st_uid, status.st_gid)) {
    return Found(Distrust::GROUP_WRITABLE, path, GroupName(status.st_gid));
  }
  return {};
}

}  // namespace

bool IsOwnersOwnGroup(uid_t owner, gid_t gid) {
  const passwd* user = ::getpwuid(owner);
  if (user == nullptr) return false;
  // Held as a string so that the comparisons below compare text and not pointers.
  const std::string name = user->pw_name;
  const group* entry = ::getgrgid(gid);
  if (entry == nullptr || name != entry->gr_name) return false;
  for (char** member = entry->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  // A group's member list normally leaves out users who have it as their primary group, so the
  // whole user list is read as well. A second name with the owner's uid does not count as another
  // user.
  bool alone = true;
  ::setpwent();
  while (const passwd* other = ::getpwent()) {
    if (other->pw_gid == gid && other->pw_uid != owner) {
      alone = false;
      break;
    }
  }
  ::endpwent();
  return alone;
}

TrustCheck CheckTrusted(const std::string& path, bool wantFolder) {
  TrustCheck found;
  const WalkEnd end = WalkPath(path, LinksFollowed::EVERY_NAME, [&](const WalkStep& step) {
    if (step.error != 0) {
      found = Found(Distrust::MISSING, step.path, {}, step.error);
    } else if (step.IsLink()) {
      // One in a shared sticky folder may have been planted.
      if (!OwnedByUs(step.status)) found = Found(Distrust::OTHER_OWNER, step.path, UserName(step.status.st_uid));
    } else if (step.last && !wantFolder ? !S_ISREG(step.status.st_mode) : !S_ISDIR(step.status.st_mode)) {
      // A file in the middle of a path, as in /etc/passwd/x, is reported as MISSING with ENOTDIR.
      found = Found(step.last ? Distrust::NOT_REGULAR : Distrust::MISSING, step.path, {}, step.last ? 0 : ENOTDIR);
    } else {
      found = CheckEntry(step.path, step.status);
    }
    // A later step would overwrite found, so the walk has to end at the first false.
    return found.Trusted();
  });
  if (!found.Trusted()) return found;
  if (end.error != 0) return Found(Distrust::MISSING, end.path, {}, end.error);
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

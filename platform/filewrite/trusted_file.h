// Whether a file that decides what a program runs (a plug-in, a program to
// start, a settings file naming one) may be trusted: only when nobody but
// root and the user running could have changed it. That holds when every
// name on its way, as the system resolves it, is owned by one of the two
// and writable by no one else:
// - the file itself is a regular file, owned by root or the user, with no
//   write permission for others, nor for its group unless that group is
//   its owner's own (see IsOwnersOwnGroup);
// - every folder passed through, "/" first, is owned by root or the user
//   and writable by no one else in the same way, unless it is sticky (as
//   /tmp): there only an entry's owner may rename or remove it, and that
//   owner is checked;
// - every link followed is owned by root or the user (one in a shared
//   sticky folder may have been planted), and its target is walked the
//   same way.
#pragma once

#include <sys/types.h>

#include <string>

enum class Distrust {
  NONE,
  MISSING,         // a name on the way does not exist, or links loop
  NOT_REGULAR,     // the file is a folder, a FIFO, a device...
  OTHER_OWNER,     // owned by another user (who)
  GROUP_WRITABLE,  // its group (who) may write it
  WORLD_WRITABLE,  // every user may write it
};

struct TrustCheck {
  Distrust problem = Distrust::NONE;
  // The file, folder or link at fault.
  std::string culprit;
  // The user or group that may change it; a number when it has no name.
  std::string who;
  // errno of a name that could not be read, for MISSING.
  int error = 0;

  bool Trusted() const { return problem == Distrust::NONE; }
  bool operator==(const TrustCheck&) const = default;
};

// Whether group is one the system keeps for owner alone, as Debian gives
// each user a group of their own: it has owner's user name, lists no other
// member, and is the primary group of no other user the system lists.
// Its write permission then is the owner's own.
bool IsOwnersOwnGroup(uid_t owner, gid_t group);

// Checks a file, or a folder when wantFolder is set.
TrustCheck CheckTrusted(const std::string& path, bool wantFolder = false);

// The finding as a user reads it in English, e.g. "/tmp/x.so may be changed
// by user alumno2 (its owner)"; empty when trusted.
std::string TrustCheckText(const TrustCheck& check);

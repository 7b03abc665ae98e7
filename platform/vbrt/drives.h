#pragma once

// Drive letters on a system without drives. C: is the root folder; mounted
// media and mount points take the letters D: to Z: in the order of their
// folders' names; the [Drives] section of the registry file maps letters of
// its own choosing, which mounted media then pass over.

#include <filesystem>
#include <map>
#include <string>

namespace vbrt {

// Drive letter (upper case) to host folder.
std::map<char, std::filesystem::path> DriveTable();

// Where mounted media are found. The table lists mounts as /proc/self/mounts
// does; its mount points are read below root. The ones taken are /mnt and the
// folders in it, the folders in /media, and those in /media/USER and
// /run/media/USER for the user running the program (or the one named).
struct MountSource {
  std::filesystem::path table = "/proc/self/mounts";
  std::filesystem::path root = "/";
  std::string user;
};
void SetMountSource(MountSource source);

}  // namespace vbrt

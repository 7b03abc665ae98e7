// For tests of the readers' bounds: a file far larger than any format holds
// that costs no room on disk, since all but its head is a hole.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace sparse_file {

inline constexpr off_t TWO_GIGABYTES = off_t{2} << 30;

// False when the folder's file system cannot hold such a file.
inline bool Make(const std::string& path, off_t size, const std::string& head = "") {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool made =
      ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) && ::ftruncate(fd, size) == 0;
  return ::close(fd) == 0 && made;
}

}  // namespace sparse_file

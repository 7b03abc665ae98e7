/*
 * Measures a file against a byte limit, and reads it whole when it fits. The size from fstat is
 * only a first check, since a file can grow afterwards. ReadBoundedFile therefore counts the bytes
 * again as they arrive. Descriptor closes the file on every way out.
 */
#include "platform/filewrite/bounded_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/filewrite/regular_file.h"

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool FileExceeds(std::FILE* file, uint64_t maxBytes) {
  struct stat status {};
  return file == nullptr || ::fstat(::fileno(file), &status) != 0 || status.st_size < 0 ||
         static_cast<uint64_t>(status.st_size) > maxBytes;
}

bool FileExceeds(std::istream& in, uint64_t maxBytes) {
  in.seekg(0, std::ios_base::end);
  const std::streamoff size = in.tellg();
  // A failed seek leaves the stream in an error state that would block the return to the start;
  // tellg then gave -1, which counts as too large.
  in.clear();
  in.seekg(0);
  return size < 0 || static_cast<uint64_t>(size) > maxBytes;
}

// The caller's string is replaced only when the result is READ; on any other result it keeps its
// old value.
BoundedRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string* contents) {
  const Descriptor file(OpenRegularFile(path));
  struct stat status {};
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) return BoundedRead::FAILED;
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > maxBytes) return BoundedRead::TOO_LARGE;
  try {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(status.st_size) + 1);
    char block[1 << 16];
    for (;;) {
      // One byte past the bound is enough to tell a file that grew beyond it.
      const size_t wanted = std::min(sizeof block, maxBytes + 1 - bytes.size());
      const ssize_t n = ::read(file.Get(), block, wanted);
      // A signal interrupted the call before any byte was read, so trying again loses nothing.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return BoundedRead::FAILED;
      if (n == 0) break;
      bytes.append(block, static_cast<size_t>(n));
      // With maxBytes 10 and 10 bytes held, the next read asks for 1: getting it makes 11 and
      // refuses the file, getting 0 ends the loop.
      if (bytes.size() > maxBytes) return BoundedRead::TOO_LARGE;
    }
    *contents = std::move(bytes);
    return BoundedRead::READ;
  } catch (const std::bad_alloc&) {
    return BoundedRead::NO_MEMORY;
  }
}

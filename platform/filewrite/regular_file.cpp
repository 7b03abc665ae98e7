#include "platform/filewrite/regular_file.h"

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

constexpr size_t READ_BLOCK = size_t{1} << 16;

// Fails a call, saying why where the caller asked.
int Fail(int* error, int why) {
  if (error) *error = why;
  return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path, int* error) {
  // The links are followed here, as writers follow them, so that a planted
  // one is refused; one put in the target's place meanwhile is not followed.
  std::string target;
  if (int why = 0; !FollowLinks(path, &target, &why)) return Fail(error, why);
  // Asked before the open, so that a device is not even opened; asked again
  // of what was opened, since the name may have changed in between, when
  // O_NONBLOCK keeps a FIFO from blocking the open.
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return Fail(error, errno);
  if (!S_ISREG(status.st_mode)) return Fail(error, FILE_NOT_REGULAR);
  const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(error, errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    Fail(error, S_ISREG(status.st_mode) ? errno : FILE_NOT_REGULAR);
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* FopenRegularFile(const std::string& path, int* error) {
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    Fail(error, errno);
    ::close(fd);
  }
  return file;
}

RegularFileStream::RegularFileStream(const std::string& path) : std::istream(nullptr), buffer_(path) {
  rdbuf(&buffer_);
  if (!buffer_.IsOpen()) setstate(std::ios_base::failbit);
}

RegularFileStream::Buffer::Buffer(const std::string& path) : fd_(OpenRegularFile(path)), bytes_(READ_BLOCK) {}

RegularFileStream::Buffer::~Buffer() {
  if (fd_ >= 0) ::close(fd_);
}

RegularFileStream::Buffer::int_type RegularFileStream::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t got = 0;
  do {
    got = ::read(fd_, bytes_.data(), bytes_.size());
  } while (got < 0 && errno == EINTR);
  // The stream turns the exception into badbit.
  if (got < 0) throw std::ios_base::failure("read", std::error_code(errno, std::generic_category()));
  setg(bytes_.data(), bytes_.data(), bytes_.data() + got);
  return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

RegularFileStream::Buffer::pos_type RegularFileStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                                       std::ios_base::openmode) {
  // The descriptor stands past what is buffered and not yet taken.
  if (from == std::ios_base::cur) offset -= egptr() - gptr();
  const int whence = from == std::ios_base::beg ? SEEK_SET : from == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  const off_t at = fd_ < 0 ? -1 : ::lseek(fd_, offset, whence);
  setg(bytes_.data(), bytes_.data(), bytes_.data());
  return at < 0 ? pos_type(off_type(-1)) : pos_type(at);
}

RegularFileStream::Buffer::pos_type RegularFileStream::Buffer::seekpos(pos_type position,
                                                                       std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

// Files from outside are read only when they are regular files: opening a
// FIFO blocks until another program opens it to write, and a device may
// never end. Anything else is refused without blocking, as if it could not
// be opened. Links are followed as writers follow them (file_replacement.h):
// a planted one is refused.
#pragma once

#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

// A descriptor open for reading, or -1, and then in *error (when given)
// why: an errno value or a code of file_error.h.
int OpenRegularFile(const std::string& path, int* error = nullptr);

// The same as a stdio stream for binary reading, or nullptr.
std::FILE* FopenRegularFile(const std::string& path, int* error = nullptr);

// The same as an input stream, failed from the start when the file is no
// regular file. A read error sets badbit, as a file stream's does.
class RegularFileStream : public std::istream {
 public:
  explicit RegularFileStream(const std::string& path);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(const std::string& path);
    ~Buffer() override;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    bool IsOpen() const { return fd_ >= 0; }

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

   private:
    int fd_;
    std::vector<char> bytes_;
  };

  Buffer buffer_;
};

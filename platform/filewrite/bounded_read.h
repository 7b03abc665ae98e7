// Each reader of files from outside takes no more than its format can hold.
// A larger file is refused before any of it is read, so that a file of
// gigabytes costs neither time nor memory. The size asked is that of the
// file opened, not of whatever its name stands for a moment before or after.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

// Whether the open file holds more than maxBytes; a file whose size cannot
// be learned counts as larger.
bool FileExceeds(std::FILE* file, uint64_t maxBytes);

// The same for a stream that can seek, which is left at its start.
bool FileExceeds(std::istream& in, uint64_t maxBytes);

enum class BoundedRead { READ, FAILED, TOO_LARGE, NO_MEMORY };

// The whole of a regular file, read as OpenRegularFile opens it, when it
// holds at most maxBytes. A file that grows while it is read is refused once
// it passes the bound, so no more than maxBytes + 1 bytes are ever read.
BoundedRead ReadBoundedFile(const std::string& path, size_t maxBytes, std::string* contents);

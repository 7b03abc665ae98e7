#pragma once
// Reads a program file of Motorola S-records into simulated RAM through the
// debugger's pokes. No register is set: starting the program is the caller's.

#include <cstddef>
#include <cstdint>

enum LoadResult : int32_t {
  LOAD_OK = 0,
  LOAD_CANNOT_OPEN = 1,
  LOAD_NOT_A_PROGRAM = 2,
  LOAD_UNKNOWN_RECORD = 3,
  LOAD_BAD_LENGTH = 4,
  LOAD_BAD_CHECKSUM = 5,
  LOAD_TOO_LARGE = 6,
};

// Longest record line, line end excluded.
constexpr size_t SRECORD_MAX_LINE = 510;

// A program fills at most the 16 MiB address space. Written at its most
// wasteful, one byte to an S3 record ("S306", address, byte and checksum,
// CR LF: 18 characters), with a header and an end record of the longest
// line, it takes this much; a larger file is refused unread.
constexpr uint64_t SRECORD_MAX_FILE_BYTES = (uint64_t{1} << 24) * 18 + 2 * (SRECORD_MAX_LINE + 2);

// 0 when every record was accepted (an empty file too), 1 when the file
// cannot be opened or is no regular file (a FIFO would block the load), 6
// when it is larger than SRECORD_MAX_FILE_BYTES (nothing is loaded), else
// the code of the first record refused; the records before it stay loaded.
// A line longer than SRECORD_MAX_LINE is refused with the code of its first
// SRECORD_MAX_LINE characters, 4 when they are a good record. The path is a
// name in the program's code page (ISO 8859-1, as the workbench's windows
// give it).
int32_t LoadSrecordFile(const char* path);

// Checks one record given without its line end and, for S1 to S3, pokes its
// data bytes. Returns 0 or 2 to 5.
int32_t ParseSrecord(const char* line, size_t length);

// Each character is one hexadecimal digit position; characters that are not
// hexadecimal digits count as 0.
uint32_t ParseHexField(const char* text, size_t length);

// The message for a result code; an empty text for a code outside 0 to 6.
const char* LoadErrorText(int32_t code);

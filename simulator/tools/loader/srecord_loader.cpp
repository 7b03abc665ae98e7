#include "simulator/tools/loader/srecord_loader.h"

#include <cstdio>
#include <string>

#include "platform/filewrite/bounded_read.h"
#include "platform/filewrite/regular_file.h"
#include "platform/text1252/text1252.h"
#include "simulator/core/debug_access.h"

namespace {

const char* const LOAD_ERROR_MESSAGES[] = {
    "No error",
    "The specified file could not be loaded.",
    "This file does not contain a MC68000 program.",
    "This program contains an unrecognised S-Record.",
    "The length field of this S-Record does not match the true length.",
    "The checksum of this S-Record is incorrect.",
    "This file is too large to be a MC68000 program.",
};

// Bytes of the address field by record type; 0 marks the types refused.
constexpr size_t ADDRESS_WIDTH[10] = {2, 2, 3, 4, 0, 2, 0, 4, 3, 2};

uint32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  return 0;
}

uint8_t HexByte(const char* text) { return static_cast<uint8_t>(ParseHexField(text, 2)); }

// A record that passed its checks, with the bytes it carries.
struct CheckedRecord {
  int type;
  uint32_t address;
  size_t dataCount;
  uint8_t data[256];
};

int32_t CheckSrecord(const char* line, size_t length, CheckedRecord* record) {
  if (length < 1 || line[0] != 'S') return LOAD_NOT_A_PROGRAM;
  if (length < 2 || line[1] < '0' || line[1] > '9' || ADDRESS_WIDTH[line[1] - '0'] == 0) return LOAD_UNKNOWN_RECORD;
  const int type = line[1] - '0';
  const size_t width = ADDRESS_WIDTH[type];
  if (length < 4) return LOAD_BAD_LENGTH;
  const size_t count = ParseHexField(line + 2, 2);
  // A record too short for its address and checksum is refused before any of
  // its fields is read.
  if (count != (length - 4) / 2 || count < width + 1) return LOAD_BAD_LENGTH;

  const char* field = line + 4;
  record->type = type;
  record->address = ParseHexField(field, 2 * width);
  uint32_t sum = static_cast<uint32_t>(count);
  for (size_t i = 0; i < width; ++i) sum += HexByte(field + 2 * i);
  field += 2 * width;

  const bool carriesData = type <= 3;
  record->dataCount = carriesData ? count - width - 1 : 0;
  for (size_t i = 0; i < record->dataCount; ++i) sum += record->data[i] = HexByte(field + 2 * i);
  field += 2 * record->dataCount;
  if (HexByte(field) != static_cast<uint8_t>(~sum)) return LOAD_BAD_CHECKSUM;
  return LOAD_OK;
}

// A line longer than any record is judged by the record it starts with, so a
// file that is no program at all says so. Should that start be a whole good
// record, the line still runs on past it: it is refused, nothing of it kept.
int32_t CheckLongLine(const char* line) {
  CheckedRecord record;
  const int32_t code = CheckSrecord(line, SRECORD_MAX_LINE, &record);
  return code == LOAD_OK ? LOAD_BAD_LENGTH : code;
}

}  // namespace

uint32_t ParseHexField(const char* text, size_t length) {
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) value = value << 4 | HexDigit(text[i]);
  return value;
}

const char* LoadErrorText(int32_t code) {
  if (code < LOAD_OK || code > LOAD_TOO_LARGE) return "";
  return LOAD_ERROR_MESSAGES[code];
}

int32_t ParseSrecord(const char* line, size_t length) {
  CheckedRecord record;
  const int32_t code = CheckSrecord(line, length, &record);
  if (code != LOAD_OK || record.type < 1 || record.type > 3) return code;
  // Bytes past the 32-bit address space are dropped like bytes above RAM.
  for (size_t i = 0; i < record.dataCount; ++i) {
    const uint64_t target = uint64_t{record.address} + i;
    if (target <= 0xFFFFFFFFu) MemPokeByte(static_cast<uint32_t>(target), record.data[i]);
  }
  return LOAD_OK;
}

int32_t LoadSrecordFile(const char* path) {
  if (!path) return LOAD_CANNOT_OPEN;
  FILE* file = FopenRegularFile(Latin1ToUtf8(path));
  if (!file) return LOAD_CANNOT_OPEN;
  if (FileExceeds(file, SRECORD_MAX_FILE_BYTES)) {
    std::fclose(file);
    return LOAD_TOO_LARGE;
  }

  // Lines end in LF or CR LF; the last one may have no line end at all. Of a
  // line longer than any record can be, only its start is kept.
  int32_t result = LOAD_OK;
  std::string line;
  bool tooLong = false;
  bool pending = false;
  auto finishLine = [&]() {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    tooLong = tooLong || line.size() > SRECORD_MAX_LINE;
    result = tooLong ? CheckLongLine(line.c_str()) : ParseSrecord(line.c_str(), line.size());
    line.clear();
    tooLong = pending = false;
  };
  for (int c; result == LOAD_OK && (c = std::fgetc(file)) != EOF;) {
    pending = true;
    if (c == '\n') {
      finishLine();
    } else if (line.size() <= SRECORD_MAX_LINE) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  if (result == LOAD_OK && pending) finishLine();
  // A file that cannot be read to its end is no loadable file.
  if (result == LOAD_OK && std::ferror(file)) result = LOAD_CANNOT_OPEN;
  std::fclose(file);
  return result;
}

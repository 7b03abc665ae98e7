/*
 * Gathers emitted values into S-records and writes them to the program file. ObjectAddData extends
 * one pending record while addresses follow on and there is room; FlushSrecord fills in its count,
 * appends the checksum and writes it. Closing flushes the last record before the end record, while
 * discarding drops it.
 */
#include "simulator/tools/asm/asm_object.h"

#include <cstdio>
#include <string>

#include "platform/filewrite/file_replacement.h"

namespace {

constexpr uint32_t RECORD_BYTES_MAX = 36;  // address and data bytes of one record

FileReplacement ObjectFile;
bool RecordPending = false;
std::string RecordText;
uint32_t RecordNextAddress = 0;
uint32_t RecordByteCount = 0;
uint32_t RecordSum = 0;

void AppendHex(uint32_t value, int digits) {
  char text[12];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  RecordText += text;
}

}  // namespace

// Adds the four bytes modulo 256: 0x00012345 gives 0x01 + 0x23 + 0x45 = 0x69. It serves data
// values as well as addresses.
uint32_t AddressChecksum(uint32_t value) { return ((value >> 24) + (value >> 16) + (value >> 8) + value) & 0xFF; }

bool OpenObjectFile(const char* path) {
  RecordPending = false;
  if (!ObjectFile.Begin(path)) return false;
  ObjectFile.Write("S004000020DB\n");
  return true;
}

void ObjectAddData(uint32_t address, uint32_t value, int size) {
  const auto bytes = static_cast<uint32_t>(size);
  // A gap in the addresses needs a new record, since a record holds just its start address. With a
  // 2-byte address, 34 data bytes fit.
  if (RecordPending && (address != RecordNextAddress || RecordByteCount + bytes > RECORD_BYTES_MAX)) {
    FlushSrecord();
  }
  if (!RecordPending) {
    if (address <= 0xFFFF) {
      // The two blanks keep the place of the byte count, known only at the flush.
      RecordText = "S1  ";
      AppendHex(address, 4);
      RecordByteCount = 2;
    } else if (address <= 0xFFFFFF) {
      RecordText = "S2  ";
      AppendHex(address, 6);
      RecordByteCount = 3;
    } else {
      RecordText = "S3  ";
      AppendHex(address, 8);
      RecordByteCount = 4;
    }
    RecordSum = AddressChecksum(address);
    RecordNextAddress = address;
    RecordPending = true;
  }
  const uint32_t masked = size == 1 ? value & 0xFF : size == 2 ? value & 0xFFFF : value;
  AppendHex(masked, size * 2);
  RecordByteCount += bytes;
  RecordSum += AddressChecksum(masked);
  RecordNextAddress += bytes;
}

void FlushSrecord() {
  if (!RecordPending) return;
  // The count includes the checksum byte. For the word 4E71 at 1000 it is 2 + 2 + 1 = 5; the bytes
  // and the count add up to 0xD4, whose complement 0x2B ends the record S10510004E712B.
  RecordByteCount += 1;
  char count[3];
  std::snprintf(count, sizeof count, "%02X", RecordByteCount);
  RecordText[2] = count[0];
  RecordText[3] = count[1];
  RecordSum += RecordByteCount;
  AppendHex(~RecordSum & 0xFF, 2);
  RecordText += '\n';
  ObjectFile.Write(RecordText);
  RecordPending = false;
}

bool CloseObjectFile() {
  if (!ObjectFile.IsOpen()) return false;
  FlushSrecord();
  ObjectFile.Write("S9030000FC\n");
  // Not synced: the source makes it again at will.
  return ObjectFile.Commit(FileSync::NONE);
}

int ObjectFileError() { return ObjectFile.Error(); }

void DiscardObjectFile() {
  RecordPending = false;
  ObjectFile.Discard();
}

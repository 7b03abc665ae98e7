/*
 * Checks the S-record loader at two levels: single records handed to ParseSrecord, and whole files
 * handed to LoadSrecordFile. Most cases compare a result code and then peek at simulated RAM,
 * since a refused record must also leave memory alone. The fixture zeroes RAM once per test, not
 * once per case, so the loops over files clear the bytes they look at before each load. Test files
 * live in the fixture's temporary folder and are overwritten from case to case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"
#include "simulator/tools/loader/srecord_loader.h"
#include "simulator/tools/tests/tools_fixture.h"

namespace {

using Loader = ToolsFixture;

// The length goes along explicitly, so the empty string arrives as a record of zero characters.
int32_t Parse(const std::string& record) { return ParseSrecord(record.c_str(), record.size()); }

// An S1 record of these bytes at 0x1000 with its count and checksum.
std::string S1At1000(const std::vector<uint8_t>& data) {
  // The count covers what follows it: two address bytes, the data and one checksum byte. For 4E 71
  // it is 2 + 3 = 5.
  const auto count = static_cast<uint8_t>(data.size() + 3);
  // The address bytes 10 and 00 add 0x10. With 4E 71 the sum is 05 + 10 + 4E + 71 = D4, whose
  // complement 2B ends the record, as in S10510004E712B.
  uint8_t sum = count + 0x10;
  // Two digits and the terminating null.
  char hex[3];
  std::string record = "S1";
  std::snprintf(hex, sizeof hex, "%02X", count);
  record += std::string(hex) + "1000";
  for (uint8_t byte : data) {
    std::snprintf(hex, sizeof hex, "%02X", byte);
    record += hex;
    sum = static_cast<uint8_t>(sum + byte);
  }
  std::snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(~sum));
  return record + hex;
}

TEST_F(Loader, RecordChecks) {
  struct Case {
    const char* record;
    int32_t code;
  };
  // The good records show that hex digits may be of either case and that the address takes two,
  // three or four bytes for S1, S2 and S3. In the length cases the count disagrees with the
  // characters present: S1051000712B promises five bytes and has four, S10610004E712B promises six
  // and has five.
  const Case cases[] = {
      {"S10510004E712B", LOAD_OK},
      {"S10510004e712b", LOAD_OK},
      {"S2060010004E712A", LOAD_OK},
      {"S307000010004E7129", LOAD_OK},
      {"S00600004844521B", LOAD_OK},
      {"S5030004F8", LOAD_OK},
      {"S9031000EC", LOAD_OK},
      {"S10510004E712C", LOAD_BAD_CHECKSUM},
      {"S1051000712B", LOAD_BAD_LENGTH},
      {"S10610004E712B", LOAD_BAD_LENGTH},
      {"S4030004F8", LOAD_UNKNOWN_RECORD},
      {"S6030004F8", LOAD_UNKNOWN_RECORD},
      {"SX030004F8", LOAD_UNKNOWN_RECORD},
      {"S", LOAD_UNKNOWN_RECORD},
      {"s10510004E712B", LOAD_NOT_A_PROGRAM},
      {"", LOAD_NOT_A_PROGRAM},
      {"S1", LOAD_BAD_LENGTH},
      {"S10", LOAD_BAD_LENGTH},
      {"S103", LOAD_BAD_LENGTH},
      // A count that matches the line but leaves no room for the address and checksum.
      {"S101FE", LOAD_BAD_LENGTH},
      {"S3020102", LOAD_BAD_LENGTH},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.record), c.code) << c.record;
}

// The S2 record starts at the odd address 0x12345, where word writes would not do.
TEST_F(Loader, DataRecordsWriteRamByteByByte) {
  ASSERT_EQ(Parse("S10510004E712B"), LOAD_OK);
  EXPECT_EQ(MemPeekByte(0x1000), 0x4E);
  EXPECT_EQ(MemPeekByte(0x1001), 0x71);
  ASSERT_EQ(Parse("S2060123454E71D1"), LOAD_OK);
  EXPECT_EQ(MemPeekByte(0x12345), 0x4E);
  EXPECT_EQ(MemPeekByte(0x12346), 0x71);
}

TEST_F(Loader, DataAboveRamOrPastTheAddressSpaceIsDropped) {
  // Marks the two bytes that a wrapped address would hit. The S3 record starts at FFFFFFFF, so its
  // second byte, 71, would land at 0 if the address were allowed to run over.
  MemPokeByte(0, 0xAA);
  MemPokeByte(1, 0xBB);
  EXPECT_EQ(Parse("S2060800004E7132"), LOAD_OK);
  EXPECT_EQ(Parse("S307FFFFFFFF4E713D"), LOAD_OK);
  EXPECT_EQ(MemPeekByte(0), 0xAA);
  EXPECT_EQ(MemPeekByte(1), 0xBB);
  EXPECT_EQ(MemPeekByte(0x80000), 0);
}

TEST_F(Loader, Files) {
  struct Case {
    const char* name;
    std::string text;
    int32_t code;
    uint8_t at1000, at1002;
  };
  const std::string good = "S10510004E712B";
  const std::string second = "S10510024E7525";  // 4E 75 at 0x1002
  // A final line end does not count as a blank line, but an empty line between two records stops
  // the load. What was loaded before the stop remains, hence 4E at 0x1000 and 0 at 0x1002 in the
  // last two cases.
  const Case cases[] = {
      {"empty", "", LOAD_OK, 0, 0},
      {"LF", "S00600004844521B\n" + good + "\n" + second + "\nS9031000EC\n", LOAD_OK, 0x4E, 0x4E},
      {"CRLF", good + "\r\n" + second + "\r\n", LOAD_OK, 0x4E, 0x4E},
      {"last line without a line end", good + "\n" + second, LOAD_OK, 0x4E, 0x4E},
      {"records before a bad one stay", good + "\nS10510024E7528\n" + second + "\n", LOAD_BAD_CHECKSUM, 0x4E, 0},
      {"a blank line stops the load", good + "\n\n" + second + "\n", LOAD_NOT_A_PROGRAM, 0x4E, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, bytes loaded by the case before would pass for this one's.
    for (uint32_t a = 0x1000; a < 0x1004; ++a) MemPokeByte(a, 0);
    EXPECT_EQ(LoadSrecordFile(WriteFile("prog.h68", c.text).c_str()), c.code);
    EXPECT_EQ(MemPeekByte(0x1000), c.at1000);
    EXPECT_EQ(MemPeekByte(0x1002), c.at1002);
  }
  EXPECT_EQ(LoadSrecordFile(Path("missing.h68").c_str()), LOAD_CANNOT_OPEN);
  EXPECT_EQ(LoadSrecordFile(folder_.c_str()), LOAD_CANNOT_OPEN);
  EXPECT_EQ(LoadSrecordFile(nullptr), LOAD_CANNOT_OPEN);
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a loader
  // that simply opened it would hang the test. The link's target is relative to the link's own
  // folder and leads to the same pipe.
  special_files::MakeFifo(Path("pipe.h68"));
  std::filesystem::create_symlink("pipe.h68", Path("link.h68"));
  EXPECT_EQ(LoadSrecordFile(Path("pipe.h68").c_str()), LOAD_CANNOT_OPEN);
  EXPECT_EQ(LoadSrecordFile(Path("link.h68").c_str()), LOAD_CANNOT_OPEN);
}

TEST_F(Loader, ALineLongerThanAnyRecordIsJudgedByTheRecordItStartsWith) {
  // The longest record a line holds: 250 data bytes, 510 characters.
  const std::string longest = S1At1000(std::vector<uint8_t>(250, 0x11));
  // 2 for the type, 2 for the count, 4 for the address, 500 for the data and 2 for the checksum
  // make 510.
  ASSERT_EQ(longest.size(), SRECORD_MAX_LINE);
  std::string binary = "\177ELF\2\1\1";  // as an executable starts
  // Byte 10 is replaced by 0 so that no line feed splits the data: the 707 characters must reach
  // the loader as one line.
  for (int i = 0; i < 700; ++i) binary += static_cast<char>(i % 256 == '\n' ? 0 : i % 256);
  std::string badSum = longest;
  // Changes just the last checksum digit, so that type, count and length stay right and the
  // checksum alone is wrong.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  struct Case {
    const char* name;
    std::string line;
    int32_t code;
    uint8_t at1000;
  };
  // An overlong line gets the error of the record at its start: the wrong checksum is reported
  // even though 100 more characters follow. Only a good record that runs on is refused for its
  // length. A carriage return before the line feed does not count as running on.
  const Case cases[] = {
      {"the longest record", longest, LOAD_OK, 0x11},
      {"the longest record with CR LF", longest + "\r", LOAD_OK, 0x11},
      {"a good record running on", longest + "00", LOAD_BAD_LENGTH, 0},
      {"a good record and another on the same line", longest + "S10510004E712B", LOAD_BAD_LENGTH, 0},
      {"a record whose count is short", "S1" + std::string(600, '0'), LOAD_BAD_LENGTH, 0},
      {"a record with a bad checksum", badSum + std::string(100, '0'), LOAD_BAD_CHECKSUM, 0},
      {"an unknown record type", "S4" + std::string(600, '0'), LOAD_UNKNOWN_RECORD, 0},
      {"text", std::string(600, 'x'), LOAD_NOT_A_PROGRAM, 0},
      {"lower case", "s1" + std::string(600, '0'), LOAD_NOT_A_PROGRAM, 0},
      {"a binary file", binary, LOAD_NOT_A_PROGRAM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t a = 0x1000; a < 0x1200; ++a) MemPokeByte(a, 0);
    // A good record after the line is loaded only when the line is.
    const std::string text = c.line + "\nS10511004E712A\n";
    EXPECT_EQ(LoadSrecordFile(WriteFile("prog.h68", text).c_str()), c.code);
    EXPECT_EQ(MemPeekByte(0x1000), c.at1000);
    // 250 bytes from 0x1000 end at 0x1000 + 249 = 0x10F9, just below the follow-up record at
    // 0x1100.
    EXPECT_EQ(MemPeekByte(0x10F9), c.at1000) << "the record's last byte";
    EXPECT_EQ(MemPeekByte(0x1100), c.code == LOAD_OK ? 0x4E : 0);
  }
}

// A file larger than a program filling the address space can be is refused
// unread; one at the bound is read (up to its first bad record here).
TEST_F(Loader, AFileLargerThanAnyProgramIsRefusedUnread) {
  const std::string head = "S10510004E712B\nX\n";
  // The byte at 0x1000 tells whether the file was read. At the bound, the first record is loaded
  // and the X then stops the load; one byte more and 0x1000 stays 0, although the same good record
  // stands at the start.
  const struct {
    off_t size;
    int32_t code;
    uint8_t at1000;
  } cases[] = {
      {static_cast<off_t>(SRECORD_MAX_FILE_BYTES), LOAD_NOT_A_PROGRAM, 0x4E},
      {static_cast<off_t>(SRECORD_MAX_FILE_BYTES) + 1, LOAD_TOO_LARGE, 0},
      {sparse_file::TWO_GIGABYTES, LOAD_TOO_LARGE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    MemPokeByte(0x1000, 0);
    ASSERT_TRUE(sparse_file::Make(Path("big.h68"), c.size, head));
    EXPECT_EQ(LoadSrecordFile(Path("big.h68").c_str()), c.code);
    EXPECT_EQ(MemPeekByte(0x1000), c.at1000);
  }
}

TEST_F(Loader, ErrorTexts) {
  EXPECT_STREQ(LoadErrorText(0), "No error");
  EXPECT_STREQ(LoadErrorText(1), "The specified file could not be loaded.");
  EXPECT_STREQ(LoadErrorText(2), "This file does not contain a MC68000 program.");
  EXPECT_STREQ(LoadErrorText(3), "This program contains an unrecognised S-Record.");
  EXPECT_STREQ(LoadErrorText(4), "The length field of this S-Record does not match the true length.");
  EXPECT_STREQ(LoadErrorText(5), "The checksum of this S-Record is incorrect.");
  EXPECT_STREQ(LoadErrorText(6), "This file is too large to be a MC68000 program.");
  // A code on either side of the range 0 to 6 gives an empty string rather than a null pointer.
  EXPECT_STREQ(LoadErrorText(-1), "");
  EXPECT_STREQ(LoadErrorText(7), "");
}

TEST_F(Loader, HexFieldCountsEveryCharacterAsADigit) {
  EXPECT_EQ(ParseHexField("1F", 2), 0x1Fu);
  EXPECT_EQ(ParseHexField("a0", 2), 0xA0u);
  // A character that is no hex digit counts as 0 but keeps its place: G5 is 05 and 5G is 50. The
  // function reports no error for it.
  EXPECT_EQ(ParseHexField("G5", 2), 0x05u);
  EXPECT_EQ(ParseHexField("5G", 2), 0x50u);
}

}  // namespace

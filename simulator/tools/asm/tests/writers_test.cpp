/*
 * Compares the assembler's object and listing files, as whole texts, with expected ones built from
 * small helpers. Srec computes count and checksum independently of the writer under test, Program
 * adds the fixed first and last records, and Continuation and ListingRow lay out listing rows. A
 * difference in spacing, record split or order therefore fails a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

// One S-record built from its parts; the count and checksum are computed here.
std::string Srec(int type, uint32_t address, const std::string& dataHex) {
  // S1, S2 and S3 records carry 2, 3 and 4 address bytes.
  const int addressBytes = type + 1;
  // The count covers address, data and the checksum byte, but not itself.
  const int count = addressBytes + static_cast<int>(dataHex.size() / 2) + 1;
  unsigned sum = static_cast<unsigned>(count);
  for (int i = 0; i < addressBytes; ++i) sum += (address >> (8 * i)) & 0xFF;
  for (size_t i = 0; i < dataHex.size(); i += 2)
    sum += static_cast<unsigned>(std::stoul(dataHex.substr(i, 2), nullptr, 16));
  char head[16];
  std::snprintf(head, sizeof head, "S%d%02X%0*X", type, count, addressBytes * 2, address);
  char tail[4];
  // The checksum is the complement of the sum's low byte. For type 1, address 0 and data 4E71 the
  // sum is 05+4E+71 = C4, which gives 3B.
  std::snprintf(tail, sizeof tail, "%02X", ~sum & 0xFF);
  return std::string(head) + dataHex + tail + "\n";
}

// The S9 record stays the same even when the program holds S2 or S3 records or starts at another
// address.
std::string Program(const std::string& records) { return "S004000020DB\n" + records + "S9030000FC\n"; }

std::string Continuation(const std::string& codeColumn) {
  // Ten blanks replace the address column, so the data lines up with the row above; the row is
  // then padded to 41 characters.
  std::string row = "          " + codeColumn;
  row.resize(41, ' ');
  return row + "\n";
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string SUMMARY = "\nNo errors detected\nNo warnings generated";

TEST(ObjectWriter, RecordsSplitAt36BytesWithoutSplittingValues) {
  AsmWorkspace ws;
  std::string words;
  for (int i = 0; i < 40; ++i) words += i == 0 ? "$4E71" : ",$4E71";
  ws.AssembleText(" DC.W " + words + "\n", false);
  // 17 words are 34 data bytes, which with the two address bytes make 36. The 80 bytes thus split
  // into 34, 34 and 12, at 0, 0x22 and 0x44.
  EXPECT_EQ(ws.ReadFile("prog.h68"), Program(Srec(1, 0, Repeat("4E71", 17)) + Srec(1, 0x22, Repeat("4E71", 17)) +
                                             Srec(1, 0x44, Repeat("4E71", 6))));
  // Longs: 8 fit in 34 bytes, the ninth starts a new record.
  ws.AssembleText(" DCB.L 9,$11223344\n", false);
  EXPECT_EQ(ws.ReadFile("prog.h68"), Program(Srec(1, 0, Repeat("11223344", 8)) + Srec(1, 0x20, "11223344")));
}

TEST(ObjectWriter, GapsAndSourceOrderStartNewRecords) {
  AsmWorkspace ws;
  // DS.B moves the location from 2 to 0x0C without writing bytes, which ends the record. The code
  // at $80 comes after that at $100 because records are not sorted by address.
  ws.AssembleText(" NOP\n DS.B 10\n NOP\n ORG $100\n RTS\n ORG $80\n RTE\n", false);
  EXPECT_EQ(ws.ReadFile("prog.h68"),
            Program(Srec(1, 0, "4E71") + Srec(1, 0x0C, "4E71") + Srec(1, 0x100, "4E75") + Srec(1, 0x80, "4E73")));
}

TEST(ObjectWriter, RecordTypeFollowsStartAddress) {
  AsmWorkspace ws;
  // The second NOP lies at 0x10000, beyond 16 bits, yet stays in the S1 record that began at
  // 0xFFFE.
  ws.AssembleText(" ORG $FFFE\n NOP\n NOP\n ORG $20000\n NOP\n ORG $1000000\n NOP\n", false);
  EXPECT_EQ(ws.ReadFile("prog.h68"),
            Program(Srec(1, 0xFFFE, "4E714E71") + Srec(2, 0x20000, "4E71") + Srec(3, 0x1000000, "4E71")));
}

TEST(ObjectWriter, NegativeValuesAreMaskedToTheirSize) {
  AsmWorkspace ws;
  ws.AssembleText(" DC.B -1,-128\n DC.W -2\n DC.L -3\n");
  EXPECT_EQ(ws.ReadFile("prog.h68"), Program(Srec(1, 0, "FF80FFFEFFFFFFFD")));
  EXPECT_EQ(ws.ReadFile("prog.lst"), ListingRow("00000000  FF 80 ", 1, " DC.B -1,-128\n") +
                                         ListingRow("00000002  FFFE ", 2, " DC.W -2\n") +
                                         ListingRow("00000004  FFFFFFFD ", 3, " DC.L -3\n") + SUMMARY);
}

TEST(ListingWriter, WrappedDataLines) {
  AsmWorkspace ws;
  const std::string bytes = " DC.B 1,2,3,4,5,6,7,8,9,10,11\n";
  const std::string words = " DC.W 1,2,3,4,5,6,7\n";
  const std::string longs = " DC.L 1,2,3,4\n";
  ws.AssembleText(bytes + words + longs);
  EXPECT_EQ(ws.ReadFile("prog.lst"),
            ListingRow("00000000  01 02 03 04 05 06 07 08 09 0A ", 1, bytes) + Continuation("0B ") +
                ListingRow("0000000C  0001 0002 0003 0004 0005 0006 ", 2, words) + Continuation("0007 ") +
                ListingRow("0000001A  00000001 00000002 00000003 ", 3, longs) + Continuation("00000004 ") + SUMMARY);
}

TEST(ListingWriter, MessageStandsBeforeTheLastRowOfAWrappedLine) {
  AsmWorkspace ws;
  const std::string line = " DC.B 1,2,3,4,5,6,7,8,9,10,300\n";
  ws.AssembleText(line);
  // 300 is 0x12C. Its low byte 2C is still written after the error, so the object keeps its
  // layout.
  EXPECT_EQ(ws.ReadFile("prog.lst"), ListingRow("00000000  01 02 03 04 05 06 07 08 09 0A ", 1, line) +
                                         "ERROR: Immediate data exceeds 8 bits\n" + Continuation("2C ") +
                                         "\n1 error detected\nNo warnings generated");
}

TEST(ListingWriter, EquatesAlignmentAndBlocks) {
  AsmWorkspace ws;
  ws.AssembleText("X EQU $1234\n DC.B 1\n DC.W 2\n DCB.W 3,$4E71\nY SET -1\n* remark\n\n");
  // An equate shows its value after "=", and the DCB row shows only its address, though its three
  // words move the location from 4 to 0x0A.
  EXPECT_EQ(ws.ReadFile("prog.lst"),
            ListingRow("00000000  =00001234 ", 1, "X EQU $1234\n") + ListingRow("00000000  01 ", 2, " DC.B 1\n") +
                ListingRow("00000002  0002 ", 3, " DC.W 2\n") + ListingRow("00000004  ", 4, " DCB.W 3,$4E71\n") +
                ListingRow("0000000A  =FFFFFFFF ", 5, "Y SET -1\n") + ListingRow("0000000A  ", 6, "* remark\n") +
                ListingRow("0000000A  ", 7, "\n") + SUMMARY);
  // Aligning DC.W leaves address 1 unwritten and so starts a new record at 2, which DCB.W then
  // continues.
  EXPECT_EQ(ws.ReadFile("prog.h68"), Program(Srec(1, 0, "01") + Srec(1, 2, "00024E714E714E71")));
}

}  // namespace

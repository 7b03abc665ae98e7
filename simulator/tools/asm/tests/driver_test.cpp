#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/test_file_size_limit.h"
#include "platform/filewrite/tests/sparse_file.h"
#include "platform/filewrite/tests/special_files.h"
#include "simulator/tools/asm/assembler.h"
#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

const std::string CLEAN_SUMMARY = "\nNo errors detected\nNo warnings generated";

TEST(AssemblerDriver, EmptySourceWritesHeaderAndEndOnly) {
  AsmWorkspace ws;
  EXPECT_EQ(ws.AssembleText(""), 0);
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS9030000FC\n");
  EXPECT_EQ(ws.ReadFile("prog.lst"), CLEAN_SUMMARY);
  EXPECT_EQ(ws.warnings, 0u);
  EXPECT_EQ(ws.errors, 0u);
  EXPECT_TRUE(AllMessages().empty());
}

TEST(AssemblerDriver, OrgNopEndFiles) {
  AsmWorkspace ws;
  EXPECT_EQ(ws.AssembleText(" ORG $1000\n NOP\n END\n"), 0);
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS10510004E712B\nS9030000FC\n");
  EXPECT_EQ(ws.ReadFile("prog.lst"), ListingRow("00001000  ", 1, " ORG $1000\n") +
                                         ListingRow("00001000  4E71 ", 2, " NOP\n") +
                                         ListingRow("00001002  ", 3, " END\n") + CLEAN_SUMMARY);
}

TEST(AssemblerDriver, NoListingUnlessAsked) {
  AsmWorkspace ws;
  ws.AssembleText(" NOP\n", false);
  EXPECT_FALSE(std::filesystem::exists(ws.Path("prog.lst")));
  EXPECT_TRUE(std::filesystem::exists(ws.Path("prog.h68")));
}

TEST(AssemblerDriver, LinesAfterEndAreNotReadAndMissingEndIsFine) {
  AsmWorkspace ws;
  ws.AssembleText(" NOP\n END\n BOGUS\n");
  EXPECT_EQ(ws.errors, 0u);
  ws.AssembleText(" NOP\n NOP\n");
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS10700004E714E717A\nS9030000FC\n");
}

TEST(AssemblerDriver, MessagesAreListedBeforeTheirLineAndSummarised) {
  AsmWorkspace ws;
  EXPECT_EQ(ws.AssembleText(" BOGUS\n DC.B 300\n"), 519);
  EXPECT_EQ(ws.errors, 2u);
  EXPECT_EQ(ws.ReadFile("prog.lst"), "ERROR: Invalid opcode\n" + ListingRow("00000000  ", 1, " BOGUS\n") +
                                         "ERROR: Immediate data exceeds 8 bits\n" +
                                         ListingRow("00000000  2C ", 2, " DC.B 300\n") +
                                         "\n2 errors detected\nNo warnings generated");
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].line, 1);
  EXPECT_EQ(messages[0].code, 1026);
  EXPECT_STREQ(messages[0].text, "ERROR in line 1: Invalid opcode");
  EXPECT_STREQ(messages[1].text, "ERROR in line 2: Immediate data exceeds 8 bits");
}

TEST(AssemblerDriver, SummaryCountsOneAndMany) {
  AsmWorkspace ws;
  ws.AssembleText(" BOGUS\n DC.L 0+'ABCDE'\n");
  EXPECT_EQ(ws.ReadFile("prog.lst").substr(ws.ReadFile("prog.lst").rfind("\n1 error")),
            "\n1 error detected\n1 warning generated");
  ws.AssembleText(" DC.L 0+'ABCDE'\n DC.L $123456789\n");
  const std::string listing = ws.ReadFile("prog.lst");
  EXPECT_EQ(listing.substr(listing.rfind("\nNo errors")), "\nNo errors detected\n2 warnings generated");
  EXPECT_EQ(ws.warnings, 2u);
}

TEST(AssemblerDriver, InvalidSizeIsPrintedAsWarningButCountedAsError) {
  AsmWorkspace ws;
  ws.AssembleText(" MOVE.X D0,D1\n");
  EXPECT_EQ(ws.errors, 1u);
  EXPECT_EQ(ws.warnings, 0u);
  ASSERT_EQ(AllMessages().size(), 1u);
  EXPECT_STREQ(AllMessages()[0].text, "WARNING in line 1: Invalid size code");
}

TEST(AssemblerDriver, LineKeepsFirstCodeOfItsHighestClass) {
  AsmWorkspace ws;
  ws.AssembleText(" DC.B $123456789,300\n DC.S 70000\n DC.B 300,UNDEF\n");
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].code, 519);  // a warning, then an error
  EXPECT_EQ(messages[1].code, 513);  // two codes of one class: the first stays
  EXPECT_EQ(messages[2].code, 769);  // a higher class replaces
}

TEST(AssemblerDriver, OutputNamesReplaceAsmSuffixInAnyCase) {
  AsmWorkspace ws;
  ws.AssembleText(" NOP\n", true, "prog.ASM");
  EXPECT_TRUE(std::filesystem::exists(ws.Path("prog.lst")));
  EXPECT_TRUE(std::filesystem::exists(ws.Path("prog.h68")));
  ws.AssembleText(" NOP\n", true, "other.aSm");
  EXPECT_TRUE(std::filesystem::exists(ws.Path("other.h68")));
  ws.AssembleText(" NOP\n", true, "prog.asm.txt");
  EXPECT_TRUE(std::filesystem::exists(ws.Path("prog.asm.txt.lst")));
  EXPECT_TRUE(std::filesystem::exists(ws.Path("prog.asm.txt.h68")));
}

TEST(AssemblerDriver, OpenFailuresReturnOneWithZeroCounts) {
  AsmWorkspace ws;
  ws.AssembleText(" BOGUS\n");
  ASSERT_EQ(ws.errors, 1u);

  uint32_t warnings = 7;
  uint32_t errors = 7;
  EXPECT_EQ(Assemble(ws.Path("missing.asm").c_str(), 1, &warnings, &errors), 1);
  EXPECT_EQ(warnings, 0u);
  EXPECT_EQ(errors, 0u);
  EXPECT_TRUE(AllMessages().empty());

  // A folder where the listing or the object file should go cannot be opened.
  ws.WriteFile("a.asm", " BOGUS\n");
  std::filesystem::create_directory(ws.Path("a.lst"));
  errors = 7;
  EXPECT_EQ(Assemble(ws.Path("a.asm").c_str(), 1, &warnings, &errors), 1);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(Assemble(ws.Path("a.asm").c_str(), 0, &warnings, &errors), 1026);

  ws.WriteFile("b.asm", " NOP\n");
  std::filesystem::create_directory(ws.Path("b.h68"));
  errors = 7;
  EXPECT_EQ(Assemble(ws.Path("b.asm").c_str(), 1, nullptr, &errors), 1);
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(Assemble(ws.Path("b.asm").c_str(), 1, nullptr, nullptr), 1);
}

// A source that is a FIFO would block the run; an output that is one, or a
// read-only file, is not replaced; an output that is a link is written
// through; a killed run's leftover goes at the next run.
TEST(AssemblerDriver, SourcesAndOutputsAreOnlyRegularFiles) {
  AsmWorkspace ws;
  special_files::MakeFifo(ws.Path("pipe.asm"));
  std::filesystem::create_symlink("pipe.asm", ws.Path("piped.asm"));
  uint32_t errors = 7;
  EXPECT_EQ(Assemble(ws.Path("pipe.asm").c_str(), 1, nullptr, &errors), 1);
  EXPECT_EQ(Assemble(ws.Path("piped.asm").c_str(), 1, nullptr, &errors), 1);
  EXPECT_EQ(errors, 0u);

  ws.WriteFile("a.asm", " NOP\n");
  std::filesystem::create_symlink("pipe.asm", ws.Path("a.h68"));
  EXPECT_EQ(Assemble(ws.Path("a.asm").c_str(), 1, nullptr, nullptr), 1);
  EXPECT_TRUE(std::filesystem::is_fifo(ws.Path("a.h68")));
  EXPECT_FALSE(std::filesystem::exists(ws.Path("a.lst")));

  ws.WriteFile("b.h68", "kept");
  std::filesystem::permissions(ws.Path("b.h68"), std::filesystem::perms(0444));
  EXPECT_EQ(ws.AssembleText(" NOP\n", true, "b.asm"), 1);
  EXPECT_EQ(ws.ReadFile("b.h68"), "kept");

  std::filesystem::create_directory(ws.Path("out"));
  std::filesystem::create_symlink("out/listing.txt", ws.Path("c.lst"));
  const std::string leftover = special_files::LeaveAbandonedTemporary(ws.Path("c.h68").string());
  EXPECT_EQ(ws.AssembleText(" NOP\n", true, "c.asm"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(ws.Path("c.lst")));
  EXPECT_EQ(ws.ReadFile("out/listing.txt"), ListingRow("00000000  4E71 ", 1, " NOP\n") + CLEAN_SUMMARY);
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

// A source larger than the address space is refused unread, as one error of
// no line, and the files of the last run stay; one at the bound is read (up
// to its END here).
TEST(AssemblerDriver, ASourceLargerThanTheAddressSpaceIsRefusedUnread) {
  AsmWorkspace ws;
  const std::string head = " NOP\n END\n";
  ws.AssembleText(head, true, "big.asm");
  const std::string object = ws.ReadFile("big.h68");
  const std::string listing = ws.ReadFile("big.lst");
  const std::string source = ws.Path("big.asm").string();
  for (const off_t size : {static_cast<off_t>(ASM_SOURCE_MAX_BYTES) + 1, sparse_file::TWO_GIGABYTES}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(sparse_file::Make(source, size, head));
    uint32_t warnings = 7;
    uint32_t errors = 7;
    EXPECT_EQ(Assemble(source.c_str(), 1, &warnings, &errors), ASM_SOURCE_TOO_LARGE);
    EXPECT_EQ(warnings, 0u);
    EXPECT_EQ(errors, 1u);
    const std::vector<AsmMessage> messages = AllMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_STREQ(messages[0].text, "ERROR: Source file exceeds 16 MB, the whole address space");
    EXPECT_EQ(ws.ReadFile("big.h68"), object);
    EXPECT_EQ(ws.ReadFile("big.lst"), listing);
  }
  ASSERT_TRUE(sparse_file::Make(source, static_cast<off_t>(ASM_SOURCE_MAX_BYTES), head));
  uint32_t errors = 7;
  EXPECT_EQ(Assemble(source.c_str(), 0, nullptr, &errors), 0);
  EXPECT_EQ(errors, 0u);
}

TEST(AssemblerDriver, CrlfSourceAssemblesAsLf) {
  AsmWorkspace lf;
  AsmWorkspace crlf;
  lf.AssembleText("START NOP\n BRA START\n DC.B 'A'\n");
  crlf.AssembleText("START NOP\r\n BRA START\r\n DC.B 'A'\r\n");
  EXPECT_EQ(crlf.ReadFile("prog.h68"), lf.ReadFile("prog.h68"));
  EXPECT_EQ(crlf.ReadFile("prog.lst"), lf.ReadFile("prog.lst"));
  EXPECT_EQ(crlf.errors, 0u);
}

TEST(AssemblerDriver, LastLineWithoutNewline) {
  AsmWorkspace ws;
  EXPECT_EQ(ws.AssembleText(" ORG $1000\nL DBRA D0,L"), 0);
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS107100051C8FFFED2\nS9030000FC\n");
  EXPECT_EQ(ws.ReadFile("prog.lst"), ListingRow("00001000  ", 1, " ORG $1000\n") +
                                         ListingRow("00001000  51C8 FFFE ", 2, "L DBRA D0,L") + CLEAN_SUMMARY);
  ws.AssembleText(" DC.B 1,2\nLAST");
  EXPECT_EQ(ws.errors, 0u);
  ws.AssembleText(" DC.B 1,'A");
  EXPECT_EQ(ws.errors, 0u);
  ws.AssembleText(" DC.B 1,");
  EXPECT_EQ(ws.errors, 1u);
}

TEST(AssemblerDriver, GetAsmMessageRefusesIndexOutsideKeptMessages) {
  AsmWorkspace ws;
  ws.AssembleText(" BOGUS\n");
  AsmMessage m{};
  m.code = 42;
  EXPECT_FALSE(GetAsmMessage(-1, &m));
  EXPECT_FALSE(GetAsmMessage(1, &m));
  EXPECT_EQ(m.code, 42);
  EXPECT_TRUE(GetAsmMessage(0, &m));
  EXPECT_EQ(m.code, 1026);
}

TEST(AssemblerDriver, KeepsAtMost256MessagesButCountsAll) {
  AsmWorkspace ws;
  std::string text;
  for (int i = 0; i < 300; ++i) text += " BOGUS\n";
  ws.AssembleText(text);
  EXPECT_EQ(ws.errors, 300u);
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 256u);
  EXPECT_EQ(messages.back().line, 256);
  const std::string listing = ws.ReadFile("prog.lst");
  EXPECT_NE(listing.find("ERROR: Invalid opcode\n" + ListingRow("00000000  ", 300, " BOGUS\n")), std::string::npos);
}

// However long a line is, it is one line: the head is assembled, the tail
// never, and the line carries one error. The limit does not count the line end.
TEST(AssemblerDriver, OverlongLineIsOneLineWithOneError) {
  AsmWorkspace ws;
  const std::string longest = "*" + std::string(254, 'x');
  ws.AssembleText(longest + "\r\n" + longest + " DC.W $4E71" + std::string(1000, ' ') + "\n NOP\n");
  const auto messages = AllMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].line, 2);
  EXPECT_EQ(messages[0].code, 1025);
  EXPECT_EQ(ws.errors, 1u);
  EXPECT_EQ(ws.ReadFile("prog.h68"), "S004000020DB\nS10500004E713B\nS9030000FC\n");
  const std::string listing = ws.ReadFile("prog.lst");
  EXPECT_NE(listing.find(ListingRow("00000000  ", 2, longest + "\n")), std::string::npos);
  EXPECT_NE(listing.find(ListingRow("00000000  4E71 ", 3, " NOP\n")), std::string::npos);
}

// A NUL byte is no source text: as with an over-long line, the line is
// assembled up to it and carries the syntax error once, and the listing shows
// the whole line, the NUL as ^@.
TEST(AssemblerDriver, ANulByteGivesItsLineTheSyntaxError) {
  struct Case {
    std::string line;        // with '#' where the NUL goes
    std::string codeColumn;  // of the line, in the listing
    std::string nopColumn;   // of the NOP on the next line
  };
  const Case cases[] = {
      {" DC.B 1#,2,3", "00000000  01 ", "00000002  4E71 "}, {" DC.B 'A#B',2", "00000000  41 ", "00000002  4E71 "},
      {"# NOP", "00000000  ", "00000000  4E71 "},           {" NOP #", "00000000  4E71 ", "00000002  4E71 "},
      {"* comment#more", "00000000  ", "00000000  4E71 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t nul = c.line.find('#');
    AsmWorkspace ws;
    ws.AssembleText(c.line.substr(0, nul) + "\n NOP\n");
    const std::string headObject = ws.ReadFile("prog.h68");
    std::string withNul = c.line;
    withNul[nul] = '\0';
    EXPECT_EQ(ws.AssembleText(withNul + "\n NOP\n"), 0);
    EXPECT_EQ(ws.errors, 1u);
    const auto messages = AllMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 1);
    EXPECT_EQ(messages[0].code, 1025);
    EXPECT_EQ(ws.ReadFile("prog.h68"), headObject);
    std::string shown = c.line;
    shown.replace(nul, 1, "^@");
    EXPECT_EQ(ws.ReadFile("prog.lst"), "ERROR: Invalid syntax\n" + ListingRow(c.codeColumn, 1, shown + "\n") +
                                           ListingRow(c.nopColumn, 2, " NOP\n") +
                                           "\n1 error detected\nNo warnings generated");
  }
}

// What one run emits is bounded by the address space it can fill: a line
// that would emit past it gets the block length error, DCB emits nothing and
// leaves the location counter, DS (which emits nothing) is not counted, and a
// source that fills the bound exactly is clean up to there.
TEST(AssemblerDriver, ARunEmitsNoMoreThanTheAddressSpaceHolds) {
  AsmWorkspace ws;
  ws.AssembleText(
      " ORG 0\n DCB.L $3FFFFF,0\n DC.B 1,2,3\n ORG 0\n DCB.B $FFFFFF,0\n DCB.B 2,$AA\n DS.B 100\n DC.W 0\n"
      " DC.B 4\n NOP\n DCB.B 0,1\n DC.L 0\n DC.B 'AB'\n",
      false);
  EXPECT_EQ(ws.errors, 6u);
  std::vector<std::pair<int, int>> codes;
  for (const AsmMessage& m : AllMessages()) codes.emplace_back(m.line, m.code);
  EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{5, 775}, {6, 775}, {8, 775}, {10, 775}, {12, 775}, {13, 775}}));
  // One address space in S-records: at most 77 characters for every 32 bytes
  // (records of longs), and a few records cut short by a change of address.
  EXPECT_LE(std::filesystem::file_size(ws.Path("prog.h68")), (0x1000000u / 32 + 8) * 77);
  // DC.B 4 went to $66, after DS.B 100 from the ORG; the record before ends
  // with DC.B 1,2,3, its checksum and its line end.
  const std::string object = ws.ReadFile("prog.h68");
  const std::string tail = "S10400660491\nS9030000FC\n";
  ASSERT_TRUE(object.ends_with(tail));
  EXPECT_EQ(object.substr(object.size() - tail.size() - 9, 6), "010203");
}

// A run whose program file or listing cannot be written whole fails, and the
// files of the last good run stay as they were, with no leftovers beside them.
TEST(AssemblerDriver, FailedWritesFailTheRunAndKeepTheLastGoodFiles) {
  AsmWorkspace ws;
  ASSERT_EQ(ws.AssembleText(" NOP\n"), 0);
  const std::string goodObject = ws.ReadFile("prog.h68");
  const std::string goodListing = ws.ReadFile("prog.lst");
  std::string manyLines;
  for (int i = 0; i < 2000; ++i) manyLines += " NOP\n";
  ws.WriteFile("big.asm", " DCB.B 40000,$AA\n");
  ws.WriteFile("long.asm", manyLines);
  ws.WriteFile("prog.asm", " RTS\n");
  {
    const FileSizeLimit limit(64 * 1024);
    uint32_t errors = 7;
    // The program file passes the limit.
    EXPECT_EQ(Assemble(ws.Path("big.asm").c_str(), 0, nullptr, &errors), 1);
    EXPECT_EQ(errors, 0u);
    EXPECT_FALSE(std::filesystem::exists(ws.Path("big.h68")));
    // The listing passes it while the program file would fit.
    EXPECT_EQ(Assemble(ws.Path("long.asm").c_str(), 1, nullptr, &errors), 1);
    EXPECT_FALSE(std::filesystem::exists(ws.Path("long.h68")));
    EXPECT_FALSE(std::filesystem::exists(ws.Path("long.lst")));
    // Over the files of a good run.
    std::filesystem::copy_file(ws.Path("long.asm"), ws.Path("prog.asm"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Assemble(ws.Path("prog.asm").c_str(), 1, nullptr, nullptr), 1);
  }
  EXPECT_EQ(ws.ReadFile("prog.h68"), goodObject);
  EXPECT_EQ(ws.ReadFile("prog.lst"), goodListing);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ws.Path(""))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.asm", "long.asm", "prog.asm", "prog.h68", "prog.lst"}));
}

}  // namespace

/*
 * Checks the data, origin, symbol and register-list directives by assembling short sources and
 * comparing bytes, addresses and messages. Each test passes its text through AssembleSource, which
 * keeps the parsed program and the messages, and Codes reduces the messages to line and code.
 * Expected lines count from 1 within each source string, so inserting a line shifts every later
 * pair.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

struct Assembled {
  ObjectBytes object;
  std::vector<AsmMessage> messages;
};

// The messages are copied out here because the next run replaces them; several tests assemble more
// than one source.
Assembled AssembleSource(const std::string& text) {
  AsmWorkspace ws;
  ws.AssembleText(text, false);
  return {ParseObject(ws.ReadFile("prog.h68")), AllMessages()};
}

// The codes of the messages, in line order, as {line, code} pairs.
std::vector<std::pair<int, int>> Codes(const Assembled& a) {
  std::vector<std::pair<int, int>> out;
  for (const AsmMessage& m : a.messages) out.emplace_back(m.line, m.code);
  return out;
}

using CodeList = std::vector<std::pair<int, int>>;

TEST(Directives, DcStringsValuesAndRanges) {
  const Assembled a = AssembleSource(
      " DC.B 'AB',-128,255\n DC.W 'ABC'\n DC.L 'A'\n DC.B 'IT''S',''\n DC.B 256\n DC.W -32769,65535\n DC.L "
      "$FFFFFFFF\n");
  // The string 'ABC' fills two words, the last padded with a zero byte. The value -32769 gets a
  // message, yet its low 16 bits, 0x7FFF, are still written.
  EXPECT_EQ(a.object.bytes,
            (std::vector<uint8_t>{0x41, 0x42, 0x80, 0xFF, 0x41, 0x42, 0x43, 0x00, 0x41, 0x00, 0x00, 0x00, 'I',
                                  'T',  '\'', 'S',  0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Codes(a), (CodeList{{5, 519}, {6, 520}}));
}

TEST(Directives, DcSyntax) {
  EXPECT_EQ(Codes(AssembleSource(" DC.W\n DC.W 1 ,2\n DC.W 1;2\n DC.W 'A'X\n DC.W 1,2 rest\n")),
            (CodeList{{1, 1025}, {3, 1025}, {4, 1025}}));
}

TEST(Directives, DataAlignsWordsAndLongsOnly) {
  const Assembled a =
      AssembleSource(" DC.B 1\n DC.W 2\n DC.B 3\nL DC.L L\n DS.B 3\n NOP\n DS.B 1\nW DS.W 1\n DC.W W\n");
  // L moves from 5 to 6, so longs align to two bytes and not to four. W moves from 17 to 18, and
  // both labels take the address after alignment, as the stored values 6 and 18 show.
  EXPECT_EQ(a.object.addresses, (std::vector<uint32_t>{0, 2, 3, 4, 6, 7, 8, 9, 14, 15, 20, 21}));
  EXPECT_EQ(a.object.bytes, (std::vector<uint8_t>{1, 0, 2, 3, 0, 0, 0, 6, 0x4E, 0x71, 0, 18}));
  EXPECT_TRUE(a.messages.empty());
}

TEST(Directives, DcbAndDs) {
  const Assembled a = AssembleSource(" DCB.W 3,$4E71\n DCB.B 2,FWD\n DS.L 2\nFWD DCB.L 0,1\n");
  EXPECT_EQ(a.object.addresses, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // A fill value may refer forward: six bytes, two bytes and eight reserved bytes put FWD at 16,
  // or 0x10.
  EXPECT_EQ(a.object.bytes, (std::vector<uint8_t>{0x4E, 0x71, 0x4E, 0x71, 0x4E, 0x71, 0x10, 0x10}));
  EXPECT_TRUE(a.messages.empty());
}

TEST(Directives, BlockErrors) {
  const Assembled a =
      AssembleSource(" DS.W -1\n DCB.W -1,0\n DS.W FWD\n DCB.W FWD,0\n DCB.W 2\n DS.W 2,3\n DCB.W 1,2,3\nFWD NOP\n");
  EXPECT_EQ(Codes(a), (CodeList{{1, 775}, {2, 775}, {3, 774}, {4, 774}, {5, 1025}, {6, 1025}, {7, 1025}}));
  // Nothing was reserved or written before FWD.
  EXPECT_EQ(a.object.addresses, (std::vector<uint32_t>{0, 1}));
}

TEST(Directives, BlocksNeverOverrunTheAddressSpace) {
  const Assembled a =
      AssembleSource(" DS.L $40000000\n DS.B $1000001\n DCB.L $400001,0\n ORG $FFFFFFF0\n DS.B $20\nX DC.W X\n");
  EXPECT_EQ(Codes(a), (CodeList{{1, 775}, {2, 775}, {3, 775}, {5, 775}}));
  EXPECT_EQ(a.object.addresses, (std::vector<uint32_t>{0xFFFFFFF0, 0xFFFFFFF1}));
  EXPECT_EQ(a.object.bytes, (std::vector<uint8_t>{0xFF, 0xF0}));

  const Assembled full = AssembleSource(" DS.B $1000000\nX DC.L X\n");
  EXPECT_TRUE(full.messages.empty());
  // A block of exactly 16 MiB is still accepted, which fixes the limit as inclusive.
  EXPECT_EQ(full.object.addresses.front(), 0x1000000u);

  // Lines that each fit but together pass the end of the address space: the
  // one that would pass it is refused and writes nothing.
  const Assembled together =
      AssembleSource(" DS.B $800000\n DS.B $7FFFFE\n DCB.B 2,$AA\n DCB.B 1,$BB\n DS.W 1\n DS.B 0\nX DC.L X\n");
  EXPECT_EQ(Codes(together), (CodeList{{4, 775}, {5, 775}}));
  // The first two blocks end at $FFFFFE, so two fill bytes fit exactly and a third does not. A
  // length of 0 at the limit passes, and the refused lines do not move X.
  EXPECT_EQ(together.object.addresses,
            (std::vector<uint32_t>{0xFFFFFE, 0xFFFFFF, 0x1000000, 0x1000001, 0x1000002, 0x1000003}));
  EXPECT_EQ(together.object.bytes, (std::vector<uint8_t>{0xAA, 0xAA, 0x01, 0x00, 0x00, 0x00}));
}

TEST(Directives, OrgAndEnd) {
  const Assembled a =
      AssembleSource(" ORG $1001\nHERE NOP\n ORG FWD\n ORG\n ORG.W $2000\nFWD DC.W HERE\nX END\n DC.W X\n");
  // The odd origin is reported and HERE ends up at $1002. ORG.W is reported too but still moves
  // the location to $2000. The line after END gives no message although X is undefined.
  EXPECT_EQ(Codes(a), (CodeList{{1, 521}, {3, 774}, {4, 1025}, {5, 513}}));
  EXPECT_EQ(a.object.addresses, (std::vector<uint32_t>{0x1002, 0x1003, 0x2000, 0x2001}));
  EXPECT_EQ(a.object.bytes, (std::vector<uint8_t>{0x4E, 0x71, 0x10, 0x02}));

  // A label on ORG takes the new location; a label on END is not defined.
  EXPECT_EQ(Codes(AssembleSource("START ORG $400\n DC.W START\n DC.W X\nX END\n")), (CodeList{{3, 769}}));
}

TEST(Directives, EquAndSet) {
  const Assembled a =
      AssembleSource(" EQU 5\nX EQU LATER\nY EQU 1;2\nZ EQU\nLATER EQU 3\nX2 EQU UNDEF\nS SET 1\nS EQU 2\n");
  // LATER is defined further down and gives 774, while UNDEF is defined nowhere and gives 769.
  EXPECT_EQ(Codes(a), (CodeList{{1, 1028}, {2, 774}, {3, 1025}, {4, 1025}, {6, 769}, {8, 1029}}));
  // Repeating an EQU with the same value is accepted, as for B; only a different value is an
  // error.
  EXPECT_EQ(Codes(AssembleSource("A EQU 1\nA EQU 2\nB EQU 1\nB EQU 1\nC NOP\nC EQU 5\n")),
            (CodeList{{2, 1029}, {6, 1029}}));
}

TEST(Directives, SetRedefinitionKeepsTheValueInForce) {
  const Assembled a =
      AssembleSource("V SET 1\n DC.W V\nV SET V+1\n DC.W V\nV SET $10000\n JMP V\nV SET $100\n JMP V\n");
  EXPECT_TRUE(a.messages.empty());
  // Each line sees the latest SET above it, and this also decides the instruction length: $10000
  // needs the long form 0x4EF9, $100 fits the short form 0x4EF8.
  EXPECT_EQ(a.object.bytes,
            (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x02, 0x4E, 0xF9, 0x00, 0x01, 0x00, 0x00, 0x4E, 0xF8, 0x01, 0x00}));
  // A name defined otherwise cannot become a SET symbol.
  EXPECT_EQ(Codes(AssembleSource("L NOP\nL SET 7\n")), (CodeList{{2, 1029}}));
}

TEST(Directives, RegAndMovem) {
  const Assembled a = AssembleSource(
      "SAVED REG D0-D3/A5\n"
      " MOVEM.L SAVED,-(SP)\n"
      " MOVEM.L (SP)+,SAVED\n"
      " MOVEM SAVED,(A0)\n"
      " MOVEM.W 4(A1),A3-A1/D7\n"
      " MOVEM.L D0,-(A0)\n");
  EXPECT_TRUE(a.messages.empty());
  // Normally D0 is bit 0 and A7 bit 15, so D0-D3/A5 is 0x200F; for predecrement the order is
  // reversed and gives 0xF004. The mask comes before the displacement, as 0x0E80 then 0x0004
  // shows. Without a suffix the size is word.
  EXPECT_EQ(a.object.bytes, (std::vector<uint8_t>{0x48, 0xE7, 0xF0, 0x04, 0x4C, 0xDF, 0x20, 0x0F, 0x48, 0x90, 0x20,
                                                  0x0F, 0x4C, 0xA9, 0x0E, 0x80, 0x00, 0x04, 0x48, 0xE0, 0x80, 0x00}));
}

TEST(Directives, RegAndMovemErrors) {
  const Assembled a = AssembleSource(
      " MOVEM.L LATER,-(A7)\n"    // 1: a list defined further down
      " MOVEM.L (A7)+,LATER\n"    // 2
      " MOVEM.L (A7)+,PLAIN\n"    // 3: defined further down
      " MOVEM.L (A7)+,NOWHERE\n"  // 4
      " MOVEM.L D0\n"             // 5: one operand
      " MOVEM.B D0,(A0)\n"        // 6
      " MOVEM.L D0,D1\n"          // 7
      " MOVEM.L D0-D1,(A0)+\n"    // 8
      " MOVEM.L -(A0),D0-D1\n"    // 9
      " REG D0\n"                 // 10
      "EMPTY REG\n"               // 11
      "LATER REG D0/D1\n"         // 12
      "PLAIN EQU 4\n"             // 13
      "BAD REG PLAIN\n"           // 14
      " DC.W LATER\n"             // 15
      " MOVEM.L (A7)+,PLAIN\n");  // 16: not a register list
  EXPECT_EQ(Codes(a), (CodeList{{1, 1025},
                                {2, 773},
                                {3, 773},
                                {4, 769},
                                {5, 1025},
                                {6, 513},
                                {7, 1027},
                                {8, 1027},
                                {9, 1027},
                                {10, 1028},
                                {11, 1025},
                                {14, 522},
                                {15, 523},
                                {16, 522}}));
}

}  // namespace

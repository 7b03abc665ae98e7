/*
 * Tests the disassembler by poking instruction words into simulated RAM, decoding them and
 * comparing the whole line and the returned address. One large table covers operand forms and
 * instruction lengths, with the expected text laid out by a helper that repeats the column rules
 * independently of the header's constants. Separate tests cover literal full lines, operands that
 * come out empty, reads through a breakpoint and above RAM, and the limits of the caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/tools/disasm/disassembler.h"
#include "simulator/tools/tests/tools_fixture.h"

namespace {

using Disassembler = ToolsFixture;

// The branch targets expected in the table are absolute, such as ;$00001080 for an offset of $80,
// so they have to change along with this address.
constexpr uint32_t AT = 0x1000;

struct Disassembly {
  std::string text;
  uint32_t next;
};

// Decodes into a buffer larger than any line expected here, so nothing is cut, and checks on each
// call that the reported length is the distance to the NUL.
Disassembly Disassemble(uint32_t address) {
  char line[256];
  uint32_t length = sizeof line;
  const uint32_t next = DisassembleInstruction(address, line, &length);
  EXPECT_EQ(length, std::strlen(line));
  return {line, next};
}

// The expected line: mnemonic at column 12, operands at 25, target at 46.
std::string Line(uint32_t address, const std::string& mnemonic, const std::string& operands = "",
                 const std::string& target = "") {
  // Eight digits, the colon and the NUL need ten characters, so 16 leave room to spare.
  char head[16];
  std::snprintf(head, sizeof head, "%08X:", address);
  std::string text = head;
  text.resize(12, ' ');
  text += mnemonic;
  if (!operands.empty()) {
    text.resize(25, ' ');
    text += operands;
  }
  if (!target.empty()) {
    text.resize(46, ' ');
    text += target;
  }
  return text;
}

// Compares with lines typed out in full, so a mistake shared by Line and the disassembler would
// still show up here.
TEST_F(Disassembler, WholeLinesKeepTheirColumns) {
  PokeWords(0x1000, {0x4E71, 0x3081});
  PokeWords(0x2000, {0xFFFF});
  EXPECT_EQ(Disassemble(0x1000).text, "00001000:   NOP");
  EXPECT_EQ(Disassemble(0x1002).text, "00001002:   MOVE.W       D1,(A0)");
  const Disassembly data = Disassemble(0x2000);
  EXPECT_EQ(data.text, "00002000:   DC.W         $FFFF");
  // The operands start at column 25 and $FFFF is five characters long, with no blanks behind it.
  EXPECT_EQ(data.text.size(), 30u);
  EXPECT_EQ(data.next, 0x2002u);
}

TEST_F(Disassembler, OperandsAndInstructionLengths) {
  // The words start with the instruction and go on with its extension words. The target is left
  // out for anything that is not a branch.
  struct Case {
    std::vector<uint16_t> words;
    const char* mnemonic;
    const char* operands;
    const char* target = "";
  };
  // Many entries come in pairs that differ in one deciding bit, such as 0x9150 and 0x9050 for the
  // operand order of SUB, or 0x607E and 0x6780 for the sign of a short branch. An empty MOVEM mask
  // leaves nothing behind the comma.
  const Case cases[] = {
      {{0x1029, 0xFFFC}, "MOVE.B", "-$0004(A1),D0"},
      {{0x3030, 0x9010}, "MOVE.W", "$10(A0,A1.W),D0"},
      {{0x3030, 0x18F0}, "MOVE.W", "-$10(A0,D1.L),D0"},
      {{0x3038, 0x8000}, "MOVE.W", "$8000,D0"},
      {{0x2039, 0x0001, 0x2345}, "MOVE.L", "$00012345,D0"},
      {{0x103C, 0x12AB}, "MOVE.B", "#$AB,D0"},
      {{0x303B, 0x2002}, "MOVE.W", "$02(PC,D2.W),D0"},
      {{0x41FA, 0x000E}, "LEA", "$0010(PC),A0"},
      {{0x41FA, 0xFFF0}, "LEA", "-$000E(PC),A0"},
      {{0x23C8, 0x0000, 0x3000}, "MOVE.L", "A0,$00003000"},
      {{0x2440}, "MOVEA.L", "D0,A2"},
      {{0x9150}, "SUB.W", "D0,(A0)"},
      {{0x9050}, "SUB.W", "(A0),D0"},
      {{0x9141}, "SUBX.W", "D1,D0"},
      {{0xD348}, "ADDX.W", "-(A0),-(A1)"},
      {{0x90FC, 0x1234}, "SUBA.W", "#$1234,A0"},
      {{0x91FC, 0x0001, 0x2345}, "SUBA.L", "#$00012345,A0"},
      {{0xB0FC, 0xFFFF}, "CMPA.W", "#$FFFF,A0"},
      {{0xB1FC, 0x0000, 0x0001}, "CMPA.L", "#$00000001,A0"},
      {{0xD1C1}, "ADDA.L", "D1,A0"},
      {{0xB388}, "CMPM.L", "(A0)+,(A1)+"},
      {{0xB340}, "EOR.W", "D1,D0"},
      {{0x0C40, 0x0001}, "CMPI.W", "#$0001,D0"},
      {{0x0680, 0x0001, 0x0002}, "ADDI.L", "#$00010002,D0"},
      {{0x003C, 0x0010}, "ORI.B", "#$10,CCR"},
      {{0x027C, 0x2700}, "ANDI.W", "#$2700,SR"},
      {{0x0A10, 0x00FF}, "EORI.B", "#$FF,(A0)"},
      {{0x0810, 0x0007}, "BTST", "#$07,(A0)"},
      {{0x03C1}, "BSET", "D1,D1"},
      {{0x0189, 0x0004}, "MOVEP.W", "D0,$0004(A1)"},
      {{0x0149, 0xFFFE}, "MOVEP.L", "-$0002(A1),D0"},
      {{0x48E7, 0xFFFE}, "MOVEM.L", "D0-D7/A0-A6,-(A7)"},
      {{0x4CDF, 0x0103}, "MOVEM.L", "(A7)+,D0-D1/A0"},
      {{0x4890, 0x00A5}, "MOVEM.W", "D0/D2/D5/D7,(A0)"},
      {{0x4CB8, 0x0000, 0x2000}, "MOVEM.W", "$2000,"},
      {{0x4840}, "SWAP", "D0"},
      {{0x4850}, "PEA", "(A0)"},
      {{0x4881}, "EXT.W", "D1"},
      {{0x4E4A}, "TRAP", "#$A"},
      {{0x4E40}, "TRAP", "#$0"},
      {{0x4E56, 0xFFF8}, "LINK", "A6,#$FFF8"},
      {{0x4E5E}, "UNLK", "A6"},
      {{0x4E72, 0x2700}, "STOP", "#$2700"},
      {{0x4E60}, "MOVE", "A0,USP"},
      {{0x4E69}, "MOVE", "USP,A1"},
      {{0x40C0}, "MOVE", "SR,D0"},
      {{0x46C0}, "MOVE", "D0,SR"},
      {{0x42C0}, "MOVE", "CCR,D0"},
      {{0x44C0}, "MOVE", "D0,CCR"},
      {{0x4190}, "CHK.W", "(A0),D0"},
      {{0x5048}, "ADDQ.W", "#$8,A0"},
      {{0x5380}, "SUBQ.L", "#$1,D0"},
      {{0x57D0}, "SEQ", "(A0)"},
      {{0x76FF}, "MOVEQ", "#$FF,D3"},
      {{0xC38A}, "EXG", "D1,A2"},
      {{0xC149}, "EXG", "A0,A1"},
      {{0xC509}, "ABCD", "-(A1),-(A2)"},
      {{0x8300}, "SBCD", "D0,D1"},
      {{0x82C0}, "DIVU.W", "D0,D1"},
      {{0xC3FC, 0x0010}, "MULS.W", "#$0010,D1"},
      {{0xE340}, "ASL.W", "#$1,D0"},
      {{0xE140}, "ASL.W", "#$8,D0"},
      {{0xE360}, "ASL.W", "D1,D0"},
      {{0xE0B8}, "ROR.L", "D0,D0"},
      {{0xE1D0}, "ASL.W", "(A0)"},
      {{0xE4D0}, "ROXR.W", "(A0)"},
      {{0x4AFC}, "ILLEGAL", ""},
      {{0x607E}, "BRA.S", "*+$80", ";$00001080"},
      {{0x60FE}, "BRA.S", "*+$00", ";$00001000"},
      {{0x6780}, "BEQ.S", "*-$7E", ";$00000F82"},
      {{0x6000, 0xFFFC}, "BRA", "*-$0004", ";$00000FFE"},
      {{0x6100, 0x0010}, "BSR", "*+$0010", ";$00001012"},
      {{0x51C8, 0xFFFE}, "DBF", "D0,*-$0002", ";$00001000"},
      {{0x5FC9, 0x0100}, "DBLE", "D1,*+$0100", ";$00001102"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mnemonic + std::string(" ") + c.operands);
    uint32_t a = AT;
    // Words from a longer earlier case may remain behind the current one; the check of next below
    // would fail if they were counted in.
    for (uint16_t w : c.words) MemPokeWord(a, w), a += 2;
    const Disassembly d = Disassemble(AT);
    EXPECT_EQ(d.text, Line(AT, c.mnemonic, c.operands, c.target));
    // Every word given must be used up and no more: three words at 0x1000 have to end at 0x1006.
    EXPECT_EQ(d.next, AT + 2 * c.words.size());
  }
}

// An entry with operands whose text comes out empty (an addressing mode the
// instruction does not have) still runs to the operand column.
TEST_F(Disassembler, EmptyOperandTextStillReachesTheOperandColumn) {
  // The low six bits of 0x403D are mode 7 with register 5, which is no addressing mode, so the
  // operand text stays empty.
  PokeWords(AT, {0x403D});
  const Disassembly d = Disassemble(AT);
  // NEGX.B ends at column 12 + 6 = 18, and seven blanks fill the line up to 25.
  EXPECT_EQ(d.text, Line(AT, "NEGX.B") + std::string(25 - 18, ' '));
  EXPECT_EQ(d.text.size(), 25u);
}

TEST_F(Disassembler, ReadsThroughBreakpointsAndBeyondRam) {
  PokeWords(AT, {0x4E71});
  // With the breakpoint set, the line must still show the NOP that was poked there.
  ASSERT_EQ(BpAdd(AT, 0, 0, 0, 0, 0, 0), BP_OK);
  EXPECT_EQ(Disassemble(AT).text, Line(AT, "NOP"));

  // This address lies above the simulated RAM and reads as zero. Two zero words decode as ORI.B
  // #$00,D0, so the result is four bytes further on.
  const Disassembly beyond = Disassemble(0x80000);
  EXPECT_EQ(beyond.text, Line(0x80000, "ORI.B", "#$00,D0"));
  EXPECT_EQ(beyond.next, 0x80004u);
}

// The buffer is filled with '#' beforehand, so any character written outside the named length can
// be seen.
TEST_F(Disassembler, NeverWritesPastTheCallersBuffer) {
  PokeWords(AT, {0x6000, 0xFFFC});
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  // The full line would run past column 46. With 20 characters allowed, 19 are shown, and the
  // returned address still counts the displacement word.
  uint32_t length = 20;
  EXPECT_EQ(DisassembleInstruction(AT, buffer, &length), AT + 4);
  EXPECT_EQ(length, 19u);
  EXPECT_EQ(std::string(buffer), Line(AT, "BRA", "*-$0004").substr(0, 19));
  for (size_t i = 20; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;

  // The blanks fill the whole buffer the caller names, beyond the text.
  std::memset(buffer, '#', sizeof buffer);
  // The text is 12 + 3 = 15 characters long with its NUL at index 15, so indexes 16 to 23 must be
  // blank and index 24 must keep its '#'.
  length = 24;
  PokeWords(AT, {0x4E71});
  DisassembleInstruction(AT, buffer, &length);
  EXPECT_EQ(length, 15u);
  for (size_t i = 16; i < 24; ++i) EXPECT_EQ(buffer[i], ' ') << i;
  EXPECT_EQ(buffer[24], '#');

  // With a length of 0 there is no room even for the NUL. The length stays 0, and the instruction
  // is still decoded for its size.
  length = 0;
  EXPECT_EQ(DisassembleInstruction(AT, buffer, &length), AT + 2);
  EXPECT_EQ(length, 0u);
}

}  // namespace

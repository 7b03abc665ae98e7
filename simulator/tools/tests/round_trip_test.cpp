// A program of every instruction family goes through the assembler, the
// loader and the disassembler; each line must come back as written, at the
// address where the assembler put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "simulator/tools/asm/assembler.h"
#include "simulator/tools/disasm/disassembler.h"
#include "simulator/tools/loader/srecord_loader.h"
#include "simulator/tools/tests/tools_fixture.h"

namespace {

using RoundTrip = ToolsFixture;

// Four digits is the least width, not a limit, so the value must stay within FFFF to match the
// four-digit fields.
std::string Hex4(uint32_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v);
  return text;
}

std::string Hex8(uint32_t v) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// One source line and what the disassembler must print for it. The bytes field is the encoded
// length, which fixes where the next instruction starts.
struct Instruction {
  const char* source;
  const char* mnemonic;
  const char* operands;
  uint32_t bytes;
};

// The expected text is the disassembler's spelling, which can differ from the source: numbers turn
// to hex, MOVEQ #-2 shows its byte as #$FE, and MULU gains the size .W. The START label on the
// first entry is the target of the BSR added by the test. Branches are not in the table because
// their text depends on where they land.
const Instruction PROGRAM[] = {
    {"START MOVE.L #$12345678,D0", "MOVE.L", "#$12345678,D0", 6},
    {" MOVE.W (A0)+,-(A1)", "MOVE.W", "(A0)+,-(A1)", 2},
    {" MOVE.B 4(A2),D3", "MOVE.B", "$0004(A2),D3", 4},
    {" MOVEA.L D0,A3", "MOVEA.L", "D0,A3", 2},
    {" LEA 8(A0,D1.L),A4", "LEA", "$08(A0,D1.L),A4", 4},
    {" PEA (A5)", "PEA", "(A5)", 2},
    {" MOVEQ #-2,D6", "MOVEQ", "#$FE,D6", 2},
    {" ADD.W D1,D2", "ADD.W", "D1,D2", 2},
    {" ADDA.L A1,A2", "ADDA.L", "A1,A2", 2},
    {" ADDI.W #$100,(A0)", "ADDI.W", "#$0100,(A0)", 4},
    {" ADDQ.L #3,D7", "ADDQ.L", "#$3,D7", 2},
    {" ADDX.B -(A0),-(A1)", "ADDX.B", "-(A0),-(A1)", 2},
    {" SUB.L D3,(A6)", "SUB.L", "D3,(A6)", 2},
    {" SUBQ.W #8,A0", "SUBQ.W", "#$8,A0", 2},
    {" CMP.W D0,D1", "CMP.W", "D0,D1", 2},
    {" CMPA.W #$10,A0", "CMPA.W", "#$0010,A0", 4},
    {" CMPI.B #$7F,D0", "CMPI.B", "#$7F,D0", 4},
    {" CMPM.L (A0)+,(A1)+", "CMPM.L", "(A0)+,(A1)+", 2},
    {" NEG.L D0", "NEG.L", "D0", 2},
    {" NEGX.W (A1)", "NEGX.W", "(A1)", 2},
    {" CLR.B $2000", "CLR.B", "$2000", 4},
    {" EXT.L D5", "EXT.L", "D5", 2},
    {" MULU D1,D2", "MULU.W", "D1,D2", 2},
    {" DIVS #3,D4", "DIVS.W", "#$0003,D4", 4},
    {" ABCD D0,D1", "ABCD", "D0,D1", 2},
    {" SBCD -(A2),-(A3)", "SBCD", "-(A2),-(A3)", 2},
    {" NBCD D3", "NBCD", "D3", 2},
    {" AND.L (A0),D1", "AND.L", "(A0),D1", 2},
    {" OR.W D1,(A0)", "OR.W", "D1,(A0)", 2},
    {" EOR.B D2,D3", "EOR.B", "D2,D3", 2},
    {" ANDI #$FE,CCR", "ANDI.B", "#$FE,CCR", 4},
    {" ORI.W #$0700,SR", "ORI.W", "#$0700,SR", 4},
    {" EORI.L #1,D0", "EORI.L", "#$00000001,D0", 6},
    {" NOT.W D4", "NOT.W", "D4", 2},
    {" TST.L (A0)", "TST.L", "(A0)", 2},
    {" TAS D1", "TAS", "D1", 2},
    {" SWAP D2", "SWAP", "D2", 2},
    {" BTST #3,D0", "BTST", "#$03,D0", 4},
    {" BCHG D1,(A0)", "BCHG", "D1,(A0)", 2},
    {" BCLR #7,$1234", "BCLR", "#$07,$1234", 6},
    {" BSET D2,D3", "BSET", "D2,D3", 2},
    {" ASL.W #2,D0", "ASL.W", "#$2,D0", 2},
    {" LSR.L D1,D2", "LSR.L", "D1,D2", 2},
    {" ROL.B #8,D3", "ROL.B", "#$8,D3", 2},
    {" ROXR.W (A0)", "ROXR.W", "(A0)", 2},
    {" MOVEM.L D0-D3/A0,-(A7)", "MOVEM.L", "D0-D3/A0,-(A7)", 4},
    {" MOVEM.W (A7)+,D0/D2-D4", "MOVEM.W", "(A7)+,D0/D2-D4", 4},
    {" MOVEP.W D0,2(A1)", "MOVEP.W", "D0,$0002(A1)", 4},
    {" EXG D0,A1", "EXG", "D0,A1", 2},
    {" LINK A6,#-8", "LINK", "A6,#$FFF8", 4},
    {" UNLK A6", "UNLK", "A6", 2},
    {" MOVE SR,D0", "MOVE", "SR,D0", 2},
    {" MOVE D0,CCR", "MOVE", "D0,CCR", 2},
    {" MOVE A0,USP", "MOVE", "A0,USP", 2},
    {" CHK (A0),D1", "CHK.W", "(A0),D1", 2},
    {" TRAP #15", "TRAP", "#$F", 2},
    {" JSR (A0)", "JSR", "(A0)", 2},
    {" JMP 4(A1)", "JMP", "$0004(A1)", 4},
    {" SNE D0", "SNE", "D0", 2},
    {" NOP", "NOP", "", 2},
    {" TRAPV", "TRAPV", "", 2},
    {" RTS", "RTS", "", 2},
    {" RTE", "RTE", "", 2},
    {" RTR", "RTR", "", 2},
    {" RESET", "RESET", "", 2},
    {" STOP #$2700", "STOP", "#$2700", 4},
};

// The ORG puts the first table entry at 0x1000. The program is only decoded, not run, so RTS or
// STOP in its middle does no harm.
TEST_F(RoundTrip, EveryFamilyComesBackAsWritten) {
  std::string source = " ORG $1000\n";
  for (const Instruction& i : PROGRAM) source += std::string(i.source) + "\n";
  source +=
      "LOOP DBRA D0,LOOP\n"
      " BRA.S LOOP\n"
      " BSR START\n"
      " END\n";
  const std::string asmPath = WriteFile("prog.asm", source);
  // Starting at 99 makes the checks for zero fail if the assembler leaves the counts unset.
  uint32_t warnings = 99, errors = 99;
  Assemble(asmPath.c_str(), 0, &warnings, &errors);
  ASSERT_EQ(errors, 0u);
  ASSERT_EQ(warnings, 0u);
  // The assembler writes its program beside the source, under the same name with .h68. A failed
  // load ends the test here, before the lines are compared with memory that does not hold the
  // program.
  ASSERT_EQ(LoadSrecordFile(Path("prog.h68").c_str()), LOAD_OK);

  uint32_t address = 0x1000;
  char line[256];
  // Decodes the instruction at the shared address, checks it and moves the address on, so calls
  // must follow program order. The address moves by what the disassembler returned, so one wrong
  // length also upsets the lines after it.
  auto next = [&](const std::string& mnemonic, const std::string& operands, const std::string& target, uint32_t bytes) {
    SCOPED_TRACE(mnemonic + " " + operands);
    uint32_t length = sizeof line;
    const uint32_t after = DisassembleInstruction(address, line, &length);
    std::string text(line);
    // Cuts the columns from one position up to another and drops trailing blanks. A line too short
    // for the field gives an empty string, and so does a field of blanks only: the search finds
    // nothing, and its npos plus 1 wraps to 0.
    auto field = [&](size_t from, size_t to) {
      std::string f = text.size() > from ? text.substr(from, to - from) : "";
      return f.substr(0, f.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(field(12, 25), mnemonic);
    // With no branch target expected, the operands are read to the end of the line instead of
    // stopping at column 46.
    EXPECT_EQ(field(25, target.empty() ? text.size() : 46), operands);
    EXPECT_EQ(field(46, text.size()), target);
    EXPECT_EQ(after, address + bytes);
    address = after;
  };
  for (const Instruction& i : PROGRAM) next(i.mnemonic, i.operands, "", i.bytes);
  // The table's instructions take 176 bytes, or B0, so the loop label stands at 0x10B0.
  const uint32_t loop = address;
  // DBRA comes back under its other name, DBF. The distance counts from two bytes past the
  // opcode's address, so a jump to itself is -2.
  next("DBF", "D0,*-$0002", ";$" + Hex8(loop), 4);
  next("BRA.S", "*-$04", ";$" + Hex8(loop), 2);
  // The argument is worked out before the call moves the address on, so it uses the BSR's own
  // place: 0x10B6 + 2 - 0x1000 gives *-$00B8.
  next("BSR", "*-$" + Hex4(address + 2 - 0x1000), ";$00001000", 4);
}

}  // namespace

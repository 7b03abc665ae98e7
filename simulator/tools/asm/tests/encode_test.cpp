/*
 * Checks the machine words and the message code that the assembler gives for single source lines.
 * Most tests hold tables of a line, its expected words and its expected code, and pass them to one
 * checker, which assembles each row at $1000 between optional lines before and after it. Those
 * surrounding lines place labels at chosen distances, or define them late so that the first pass
 * does not know them. Rows that expect an error usually expect words as well, so the tables also
 * fix what is emitted for a bad value. The last test assembles a whole source and reads addresses
 * and bytes back from the object file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/tools/asm/tests/asm_test_util.h"

namespace {

// One table row. Words and code are independent expectations: an out-of-range value reports a code
// and still emits words, while a line with wrong operands may report a code and emit nothing.
struct EncodeCase {
  // Starts with a space because text in the first column is read as a label, as in "BACK NOP".
  const char* line;
  // The opcode word first, then the extension words in the order they are emitted; empty when the
  // line must emit nothing.
  std::vector<uint16_t> words;
  // The single message code expected for the line, or 0 when nothing may be reported.
  int code;
};

// The prelude goes before the tested line and the postlude after it. A label defined in the
// prelude is known when the line is first read; one in the postlude is not, which changes the form
// chosen for branches and immediates. Expected displacements count on the line standing at $1000,
// so a prelude must not shift it.
void CheckCases(const std::vector<EncodeCase>& cases, const std::string& prelude = "",
                const std::string& postlude = "") {
  // Each row gets its own assembly with the same surrounding lines, so a row cannot rely on a
  // label or address set by another row.
  for (const EncodeCase& c : cases) {
    const LineResult r = AssembleOneLine(c.line, 0x1000, prelude, postlude);
    // The whole vector is compared, so a missing or surplus extension word fails as well as a
    // wrong one. The checks are EXPECT and print the source line, so one bad row is named and the
    // rest still run.
    EXPECT_EQ(r.words, c.words) << c.line;
    // Checked apart from the words because a row can emit the right words and still report a wrong
    // code, or report one where none is due.
    EXPECT_EQ(r.code, c.code) << c.line;
  }
}

// Every mnemonic family with the addressing modes it accepts, assembled at $1000.
const std::vector<EncodeCase> FAMILY_CASES = {
    {" ABCD D1,D2", {0xC501}, 0},
    {" ABCD -(A1),-(A2)", {0xC509}, 0},
    {" ADD.B #1,D0", {0x5200}, 0},
    {" ADD.W #100,D1", {0x0641, 0x0064}, 0},
    {" ADD.L #$12345678,(A0)", {0x0690, 0x1234, 0x5678}, 0},
    {" ADD.W #2,A0", {0x5448}, 0},
    {" ADD.B (A1)+,D3", {0xD619}, 0},
    {" ADD.W 4(A2),D3", {0xD66A, 0x0004}, 0},
    {" ADD.L D3,-(A4)", {0xD7A4}, 0},
    {" ADD.W A1,D2", {0xD449}, 0},
    {" ADD.L D1,A2", {0xD5C1}, 0},
    {" ADD.W #$1234,A3", {0xD6FC, 0x1234}, 0},
    {" ADDA.L (A0),A1", {0xD3D0}, 0},
    {" ADDA.W #$100,A1", {0xD2FC, 0x0100}, 0},
    {" ADDI.W #3,D1", {0x5641}, 0},
    {" ADDI.L #1000,$1234", {0x06B8, 0x0000, 0x03E8, 0x1234}, 0},
    {" ADDQ.L #8,D0", {0x5080}, 0},
    {" ADDQ.W #1,A7", {0x524F}, 0},
    {" ADDX.B D1,D2", {0xD501}, 0},
    {" ADDX.L -(A0),-(A1)", {0xD388}, 0},
    {" AND.B (A0),D1", {0xC210}, 0},
    {" AND.W D1,(A0)", {0xC350}, 0},
    {" AND.L #$F0F0,D2", {0xC4BC, 0x0000, 0xF0F0}, 0},
    {" AND.B #$1F,CCR", {0x023C, 0x001F}, 0},
    {" AND.W #$F8FF,SR", {0x027C, 0xF8FF}, 0},
    {" ANDI.B #1,(A0)+", {0x0218, 0x0001}, 0},
    {" ANDI #$1F,CCR", {0x023C, 0x001F}, 0},
    {" ANDI #$2000,SR", {0x027C, 0x2000}, 0},
    {" ASL (A0)", {0xE1D0}, 0},
    {" ASL.W 6(A1)", {0xE1E9, 0x0006}, 0},
    {" ASL.B D1,D2", {0xE322}, 0},
    {" ASL.L #8,D3", {0xE183}, 0},
    {" ASR.W #1,D4", {0xE244}, 0},
    {" ASR.L D0,D7", {0xE0A7}, 0},
    {" LSL.B #3,D0", {0xE708}, 0},
    {" LSR.W D2,D3", {0xE46B}, 0},
    {" LSR (A5)+", {0xE2DD}, 0},
    {" ROL.L #1,D1", {0xE399}, 0},
    {" ROR.B D1,D1", {0xE239}, 0},
    {" ROXL.W #2,D6", {0xE556}, 0},
    {" ROXR.L D3,D4", {0xE6B4}, 0},
    {" ROXR -(A1)", {0xE4E1}, 0},
    {" BCHG D1,(A0)", {0x0350}, 0},
    {" BCHG D1,D2", {0x0342}, 0},
    {" BCHG #3,$1234", {0x0878, 0x0003, 0x1234}, 0},
    {" BCHG #31,D0", {0x0840, 0x001F}, 0},
    {" BCLR D2,-(A1)", {0x05A1}, 0},
    {" BCLR #0,D5", {0x0885, 0x0000}, 0},
    {" BSET D0,4(A0)", {0x01E8, 0x0004}, 0},
    {" BSET #7,(A0)", {0x08D0, 0x0007}, 0},
    {" BTST D1,(A0)", {0x0310}, 0},
    {" BTST D1,D0", {0x0300}, 0},
    {" BTST #3,(A0)", {0x0810, 0x0003}, 0},
    {" BTST #3,D0", {0x0800, 0x0003}, 0},
    {" BTST D1,#$12", {0x033C, 0x0012}, 0},
    {" CHK (A1),D2", {0x4591}, 0},
    {" CHK #100,D0", {0x41BC, 0x0064}, 0},
    {" CLR.B D0", {0x4200}, 0},
    {" CLR.W (A0)", {0x4250}, 0},
    {" CLR.L $12345678", {0x42B9, 0x1234, 0x5678}, 0},
    {" CMP.B D0,D1", {0xB200}, 0},
    {" CMP.W (A0)+,D2", {0xB458}, 0},
    {" CMP.L A0,D3", {0xB688}, 0},
    {" CMP.W A1,A2", {0xB4C9}, 0},
    {" CMP.L #5,(A0)", {0x0C90, 0x0000, 0x0005}, 0},
    {" CMPA.L D0,A1", {0xB3C0}, 0},
    {" CMPI.B #$41,D0", {0x0C00, 0x0041}, 0},
    {" CMPM.B (A0)+,(A1)+", {0xB308}, 0},
    {" CMPM.L (A2)+,(A3)+", {0xB78A}, 0},
    {" DIVS (A0),D1", {0x83D0}, 0},
    {" DIVU #10,D2", {0x84FC, 0x000A}, 0},
    {" EOR.B D1,D2", {0xB302}, 0},
    {" EOR.W D1,(A0)", {0xB350}, 0},
    {" EOR.L #$FFFF,D0", {0x0A80, 0x0000, 0xFFFF}, 0},
    {" EOR #1,CCR", {0x0A3C, 0x0001}, 0},
    {" EOR #$700,SR", {0x0A7C, 0x0700}, 0},
    {" EORI.W #$FF,(A1)", {0x0A51, 0x00FF}, 0},
    {" EORI.B #1,CCR", {0x0A3C, 0x0001}, 0},
    {" EXG D1,D2", {0xC342}, 0},
    {" EXG A1,A2", {0xC34A}, 0},
    {" EXG D1,A2", {0xC38A}, 0},
    {" EXG A2,D1", {0xC38A}, 0},
    {" EXT.W D0", {0x4880}, 0},
    {" EXT.L D7", {0x48C7}, 0},
    {" ILLEGAL", {0x4AFC}, 0},
    {" JMP (A0)", {0x4ED0}, 0},
    {" JMP 4(A1)", {0x4EE9, 0x0004}, 0},
    {" JMP 2(A2,D3.W)", {0x4EF2, 0x3002}, 0},
    {" JSR $1234", {0x4EB8, 0x1234}, 0},
    {" JSR $12345678", {0x4EB9, 0x1234, 0x5678}, 0},
    {" LEA (A0),A1", {0x43D0}, 0},
    {" LEA 10(A2),A3", {0x47EA, 0x000A}, 0},
    {" LEA $1234,A4", {0x49F8, 0x1234}, 0},
    {" LINK A6,#-8", {0x4E56, 0xFFF8}, 0},
    {" MOVE.B D0,D1", {0x1200}, 0},
    {" MOVE.W (A0)+,-(A1)", {0x3318}, 0},
    {" MOVE.L 4(A0),8(A1)", {0x2368, 0x0004, 0x0008}, 0},
    {" MOVE.L #200,D0", {0x203C, 0x0000, 0x00C8}, 0},
    {" MOVE.W #5,D0", {0x303C, 0x0005}, 0},
    {" MOVE.L D0,$12345678", {0x23C0, 0x1234, 0x5678}, 0},
    {" MOVE.W $1234,$5678", {0x31F8, 0x1234, 0x5678}, 0},
    {" MOVE.B #$12,(A0)", {0x10BC, 0x0012}, 0},
    {" MOVE.L A0,D1", {0x2208}, 0},
    {" MOVE.W D0,A1", {0x3240}, 0},
    {" MOVE D0,CCR", {0x44C0}, 0},
    {" MOVE #$2700,SR", {0x46FC, 0x2700}, 0},
    {" MOVE CCR,D0", {0x42C0}, 0},
    {" MOVE SR,(A0)", {0x40D0}, 0},
    {" MOVE.L A0,USP", {0x4E60}, 0},
    {" MOVE.L USP,A1", {0x4E69}, 0},
    {" MOVE.W 2(A0,D1.L),D2", {0x3430, 0x1802}, 0},
    {" MOVEA.L D0,A1", {0x2240}, 0},
    {" MOVEA.W #-1,A2", {0x347C, 0xFFFF}, 0},
    {" MOVEP.W D0,4(A1)", {0x0189, 0x0004}, 0},
    {" MOVEP.L D1,(A2)", {0x03CA, 0x0000}, 0},
    {" MOVEP.W 8(A3),D2", {0x050B, 0x0008}, 0},
    {" MOVEP.L (A4),D3", {0x074C, 0x0000}, 0},
    {" MOVEQ #-1,D0", {0x70FF}, 0},
    {" MOVEQ #127,D7", {0x7E7F}, 0},
    {" MULS (A0),D1", {0xC3D0}, 0},
    {" MULU #3,D2", {0xC4FC, 0x0003}, 0},
    {" NBCD D0", {0x4800}, 0},
    {" NBCD (A0)", {0x4810}, 0},
    {" NEG.B D0", {0x4400}, 0},
    {" NEG.L (A0)+", {0x4498}, 0},
    {" NEGX.W D1", {0x4041}, 0},
    {" NOP", {0x4E71}, 0},
    {" NOT.L D2", {0x4682}, 0},
    {" OR.B (A0),D1", {0x8210}, 0},
    {" OR.W D1,(A0)", {0x8350}, 0},
    {" OR.L #$80000000,D2", {0x84BC, 0x8000, 0x0000}, 0},
    {" OR.B #4,CCR", {0x003C, 0x0004}, 0},
    {" OR.W #$0700,SR", {0x007C, 0x0700}, 0},
    {" ORI.W #1,D0", {0x0040, 0x0001}, 0},
    {" ORI.B #1,CCR", {0x003C, 0x0001}, 0},
    {" ORI.W #$8000,SR", {0x007C, 0x8000}, 0},
    {" PEA (A0)", {0x4850}, 0},
    {" PEA $1234", {0x4878, 0x1234}, 0},
    {" RESET", {0x4E70}, 0},
    {" RTE", {0x4E73}, 0},
    {" RTR", {0x4E77}, 0},
    {" RTS", {0x4E75}, 0},
    {" SBCD D1,D2", {0x8501}, 0},
    {" SBCD -(A0),-(A1)", {0x8308}, 0},
    {" STOP #$2700", {0x4E72, 0x2700}, 0},
    {" SUB.B #1,D0", {0x5300}, 0},
    {" SUB.W #$200,D1", {0x0441, 0x0200}, 0},
    {" SUB.L #4,A0", {0x5988}, 0},
    {" SUB.B D0,D1", {0x9200}, 0},
    {" SUB.W D1,(A1)", {0x9351}, 0},
    {" SUB.L (A0),A1", {0x93D0}, 0},
    {" SUBA.W D0,A0", {0x90C0}, 0},
    {" SUBI.L #$10000,D0", {0x0480, 0x0001, 0x0000}, 0},
    {" SUBQ.B #1,D1", {0x5301}, 0},
    {" SUBQ.W #8,A2", {0x514A}, 0},
    {" SUBX.W D1,D2", {0x9541}, 0},
    {" SUBX.B -(A3),-(A4)", {0x990B}, 0},
    {" SWAP D3", {0x4843}, 0},
    {" TAS (A0)", {0x4AD0}, 0},
    {" TRAP #15", {0x4E4F}, 0},
    {" TRAPV", {0x4E76}, 0},
    {" TST.B D0", {0x4A00}, 0},
    {" TST.W (A0)", {0x4A50}, 0},
    {" TST.L -(A7)", {0x4AA7}, 0},
    {" UNLK A6", {0x4E5E}, 0},
    {" ST D0", {0x50C0}, 0},
    {" SF (A0)", {0x51D0}, 0},
    {" SHI D1", {0x52C1}, 0},
    {" SLS D1", {0x53C1}, 0},
    {" SCC D1", {0x54C1}, 0},
    {" SHS D1", {0x54C1}, 0},
    {" SCS D1", {0x55C1}, 0},
    {" SLO D1", {0x55C1}, 0},
    {" SNE D1", {0x56C1}, 0},
    {" SEQ D1", {0x57C1}, 0},
    {" SVC D1", {0x58C1}, 0},
    {" SVS D1", {0x59C1}, 0},
    {" SPL D1", {0x5AC1}, 0},
    {" SMI D1", {0x5BC1}, 0},
    {" SGE D1", {0x5CC1}, 0},
    {" SLT D1", {0x5DC1}, 0},
    {" SGT D1", {0x5EC1}, 0},
    {" SLE D1", {0x5FC1}, 0},
    {" MOVEM.L D0-D7/A0-A6,-(A7)", {0x48E7, 0xFFFE}, 0},
    {" MOVEM.L (A7)+,D0-D7/A0-A6", {0x4CDF, 0x7FFF}, 0},
    {" MOVEM.W D0/D2,(A0)", {0x4890, 0x0005}, 0},
    {" MOVEM.W (A0),D0/D2", {0x4C90, 0x0005}, 0},
    {" MOVEM.L D1,4(A1)", {0x48E9, 0x0002, 0x0004}, 0},
    {" MOVEM.L $1234,A0-A1", {0x4CF8, 0x0300, 0x1234}, 0},
    {" MOVEC VBR,A1", {0x4E7A, 0x9801}, 0},
    {" MOVEC D0,SFC", {0x4E7B, 0x0000}, 0},
    {" MOVEC DFC,D1", {0x4E7A, 0x1001}, 0},
    {" MOVEC A2,USP", {0x4E7B, 0xA800}, 0},
    {" MOVES.L D1,(A0)", {0x0E90, 0x1800}, 0},
    {" MOVES.W A2,4(A1)", {0x0E69, 0xA800, 0x0004}, 0},
    {" MOVES.B (A0)+,D3", {0x0E18, 0x3000}, 0},
    {" MOVES.L -(A1),A4", {0x0EA1, 0xC000}, 0},
    {" RTD #8", {0x4E74, 0x0008}, 0},
    {" MOVE CCR,(A1)", {0x42D1}, 0},
};

// Runs without surrounding lines, so the rows use literal values only, and each expects code 0.
// Some pairs differ only by a rule of the processor: the MOVEM list D0-D7/A0-A6 is $7FFF when
// loading from (A7)+, with D0 in bit 0, but $FFFE when storing to -(A7), where the mask is
// reversed and D0 is bit 15.
TEST(Encoding, EveryFamilyAndMode) { CheckCases(FAMILY_CASES); }

// PC-relative operands are written as target addresses.
TEST(Encoding, PcRelativeOperandsAndBackwardBranches) {
  // The NOP fills $FFE and $FFF, so BACK is $FFE and the tested line follows directly at $1000.
  const std::string prelude = " ORG $FFE\nBACK NOP\n";
  // A displacement counts from the address of its own extension word. For LEA that word is at
  // $1002, so BACK gives $FFE - $1002 = -4, or $FFFC; in BTST and MOVEM another word comes first,
  // so it is at $1004 and gives -6, or $FFFA. The limits are met the same way: $9002 - $1002 is
  // 32768, one too many for 16 bits, and with an index BACK+$83 gives 127, which fits, while
  // BACK+$84 gives 128 and reports 517.
  CheckCases({{" LEA BACK(PC),A0", {0x41FA, 0xFFFC}, 0},
              {" MOVE.W BACK(PC,D0.W),D1", {0x323B, 0x00FC}, 0},
              {" JMP BACK(PC,A1.L)", {0x4EFB, 0x98FC}, 0},
              {" BTST #1,BACK(PC)", {0x083A, 0x0001, 0xFFFA}, 0},
              {" MOVEM.L BACK(PC),D0-D1", {0x4CFA, 0x0003, 0xFFFA}, 0},
              {" MOVE.W (PC),D0", {0x303A, 0x0000}, 0},
              {" MOVE.W (PC,D1),D0", {0x303B, 0x1000}, 0},
              {" LEA $9002(PC),A0", {0x41FA, 0x8000}, 517},
              {" LEA BACK+$83(PC,D0),A0", {0x41FB, 0x007F}, 0},
              {" LEA BACK+$84(PC,D0),A0", {0x41FB, 0x0080}, 517},
              {" DBRA D0,BACK", {0x51C8, 0xFFFC}, 0},
              {" BSR BACK", {0x61FC}, 0}},
             prelude);
}

// Branch displacements count from $1002, the address after the opcode word. The targets sit on
// both sides of each limit: BACK at $F82 gives -128, the lowest value the short form holds in the
// low byte of the opcode.
TEST(Encoding, BranchSizing) {
  // Known targets within -128..127 (but not 0) take the short form.
  CheckCases({{" BRA BACK", {0x6080}, 0}, {" BEQ.S BACK", {0x6780}, 0}}, "BACK EQU $F82\n");
  // One byte further back is -129. Without a suffix the branch grows to the 16-bit form with
  // $FF7F; with .S it may not grow, so it reports 516 and keeps only the low byte, $7F.
  CheckCases({{" BRA BACK", {0x6000, 0xFF7F}, 0}, {" BRA.S BACK", {0x607F}, 516}}, "BACK EQU $F81\n");
  // .L means a 16-bit displacement; .W is not a branch size.
  CheckCases({{" BRA.L BACK", {0x6000, 0xFF80}, 0}, {" BRA.W BACK", {0x6080}, 513}}, "BACK EQU $F82\n");
  // A displacement of 0 needs the 16-bit form.
  CheckCases({{" BRA *+2", {0x6000, 0x0000}, 0}, {" BRA.S *+2", {0x6000}, 516}});
  // Forward branches are unknown in both passes: 16 bits unless .S.
  CheckCases({{" BRA FWD", {0x6000, 0x007E}, 0}, {" BNE.S FWD", {0x667E}, 0}}, "", " ORG $1080\nFWD NOP\n");
  // $1082 - $1002 is 128, just past the short limit of 127, so the forced short form reports 516
  // with $80 in its low byte.
  CheckCases({{" BRA.S FWD", {0x6080}, 516}}, "", " ORG $1082\nFWD NOP\n");
  // 16-bit range.
  CheckCases({{" BRA FAR", {0x6000, 0x7FFE}, 0}}, "", " ORG $9000\nFAR NOP\n");
  // $9002 - $1002 is 32768, one above the 16-bit limit. DBcc has only a 16-bit displacement and
  // fails at the same distance.
  CheckCases({{" BRA FAR", {0x6000, 0x8000}, 516}, {" DBNE D1,FAR", {0x56C9, 0x8000}, 516}}, "",
             " ORG $9002\nFAR NOP\n");
  // The lower 16-bit limit: FAR lies exactly 32768 below $1002 and is accepted as $8000, while
  // FAR-1 is -32769, which reports 516 and wraps to $7FFF.
  CheckCases({{" BSR FAR", {0x6100, 0x8000}, 0}, {" BSR FAR-1", {0x6100, 0x7FFF}, 516}}, "FAR EQU $1002-$8000\n");
}

// ADD and SUB of an immediate to an address register: the quick form for 1 to
// 8, ADDA and SUBA with the data for any other value; ADDQ and SUBQ
// themselves still refuse other data.
TEST(Encoding, ImmediateToAddressRegister) {
  // The quick forms have a three-bit data field in which 0 stands for 8, so ADD.L #8,A6 is $508E.
  // A refused ADDQ or SUBQ still writes the low three bits of its data: 20 and 100 both leave 4.
  // ADD.W #$10000 reports 520 and writes the low word, $0000.
  CheckCases({
      {" ADD.L #20,A6", {0xDDFC, 0x0000, 0x0014}, 0},
      {" ADD.W #20,A6", {0xDCFC, 0x0014}, 0},
      {" ADD #20,A6", {0xDCFC, 0x0014}, 0},
      {" ADD.W #0,A1", {0xD2FC, 0x0000}, 0},
      {" ADD.W #-1,A2", {0xD4FC, 0xFFFF}, 0},
      {" ADD.L #100,A0", {0xD1FC, 0x0000, 0x0064}, 0},
      {" SUB.W #100,A0", {0x90FC, 0x0064}, 0},
      {" SUB.L #9,A1", {0x93FC, 0x0000, 0x0009}, 0},
      {" SUB.L #$12345678,A7", {0x9FFC, 0x1234, 0x5678}, 0},
      {" SUB.W #-8,SP", {0x9EFC, 0xFFF8}, 0},
      {" ADD.W #$10000,A0", {0xD0FC, 0x0000}, 520},
      {" ADD.W #1,A0", {0x5248}, 0},
      {" ADD.L #8,A6", {0x508E}, 0},
      {" SUB.W #8,A0", {0x5148}, 0},
      {" SUB.L #1,A7", {0x538F}, 0},
      {" SUB.L #4,A0", {0x5988}, 0},
      {" ADDQ.L #20,A6", {0x588E}, 514},
      {" SUBQ.W #100,A0", {0x5948}, 514},
  });
  // A value not known in pass 1 takes the ADDA form in both passes.
  CheckCases({{" ADD.W #LATER,A0", {0xD0FC, 0x0004}, 0}, {" SUB.L #LATER,A0", {0x91FC, 0x0000, 0x0004}, 0}}, "",
             "LATER EQU 4\n");
}

TEST(Encoding, FormChoice) {
  // An absolute short address is sign-extended by the processor, so $FFFF8000 fits in the word
  // $8000, but $8000 itself needs the long form. The MOVEQ rows show the limits of that choice:
  // -128 is converted, while 200, a word size or a memory destination keeps MOVE. ADDQ #9 and #0
  // report 514 and leave data fields of 1 and 0.
  CheckCases({
      // MOVE.L of a small immediate to Dn becomes MOVEQ.
      {" MOVE.L #5,D0", {0x7005}, 0},
      {" MOVE.L #-128,D1", {0x7280}, 0},
      {" MOVE.L #200,D0", {0x203C, 0x0000, 0x00C8}, 0},
      {" MOVE.W #5,D0", {0x303C, 0x0005}, 0},
      {" MOVE.L #5,(A0)", {0x20BC, 0x0000, 0x0005}, 0},
      // ADDI and SUBI of 1 to 8 become ADDQ and SUBQ.
      {" ADDI.W #3,D1", {0x5641}, 0},
      {" ADD.B #8,(A0)", {0x5010}, 0},
      {" SUBI.L #1,D2", {0x5382}, 0},
      {" SUB.W #9,D0", {0x0440, 0x0009}, 0},
      {" ADDQ.L #8,D0", {0x5080}, 0},
      {" ADDQ #9,D0", {0x5240}, 514},
      {" ADDQ #0,D0", {0x5040}, 514},
      {" SUBQ.L #0,A1", {0x5189}, 514},
      {" CMP.L #5,D1", {0xB2BC, 0x0000, 0x0005}, 0},
      // A suffix the form does not allow: 513 and the word form.
      {" JMP.L (A0)", {0x4ED0}, 513},
      {" ADDQ.B #1,A0", {0x5248}, 513},
      {" MOVE.B D0,A1", {0x3240}, 513},
      // .S on a non-branch keeps the extension word of .W.
      {" ADD.S #100,D0", {0x0640, 0x0064}, 513},
      {" MOVE.S #1,D0", {0x303C, 0x0001}, 513},
      {" ADD.S #1,D0", {0x5240}, 513},
      // Immediate extension words by size.
      {" ORI.B #$FF,D0", {0x0000, 0x00FF}, 0},
      {" ORI.B #-1,D0", {0x0000, 0x00FF}, 0},
      {" ORI.W #-1,D0", {0x0040, 0xFFFF}, 0},
      {" ORI #$FFFF,D0", {0x0040, 0xFFFF}, 0},
      // Absolute short only for known addresses that fit.
      {" JMP $7FFF", {0x4EF8, 0x7FFF}, 0},
      {" JMP $FFFF8000", {0x4EF8, 0x8000}, 0},
      {" JMP $8000", {0x4EF9, 0x0000, 0x8000}, 0},
      {" CLR.W 4(A0,D1.L)", {0x4270, 0x1804}, 0},
      {" CLR.W -128(A0,A7)", {0x4270, 0xF080}, 0},
      {" EXG SP,D0", {0xC18F}, 0},
      {" MOVE.L SP,A0", {0x204F}, 0},
  });
}

TEST(Encoding, RangeChecks) {
  // Values just outside a field report a code and are cut to the field's width: MOVEQ #-129 leaves
  // $7F, TRAP #16 leaves vector 0, and ASL #9 leaves a count of 1. The signed fields of LINK and
  // RTD refuse 32768 and -32769, although a word immediate may be as large as $FFFF. CCR data
  // refuses -1, which ORI.B to a register accepts. BCHG #40 is no error, and its number is written
  // whole.
  CheckCases({
      {" MOVEQ #128,D0", {0x7080}, 514},
      {" MOVEQ #-129,D0", {0x707F}, 514},
      {" TRAP #16", {0x4E40}, 515},
      {" TRAP #-1", {0x4E4F}, 515},
      {" MOVE.W 32768(A0),D0", {0x3028, 0x8000}, 517},
      {" MOVE.W -32769(A0),D0", {0x3028, 0x7FFF}, 517},
      {" MOVE.W 128(A0,D0),D1", {0x3230, 0x0080}, 517},
      {" MOVE.W -129(A0,D0),D1", {0x3230, 0x007F}, 517},
      {" ADD.B #256,D0", {0x0600, 0x0000}, 519},
      {" ADD.B #-129,D0", {0x0600, 0x007F}, 519},
      {" ANDI #256,CCR", {0x023C, 0x0000}, 519},
      {" ORI #-1,CCR", {0x003C, 0x00FF}, 519},
      {" ADD.W #65536,D0", {0x0640, 0x0000}, 520},
      {" CMPI #-32769,D0", {0x0C40, 0x7FFF}, 520},
      {" STOP #$10000", {0x4E72, 0x0000}, 520},
      {" ANDI #$10000,SR", {0x027C, 0x0000}, 520},
      {" LINK A6,#32768", {0x4E56, 0x8000}, 520},
      {" RTD #-32769", {0x4E74, 0x7FFF}, 520},
      {" ASL.W #9,D0", {0xE340}, 524},
      {" LSR.L #0,D1", {0xE089}, 524},
      {" ROL.B #8,D2", {0xE11A}, 0},
      {" BCHG #40,D0", {0x0840, 0x0028}, 0},
  });
}

TEST(Encoding, OperandFaults) {
  // Here a wrong operand count (1025) or a disallowed addressing mode (1027) emits no words. An
  // undefined symbol (769) still emits the full instruction, with a long absolute address of 0.
  // Text after the operands, and operands after NOP, are ignored without a message.
  CheckCases({
      {" MOVE D0", {}, 1025},
      {" MOVE D0,D1 D2", {0x3200}, 0},
      {" MOVE D0,D1,D2", {}, 1025},
      {" CLR D0,D1", {}, 1025},
      {" MOVE D0,#5", {}, 1027},
      {" LEA D0,A0", {}, 1027},
      {" ADDQ #1,SR", {}, 1027},
      {" SWAP A0", {}, 1027},
      {" JMP (A0)+", {}, 1027},
      {" ABCD D0,-(A1)", {}, 1027},
      {" MOVE.W UNDEF,D0", {0x3039, 0x0000, 0x0000}, 769},
      {" NOP D0,D1", {0x4E71}, 0},
  });
}

// Needs a whole source instead of one table row, because the alignment shows in the addresses of
// the object file and in the value of the label.
TEST(Encoding, InstructionsAlignAndDefineTheirLabel) {
  AsmWorkspace ws;
  // The odd byte at 0 leaves the location counter at 1, so NOP must move up to 2. HERE has to take
  // the address after that move; DC.W HERE makes its value visible in the output.
  ws.AssembleText(" DC.B 1\nHERE NOP\n DC.W HERE\n");
  EXPECT_EQ(ws.errors, 0u);
  const ObjectBytes object = ParseObject(ws.ReadFile("prog.h68"));
  // Address 1 is absent because the skipped byte is not emitted, not even as zero.
  EXPECT_EQ(object.addresses, (std::vector<uint32_t>{0, 2, 3, 4, 5}));
  // The last two bytes are HERE as a word: $0002, the aligned address, not $0001.
  EXPECT_EQ(object.bytes, (std::vector<uint8_t>{0x01, 0x4E, 0x71, 0x00, 0x02}));
}

}  // namespace

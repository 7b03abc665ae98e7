// ADD/SUB and their address, immediate, quick and extended forms; CMP and its
// forms; NEG, NEGX, CLR and EXT. CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Arithmetic = StepCaseFixture;

// Each mem and wantMem cell is an address, one of these sizes and a value, so a W cell covers two
// bytes and an L cell four.
constexpr Size B = Size::BYTE;
constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// Each row pins X, N, Z, V and C together. ADD.B of 0x80 and 0x80 gives 0x100: the byte is 0 (Z),
// bit 8 carries out (C and X), and two negatives made a non-negative (V), so 0x10+0x04+0x02+0x01 =
// 0x17. ADD.W of 0x7FFF and 1 gives 0x8000, which is N and V, or 0x0A. The two overflow rows start
// from CCR 0x11, so they also show that an operation without a carry or borrow clears X and C.
TEST_F(Arithmetic, AddAndSubtractFlagsAtEachSize) {
  // In the ADD and SUB words D1 is the destination and D0 the source, and bits 7-6 pick the size:
  // 0xD200 is byte, 0xD240 word, 0xD280 long. Byte and word results must leave the rest of the
  // register alone, as 0xABCD0000 - 1 at word size gives 0xABCDFFFF. The quick forms hold their
  // number in three bits, where 0 means 8, so 0xFFFFFFF8 becomes 0 with X, Z and C set.
  const StepCase cases[] = {
      {.name = "ADD.B 0x80+0x80 wraps to zero, upper bits kept", .code = {0xD200},
       .regs = {{REG_D0, 0x80}, {REG_D1, 0x12345680}}, .wantRegs = {{REG_D1, 0x12345600}}, .wantCcr = 0x17},
      {.name = "ADD.W 0x7FFF+1 overflows", .code = {0xD240}, .regs = {{REG_D0, 1}, {REG_D1, 0x7FFF}},
       .ccr = 0x11, .wantRegs = {{REG_D1, 0x8000}}, .wantCcr = 0x0A},
      {.name = "ADD.L 0xFFFFFFFF+1 carries", .code = {0xD280}, .regs = {{REG_D0, 1}, {REG_D1, 0xFFFFFFFF}},
       .wantRegs = {{REG_D1, 0}}, .wantCcr = 0x15},
      {.name = "SUB.W 0-1 borrows", .code = {0x9240}, .regs = {{REG_D0, 1}, {REG_D1, 0xABCD0000}},
       .wantRegs = {{REG_D1, 0xABCDFFFF}}, .wantCcr = 0x19},
      {.name = "SUB.L 0x80000000-1 overflows", .code = {0x9280}, .regs = {{REG_D0, 1}, {REG_D1, 0x80000000}},
       .ccr = 0x11, .wantRegs = {{REG_D1, 0x7FFFFFFF}}, .wantCcr = 0x02},
      {.name = "SUB.B equal operands", .code = {0x9200}, .regs = {{REG_D0, 0x42}, {REG_D1, 0x42}},
       .wantRegs = {{REG_D1, 0}}, .wantCcr = 0x04},
      {.name = "SUBQ.B #1 from 0", .code = {0x5300}, .wantRegs = {{REG_D0, 0xFF}}, .wantCcr = 0x19},
      {.name = "ADDQ.L #8 (field 0)", .code = {0x5080}, .regs = {{REG_D0, 0xFFFFFFF8}}, .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x15},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// A non-zero result clears Z and a zero result leaves it as it was, so after a chain of ADDX or
// SUBX steps Z tells whether the whole long number is zero. 0xFF+0+1 gives byte 0 with a carry,
// and the Z already in CCR 0x14 survives: 0x15. 7-7-1 gives 0xFFFFFFFF, which drops Z and sets X,
// N and C: 0x19. The two rows over zeros differ only in the Z they start with, and each must end
// with that same Z.
TEST_F(Arithmetic, ExtendedFormsOnlyEverClearZ) {
  // The memory forms step and read the source first, then the destination. With A0 as both, 0x2002
  // steps to 0x2001 for the source 3, then to 0x2000 for the destination 4, and 7 is stored at
  // 0x2000. A7 moves by 2 even for a byte so that it stays even: from 0x8000 the source is at
  // 0x7FFE and the destination at 0x7FFC. In SUBX.W the borrow is taken too: 0-1-1 is 0xFFFE.
  const StepCase cases[] = {
      {.name = "ADDX.B 0xFF+0+X", .code = {0xD300}, .regs = {{REG_D1, 0xFF}}, .ccr = 0x14,
       .wantRegs = {{REG_D1, 0}}, .wantCcr = 0x15},
      {.name = "ADDX.B 0xFF+0 without X", .code = {0xD300}, .regs = {{REG_D1, 0xFF}}, .ccr = 0x04,
       .wantCcr = 0x08},
      {.name = "SUBX.L equal operands with X", .code = {0x9380}, .regs = {{REG_D0, 7}, {REG_D1, 7}}, .ccr = 0x14,
       .wantRegs = {{REG_D1, 0xFFFFFFFF}}, .wantCcr = 0x19},
      {.name = "ADDX.L over zeros keeps Z", .code = {0xD380}, .ccr = 0x04, .wantCcr = 0x04},
      {.name = "ADDX.L over zeros keeps a clear Z", .code = {0xD380}, .ccr = 0x00, .wantCcr = 0x00},
      {.name = "ADDX.B -(A0),-(A0)", .code = {0xD108}, .regs = {{REG_A0, 0x2002}},
       .mem = {{0x2000, B, 4}, {0x2001, B, 3}}, .wantRegs = {{REG_A0, 0x2000}}, .wantMem = {{0x2000, B, 7}}},
      {.name = "SUBX.W -(A1),-(A2)", .code = {0x9549}, .regs = {{REG_A1, 0x2002}, {REG_A2, 0x3002}},
       .mem = {{0x2000, W, 1}, {0x3000, W, 0}}, .ccr = 0x10,
       .wantRegs = {{REG_A1, 0x2000}, {REG_A2, 0x3000}}, .wantMem = {{0x3000, W, 0xFFFE}}, .wantCcr = 0x19},
      {.name = "ADDX.B -(A7),-(A7) steps by 2", .code = {0xDF0F}, .mem = {{0x7FFC, B, 1}, {0x7FFE, B, 2}},
       .wantRegs = {{REG_A7, 0x7FFC}}, .wantMem = {{0x7FFC, B, 3}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// An address register is changed as a full 32-bit value even by a word instruction, and CCR is
// left as it was. ADDQ.W #8 on 0xFFFC must carry into the upper word and give 0x10004, where a
// 16-bit add would give 4. A word source is sign-extended first: the low word 0xFFFE of D0 counts
// as -2, so 0x3000 becomes 0x2FFE, and subtracting 0x8000, which is -32768, from 0 gives +0x8000.
TEST_F(Arithmetic, AddressDestinationsUseAllBitsAndLeaveTheFlags) {
  // When source and destination are the same register, the order matters: the long 0x100 is read
  // at 0x3000, A0 steps to 0x3004, and only then is the destination value taken. That gives 0x3104
  // for ADDA and 0x2F04 for SUBA; taking A0 before the step would give 0x3100 and 0x2F00.
  const StepCase cases[] = {
      {.name = "ADDQ.W #8,A0", .code = {0x5048}, .regs = {{REG_A0, 0xFFFC}}, .ccr = 0x1F,
       .wantRegs = {{REG_A0, 0x10004}}, .wantCcr = 0x1F},
      {.name = "ADDQ.L #8,A0", .code = {0x5088}, .regs = {{REG_A0, 0xFFFC}}, .wantRegs = {{REG_A0, 0x10004}}},
      {.name = "SUBQ.W #1,A0", .code = {0x5348}, .regs = {{REG_A0, 0x10000}}, .wantRegs = {{REG_A0, 0xFFFF}}},
      {.name = "ADDA.W sign-extends", .code = {0xD0C0}, .regs = {{REG_D0, 0x1234FFFE}, {REG_A0, 0x3000}},
       .ccr = 0x0A, .wantRegs = {{REG_A0, 0x2FFE}}, .wantCcr = 0x0A},
      {.name = "ADDA.W A1 uses its low word", .code = {0xD0C9}, .regs = {{REG_A1, 0x00018000}},
       .wantRegs = {{REG_A0, 0xFFFF8000}}},
      {.name = "ADDA.L whole source", .code = {0xD1C0}, .regs = {{REG_D0, 0x0001FFFE}, {REG_A0, 0x3000}},
       .wantRegs = {{REG_A0, 0x22FFE}}},
      {.name = "ADDA.L (A0)+,A0 steps first", .code = {0xD1D8}, .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, L, 0x100}}, .wantRegs = {{REG_A0, 0x3104}}},
      {.name = "SUBA.L (A0)+,A0 steps first", .code = {0x91D8}, .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, L, 0x100}}, .wantRegs = {{REG_A0, 0x2F04}}},
      {.name = "SUBA.W #imm sign-extends", .code = {0x92FC, 0x8000}, .regs = {{REG_A1, 0}},
       .wantRegs = {{REG_A1, 0x8000}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Covers the side effects of the addressing modes along with the sums. A PC-relative address
// counts from the extension word, so -2 lands on the opcode 0xD03A itself, and its first byte 0xD0
// is what D0 receives. ADD.W D0,(A0)+ has to write back to the address it read, not to the stepped
// one: 0xFFFF+2 leaves 1 at 0x2000 while A0 ends at 0x2002.
TEST_F(Arithmetic, MemoryOperandsAndAddressingModes) {
  // In the row with the unserved address the read yields 0 and the instruction still runs to its
  // end, so the flags come from 0+5 and are all clear. The write goes to the same address, yet the
  // frame must say FAULT_READ, because the first fault of an instruction is the one that counts.
  const StepCase cases[] = {
      {.name = "ADD.B (A7)+ steps by 2", .code = {0xD01F}, .mem = {{STACK, B, 5}},
       .wantRegs = {{REG_D0, 5}, {REG_A7, STACK + 2}}},
      {.name = "ADD.B (A6)+ steps by 1", .code = {0xD01E}, .regs = {{REG_A6, 0x2000}}, .mem = {{0x2000, B, 5}},
       .wantRegs = {{REG_D0, 5}, {REG_A6, 0x2001}}},
      {.name = "SUB.L -(A1),D0", .code = {0x90A1}, .regs = {{REG_D0, 3}, {REG_A1, 0x2004}},
       .mem = {{0x2000, L, 1}}, .wantRegs = {{REG_D0, 2}, {REG_A1, 0x2000}}},
      {.name = "ADD.B (-2,PC) reads below the extension word", .code = {0xD03A, 0xFFFE},
       .wantRegs = {{REG_D0, 0xD0}}, .wantCcr = 0x08},
      {.name = "ADD.W D0,(A0)+", .code = {0xD158}, .regs = {{REG_D0, 2}, {REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0xFFFF}}, .wantRegs = {{REG_A0, 0x2002}}, .wantMem = {{0x2000, W, 1}}, .wantCcr = 0x11},
      {.name = "SUB.B D1,-(A0)", .code = {0x9320}, .regs = {{REG_D1, 1}, {REG_A0, 0x2001}},
       .mem = {{0x2000, B, 0x80}}, .wantRegs = {{REG_A0, 0x2000}}, .wantMem = {{0x2000, B, 0x7F}}, .wantCcr = 0x02},
      {.name = "ADDI.L #imm,abs.L", .code = {0x06B9, 0x0001, 0x0002, 0x0000, 0x2000},
       .mem = {{0x2000, L, 0x0000FFFF}}, .wantMem = {{0x2000, L, 0x00020001}}},
      {.name = "SUBI.B #1,D0", .code = {0x0400, 0x0001}, .regs = {{REG_D0, 0x100}},
       .wantRegs = {{REG_D0, 0x1FF}}, .wantCcr = 0x19},
      {.name = "SUBQ.L #2,abs.W", .code = {0x55B8, 0x2000}, .mem = {{0x2000, L, 2}}, .wantMem = {{0x2000, L, 0}},
       .wantCcr = 0x04},
      {.name = "ADD.W D0,(A0) at an unserved address writes 0+D0 and faults once", .code = {0xD150},
       .regs = {{REG_D0, 5}, {REG_A0, 0x100000}}, .wantCcr = 0x00,
       .fault = FaultFrame{VEC_BUS_ERROR, 0x100000, FAULT_READ}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// A compare computes destination minus source, sets N, Z, V and C, and keeps X and the operands.
// CMP.B of 0 with 1 borrows and is negative, 0x09, and the X it started with makes 0x19. Comparing
// 0 with 0x8000 sets N, V and C (0x0B), since 0 - (-32768) does not fit in a signed word and the
// unsigned subtraction borrows.
TEST_F(Arithmetic, Compares) {
  // CMPA.W widens its source to 32 bits and compares the whole address register: A0 = 0x10000
  // against the word 0 is not equal, though the low words match. In CMPM.B with A7 twice, the
  // source 2 is read at STACK and the destination 1 two bytes higher, so 1-2 sets N and C (0x09);
  // the reverse order would compute 2-1 and set neither.
  const StepCase cases[] = {
      {.name = "CMP.B keeps X and D1", .code = {0xB200}, .regs = {{REG_D0, 1}}, .ccr = 0x10, .wantCcr = 0x19},
      {.name = "CMPI.W #1 from 0x8000", .code = {0x0C40, 0x0001}, .regs = {{REG_D0, 0x8000}}, .wantCcr = 0x02},
      {.name = "CMPI.W #0x8000 from 0", .code = {0x0C40, 0x8000}, .wantCcr = 0x0B},
      {.name = "CMPI.B #0x80 from 0x7F", .code = {0x0C00, 0x0080}, .regs = {{REG_D0, 0x7F}}, .wantCcr = 0x0B},
      {.name = "CMPA.W sign-extends", .code = {0xB0FC, 0xFFFF}, .regs = {{REG_A0, 0xFFFFFFFF}}, .wantCcr = 0x04},
      {.name = "CMPA.W uses all of An", .code = {0xB0E9, 0x0000}, .regs = {{REG_A0, 0x10000}, {REG_A1, 0x2000}},
       .wantCcr = 0x00},
      {.name = "CMPA.L A0,A0", .code = {0xB1C8}, .regs = {{REG_A0, 0x1234}}, .ccr = 0x0B, .wantCcr = 0x04},
      {.name = "CMPA.L (A0)+,A0 compares the stepped A0", .code = {0xB1D8}, .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, L, 0x2004}}, .wantRegs = {{REG_A0, 0x2004}}, .wantCcr = 0x04},
      {.name = "CMPM.L (A0)+,(A1)+", .code = {0xB388}, .regs = {{REG_A0, 0x2000}, {REG_A1, 0x3000}},
       .mem = {{0x2000, L, 7}, {0x3000, L, 7}}, .wantRegs = {{REG_A0, 0x2004}, {REG_A1, 0x3004}}, .wantCcr = 0x04},
      {.name = "CMPM.B (A7)+,(A7)+: source at A7, destination above", .code = {0xBF0F},
       .mem = {{STACK, B, 2}, {STACK + 2, B, 1}}, .wantRegs = {{REG_A7, STACK + 4}}, .wantCcr = 0x09},
      {.name = "CMPI.B #5,-(A7)", .code = {0x0C27, 0x0005}, .mem = {{STACK - 2, B, 5}},
       .wantRegs = {{REG_A7, STACK - 2}}, .wantCcr = 0x04},
      {.name = "CMPI.L #1,(A0)+", .code = {0x0C98, 0x0000, 0x0001}, .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, L, 1}}, .wantRegs = {{REG_A0, 0x2004}}, .wantCcr = 0x04},
      {.name = "CMP.W (16,PC),D0", .code = {0xB07A, 0x0010}, .regs = {{REG_D0, 0xBEEF}},
       .mem = {{CODE + 0x12, W, 0xBEEF}}, .wantCcr = 0x04},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// NEG is 0 minus the operand, so X and C are set for every value but zero, and V only for the most
// negative one: NEG.B of 0x80 gives 0x80 again with X, N, V and C, 0x1B. NEGX also takes X away
// and follows the ADDX rule for Z: 0-0xFF-1 is -0x100, whose byte is 0 with a borrow, and Z stays
// set, 0x15.
TEST_F(Arithmetic, NegateClearExtend) {
  // CLR and EXT leave X alone and clear V and C, which is why these rows start with such bits set:
  // CLR.B takes 0x1B to 0x14, EXT.W takes 0x13 to 0x18. EXT.W widens the low byte into the low
  // word only, so 0x12340080 becomes 0x1234FF80, while EXT.L replaces the whole upper word.
  const StepCase cases[] = {
      {.name = "NEG.B 0x80", .code = {0x4400}, .regs = {{REG_D0, 0x80}}, .wantCcr = 0x1B},
      {.name = "NEG.W 0", .code = {0x4440}, .ccr = 0x11, .wantCcr = 0x04},
      {.name = "NEG.L 1", .code = {0x4480}, .regs = {{REG_D0, 1}}, .wantRegs = {{REG_D0, 0xFFFFFFFF}},
       .wantCcr = 0x19},
      {.name = "NEGX.B 0 with X", .code = {0x4000}, .ccr = 0x14, .wantRegs = {{REG_D0, 0xFF}}, .wantCcr = 0x19},
      {.name = "NEGX.B 0 without X keeps Z", .code = {0x4000}, .ccr = 0x04, .wantCcr = 0x04},
      {.name = "NEGX.B 0xFF with X", .code = {0x4000}, .regs = {{REG_D0, 0xFF}}, .ccr = 0x14,
       .wantRegs = {{REG_D0, 0}}, .wantCcr = 0x15},
      {.name = "NEG.W -(A0)", .code = {0x4460}, .regs = {{REG_A0, 0x2002}}, .mem = {{0x2000, W, 1}},
       .wantRegs = {{REG_A0, 0x2000}}, .wantMem = {{0x2000, W, 0xFFFF}}, .wantCcr = 0x19},
      {.name = "CLR.B keeps the upper bits and X", .code = {0x4203}, .regs = {{REG_D3, 0xFFFFFFFF}}, .ccr = 0x1B,
       .wantRegs = {{REG_D3, 0xFFFFFF00}}, .wantCcr = 0x14},
      {.name = "CLR.W", .code = {0x4243}, .regs = {{REG_D3, 0xFFFFFFFF}}, .wantRegs = {{REG_D3, 0xFFFF0000}},
       .wantCcr = 0x04},
      {.name = "CLR.L", .code = {0x4283}, .regs = {{REG_D3, 0xFFFFFFFF}}, .wantRegs = {{REG_D3, 0}},
       .wantCcr = 0x04},
      {.name = "CLR.B -(A7) steps by 2", .code = {0x4227}, .mem = {{STACK - 2, B, 0xAA}},
       .wantRegs = {{REG_A7, STACK - 2}}, .wantMem = {{STACK - 2, B, 0}}, .wantCcr = 0x04},
      {.name = "EXT.W", .code = {0x4880}, .regs = {{REG_D0, 0x12340080}}, .ccr = 0x13,
       .wantRegs = {{REG_D0, 0x1234FF80}}, .wantCcr = 0x18},
      {.name = "EXT.L", .code = {0x48C0}, .regs = {{REG_D0, 0x8000}}, .wantRegs = {{REG_D0, 0xFFFF8000}},
       .wantCcr = 0x08},
      {.name = "EXT.L of zero clears the upper word", .code = {0x48C0}, .regs = {{REG_D0, 0xFFFF0000}},
       .wantRegs = {{REG_D0, 0}}, .wantCcr = 0x04},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// These words fit the bit pattern of an instruction but name an operand it does not take: a byte
// access to an address register (0xD008, 0x5208), or an immediate or PC-relative operand as the
// destination of ADDI, CMPI, NEG or CLR. A decoder that checks only the operation bits would
// accept them.
TEST_F(Arithmetic, WordsOutsideTheFormsStayIllegal) {
  for (uint16_t w : {0xD008, 0x5208, 0x063C, 0x0C3A, 0x0C3C, 0x443C, 0x423A}) ExpectIllegal(w);
}

using ArithmeticOrder = AccessOrderFixture;

// Pins the sequence of bus accesses, which a device can observe even when the result is the same.
// Code starts at ff0000 and A0 points to ff8000; in each entry the first letter is read or write,
// the second the size.
TEST_F(ArithmeticOrder, AccessOrders) {
  // ADDI.W to (A0) reads its destination before fetching the immediate, but with a displacement
  // both extension words come first, and CMPI fetches its immediate first even for (A0). The longs
  // appear as one rl or wl, not as two words. For -(A0) the address has already stepped to ff7ffc
  // at the read, and the write uses that same address.
  const AccessOrderCase cases[] = {
      {"ADDI.W #5,(A0) reads the destination before the immediate", {0x0650, 0x0005},
       {"rw ff0000", "rw ff8000", "rw ff0002", "ww ff8000"}},
      {"ADDI.W #5,(2,A0) fetches the immediate first", {0x0668, 0x0005, 0x0002},
       {"rw ff0000", "rw ff0002", "rw ff0004", "rw ff8002", "ww ff8002"}},
      {"SUBI.L #1,-(A0) reads the destination first", {0x04A0, 0x0000, 0x0001},
       {"rw ff0000", "rl ff7ffc", "rl ff0002", "wl ff7ffc"}},
      {"CMPI.W #5,(A0) fetches the immediate first", {0x0C50, 0x0005}, {"rw ff0000", "rw ff0002", "rw ff8000"}},
      {"CLR.L (A0) writes without reading", {0x4290}, {"rw ff0000", "wl ff8000"}},
      {"NEG.W (A0)+ reads then writes the same word", {0x4458}, {"rw ff0000", "rw ff8000", "ww ff8000"}},
  };
  for (const AccessOrderCase& c : cases) RunOrderCase(c);
}

}  // namespace

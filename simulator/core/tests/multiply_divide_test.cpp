// MULU, MULS, DIVU and DIVS. CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/step_case.h"

namespace {

using MultiplyDivide = StepCaseFixture;

// Short name for the word width, used by the memory cells in the case tables.
constexpr Size W = Size::WORD;

// A product fills all 32 bits of the destination, so N and Z come from bit 31 and the whole long,
// V and C end clear and X is kept. In the first row 0xFFFF x 0xFFFF = 0xFFFE0001 turns CCR 0x13
// into 0x18. The pair 0xC2C0 and 0xC3C0 separates unsigned from signed: the same 0xFFFF operand
// counts as 65535 in one and as -1 in the other.
TEST_F(MultiplyDivide, ProductsAtTheSignBoundaries) {
  const StepCase cases[] = {
      {.name = "MULU 0xFFFF x 0xFFFF fills all 32 bits",
       .code = {0xC2C0},
       .regs = {{REG_D0, 0xFFFF}, {REG_D1, 0x1234FFFF}},
       .ccr = 0x13,
       .wantRegs = {{REG_D1, 0xFFFE0001}},
       .wantCcr = 0x18},
      {.name = "MULS -1 x 2, upper word ignored",
       .code = {0xC3C0},
       .regs = {{REG_D0, 0x0000FFFF}, {REG_D1, 0xABCD0002}},
       .wantRegs = {{REG_D1, 0xFFFFFFFE}},
       .wantCcr = 0x08},
      {.name = "MULS #0 gives zero",
       .code = {0xC1FC, 0x0000},
       .regs = {{REG_D0, 0x12345678}},
       .ccr = 0x1B,
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x14},
      {.name = "MULS -32768 x -32768",
       .code = {0xC3C0},
       .regs = {{REG_D0, 0x8000}, {REG_D1, 0x8000}},
       .wantRegs = {{REG_D1, 0x40000000}}},
      {.name = "MULS -32768 x 32767",
       .code = {0xC3C0},
       .regs = {{REG_D0, 0x8000}, {REG_D1, 0x7FFF}},
       .wantRegs = {{REG_D1, 0xC0008000}},
       .wantCcr = 0x08},
      {.name = "MULU 0x8000 x 0x8000 unsigned",
       .code = {0xC2C0},
       .regs = {{REG_D0, 0x8000}, {REG_D1, 0x8000}},
       .wantRegs = {{REG_D1, 0x40000000}}},
      {.name = "MULU (A0)+ steps by 2",
       .code = {0xC0D8},
       .regs = {{REG_A0, 0x3000}, {REG_D0, 3}},
       .mem = {{0x3000, W, 7}},
       .wantRegs = {{REG_A0, 0x3002}, {REG_D0, 21}}},
      {.name = "MULU (d16,PC) reads at the extension word + d16",
       .code = {0xC0FA, 0x0004},
       .regs = {{REG_D0, 5}},
       .mem = {{0x1006, W, 3}},
       .wantRegs = {{REG_D0, 15}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The result packs the remainder into the upper word and the quotient into the lower: 0x00010001 /
// 2 gives 0x8000 remainder 1, so 0x00018000, with N from bit 15. A quotient that does not fit 16
// bits sets V instead, and N then follows the full quotient: DIVU 0x80000000 / 1 sets it, while
// DIVS 0x10000 / 2 = +32768 does not. Dividing 0x80000000 by -1 in 32-bit host arithmetic
// overflows and can trap the host, hence its own row.
TEST_F(MultiplyDivide, QuotientsRemaindersAndOverflow) {
  const StepCase cases[] = {
      {.name = "DIVU #2, quotient 0x8000",
       .code = {0x80FC, 0x0002},
       .regs = {{REG_D0, 0x00010001}},
       .ccr = 0x17,
       .wantRegs = {{REG_D0, 0x00018000}},
       .wantCcr = 0x18},
      {.name = "DIVU #1 of 0x10000 overflows",
       .code = {0x80FC, 0x0001},
       .regs = {{REG_D0, 0x00010000}},
       .ccr = 0x1D,
       .wantCcr = 0x12},
      {.name = "DIVU #1 of 0x80000000 overflows negative",
       .code = {0x80FC, 0x0001},
       .regs = {{REG_D0, 0x80000000}},
       .wantCcr = 0x0A},
      {.name = "DIVU 0xFFFFFFFF / 0xFFFF overflows",
       .code = {0x80FC, 0xFFFF},
       .regs = {{REG_D0, 0xFFFFFFFF}},
       .wantCcr = 0x02},
      {.name = "DIVU 0xFFFEFFFF / 0xFFFF fits",
       .code = {0x80FC, 0xFFFF},
       .regs = {{REG_D0, 0xFFFEFFFF}},
       .wantRegs = {{REG_D0, 0xFFFEFFFF}},
       .wantCcr = 0x08},
      {.name = "DIVS 0x80000000 / -1 overflows without trapping",
       .code = {0x81FC, 0xFFFF},
       .regs = {{REG_D0, 0x80000000}},
       .ccr = 0x0D,
       .wantCcr = 0x02},
      {.name = "DIVS -7 / 2: remainder takes the dividend's sign",
       .code = {0x81FC, 0x0002},
       .regs = {{REG_D0, 0xFFFFFFF9}},
       .wantRegs = {{REG_D0, 0xFFFFFFFD}},
       .wantCcr = 0x08},
      {.name = "DIVS 7 / -2",
       .code = {0x81FC, 0xFFFE},
       .regs = {{REG_D0, 7}},
       .wantRegs = {{REG_D0, 0x0001FFFD}},
       .wantCcr = 0x08},
      {.name = "DIVS 0x10000 / -2 = -32768 fits",
       .code = {0x81FC, 0xFFFE},
       .regs = {{REG_D0, 0x00010000}},
       .wantRegs = {{REG_D0, 0x00008000}},
       .wantCcr = 0x08},
      {.name = "DIVS 0x10000 / 2 = 32768 overflows",
       .code = {0x81FC, 0x0002},
       .regs = {{REG_D0, 0x00010000}},
       .wantCcr = 0x02},
      {.name = "DIVS 0 / 1", .code = {0x81FC, 0x0001}, .ccr = 0x1B, .wantCcr = 0x14},
      {.name = "DIVS D1,D0 uses D1's low word",
       .code = {0x81C1},
       .regs = {{REG_D0, 100}, {REG_D1, 0x12340007}},
       .wantRegs = {{REG_D0, 0x0002000E}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The zero divide stacks the address past every extension word; C is cleared
// and everything else kept.
TEST_F(MultiplyDivide, ZeroDivisorRaisesVectorFive) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> code;
    // A0 as the exception leaves it. The postincrement is not undone, so the (A0)+ row expects
    // 0x3002.
    uint32_t a0After;
    uint32_t stackedPc;
  };
  const Case cases[] = {
      {"DIVU #0,D0", {0x80FC, 0x0000}, 0x3000, CODE + 4},
      {"DIVS (A0)+,D0 steps first", {0x81D8}, 0x3002, CODE + 2},
      {"DIVU (4,A0),D0", {0x80E8, 0x0004}, 0x3000, CODE + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exception pushes a frame and moves A7, so the stack pointer is put back before the next
    // row.
    CpuRegs[REG_A7] = STACK;
    CpuRegs[REG_A0] = 0x3000;
    CpuRegs[REG_D0] = 0x12345678;
    // These two longs put a zero divisor at 0x3000 for (A0)+ and at 0x3004 for (4,A0).
    PokeLong(0x3000, 0);
    PokeLong(0x3004, 0);
    CpuPc = CODE;
    // All five flags start set, so a flag that is wrongly cleared shows up as well as a C that is
    // wrongly kept.
    CpuSetCcr(0x1F);
    Run(c.code);
    EXPECT_EQ(CpuPc, HandlerAddress(VEC_ZERO_DIVIDE));
    // The frame is the status word at offset 0 and the return address at offset 2.
    EXPECT_EQ(StackLong(2), c.stackedPc);
    // The mask drops the system byte of the stacked status register; 0x1F without C is 0x1E.
    EXPECT_EQ(StackWord(0) & 0x1F, 0x1E);
    EXPECT_EQ(CpuRegs[REG_D0], 0x12345678u);
    EXPECT_EQ(CpuRegs[REG_A0], c.a0After);
  }
}

// A faulted read gives a zero divisor: the zero divide is taken in the
// handler and the bus error after it, on top of its frame.
TEST_F(MultiplyDivide, FaultedDivisorTakesBothExceptions) {
  CpuRegs[REG_A0] = UNMAPPED;
  Run({0x80D0});
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_BUS_ERROR));
  // The bus error frame is on top: seven words, 14 bytes, with the faulting address at offset 2
  // and the program counter at offset 10.
  EXPECT_EQ(StackLong(2), UNMAPPED);
  // The bus error was taken with the program counter already at the zero divide handler, which
  // proves the order of the two.
  EXPECT_EQ(StackLong(10), HandlerAddress(VEC_ZERO_DIVIDE));
  // Beneath those 14 bytes lies the zero divide frame, whose return address is just past the
  // one-word DIVU.
  EXPECT_EQ(StackLong(14 + 2), CODE + 2);
}

TEST_F(MultiplyDivide, AddressRegisterSourcesStayIllegal) {
  // The first four words name an address register (mode 1) as source. 0xC0FD and 0x81FF use mode 7
  // with registers 5 and 7, which encode no addressing mode.
  for (uint16_t w : {0xC0C8, 0xC1C8, 0x80C8, 0x81C8, 0xC0FD, 0x81FF}) ExpectIllegal(w);
}

}  // namespace

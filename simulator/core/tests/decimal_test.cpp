// ABCD, SBCD and NBCD. CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Decimal = StepCaseFixture;

constexpr Size B = Size::BYTE;
constexpr Size L = Size::LONG;

// The destination register is in bits 9 to 11, the source in bits 0 to 2.
constexpr uint16_t ABCD_D0_D1 = 0xC300;
constexpr uint16_t SBCD_D0_D1 = 0x8300;
constexpr uint16_t NBCD_D0 = 0x4800;

// Every pair of decimal bytes, with and without X: the result is the decimal
// sum or difference modulo 100 and C the decimal carry or borrow.
TEST_F(Decimal, EveryDecimalPairAddsAndSubtracts) {
  // Puts the tens in the upper nibble: 47 becomes 0x47.
  const auto bcd = [](uint32_t v) { return (v / 10) << 4 | v % 10; };
  for (uint32_t d = 0; d < 100; ++d)
    for (uint32_t s = 0; s < 100; ++s)
      for (uint32_t x = 0; x < 2; ++x) {
        const uint32_t sum = d + s + x;
        // Signed, so that a borrow shows as a negative value. The lowest is 0 - 99 - 1 = -100, so
        // adding 100 before the modulo is enough to avoid a negative remainder: that case gives 0
        // with a borrow.
        const int32_t diff = static_cast<int32_t>(d) - static_cast<int32_t>(s) - static_cast<int32_t>(x);
        const struct {
          uint16_t code;
          uint32_t result;
          bool carry;
        } ops[] = {{ABCD_D0_D1, bcd(sum % 100), sum >= 100},
                   {SBCD_D0_D1, bcd(static_cast<uint32_t>((diff + 100) % 100)), diff < 0}};
        for (const auto& o : ops) {
          // The previous step moved the PC on; it is set back so that the one word at CODE is
          // executed each time.
          CpuPc = CODE;
          PokeWord(CODE, o.code);
          CpuRegs[REG_D0] = bcd(s);
          // The marker in the upper 24 bits must come back untouched, as the instructions work on
          // the low byte alone.
          CpuRegs[REG_D1] = 0xABCDEF00 | bcd(d);
          // Z goes in set because these instructions clear it on a nonzero result and do not set
          // it; a zero result therefore keeps 0x04, and a carry adds X and C, 0x11.
          CpuSetCcr(static_cast<uint16_t>(x << 4 | 0x04));
          CpuStep();
          ASSERT_EQ(CpuRegs[REG_D1], 0xABCDEF00 | o.result) << std::hex << o.code << " " << d << " " << s << " " << x;
          ASSERT_EQ(CpuGetCcr(), (o.carry ? 0x11 : 0) | (o.result ? 0 : 0x04)) << d << " " << s << " " << x;
        }
      }
}

// 0x45 + 0x38 is 0x7D in binary; the low digits make 13, past 9, so 6 is added for 0x83. 0x10 -
// 0x01 is 0x0F; the low digit borrowed, so 6 comes off for 0x09. Operands with digits above 9 have
// fixed results as well. A byte step through A7 is 2, which keeps the stack even: ABCD -(A7),-(A7)
// reads its source at 0x2002 and its destination at 0x2000.
TEST_F(Decimal, DigitCorrectionsAndFlags) {
  const StepCase cases[] = {
      {.name = "ABCD 0x45+0x38",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0x38}, {REG_D1, 0x45}},
       .wantRegs = {{REG_D1, 0x83}}},
      {.name = "ABCD 0x99+0x01 keeps Z clear",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0x01}, {REG_D1, 0x99}},
       .wantRegs = {{REG_D1, 0x00}},
       .wantCcr = 0x11},
      {.name = "ABCD 0x99+0x99+X",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0x99}, {REG_D1, 0x99}},
       .ccr = 0x14,
       .wantRegs = {{REG_D1, 0x99}},
       .wantCcr = 0x11},
      {.name = "ABCD keeps N and V",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0x01}, {REG_D1, 0x01}},
       .ccr = 0x0A,
       .wantRegs = {{REG_D1, 0x02}},
       .wantCcr = 0x0A},
      {.name = "ABCD 0x0A+0x00",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0x00}, {REG_D1, 0x0A}},
       .wantRegs = {{REG_D1, 0x10}}},
      {.name = "ABCD 0xFF+0xFF+X",
       .code = {ABCD_D0_D1},
       .regs = {{REG_D0, 0xFF}, {REG_D1, 0xFF}},
       .ccr = 0x10,
       .wantRegs = {{REG_D1, 0x55}}},
      {.name = "SBCD 0x10-0x01",
       .code = {SBCD_D0_D1},
       .regs = {{REG_D0, 0x01}, {REG_D1, 0x10}},
       .wantRegs = {{REG_D1, 0x09}}},
      {.name = "SBCD 0x00-0x01 borrows",
       .code = {SBCD_D0_D1},
       .regs = {{REG_D0, 0x01}},
       .ccr = 0x04,
       .wantRegs = {{REG_D1, 0x99}},
       .wantCcr = 0x11},
      {.name = "SBCD 0x00-0x99-X keeps Z",
       .code = {SBCD_D0_D1},
       .regs = {{REG_D0, 0x99}},
       .ccr = 0x14,
       .wantCcr = 0x15},
      {.name = "SBCD 0x0A-0x00",
       .code = {SBCD_D0_D1},
       .regs = {{REG_D1, 0x0A}},
       .wantRegs = {{REG_D1, 0x94}},
       .wantCcr = 0x11},
      {.name = "SBCD 0x00-0xFF-X",
       .code = {SBCD_D0_D1},
       .regs = {{REG_D0, 0xFF}},
       .ccr = 0x10,
       .wantRegs = {{REG_D1, 0xAA}},
       .wantCcr = 0x11},
      {.name = "NBCD 0x00", .code = {NBCD_D0}, .ccr = 0x0E, .wantCcr = 0x0E},
      {.name = "NBCD 0x00-X", .code = {NBCD_D0}, .ccr = 0x14, .wantRegs = {{REG_D0, 0x99}}, .wantCcr = 0x11},
      {.name = "NBCD 0x25, upper bits kept",
       .code = {NBCD_D0},
       .regs = {{REG_D0, 0x12345625}},
       .wantRegs = {{REG_D0, 0x12345675}},
       .wantCcr = 0x11},
      {.name = "NBCD (A0)+",
       .code = {0x4818},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, B, 0x01}},
       .wantRegs = {{REG_A0, 0x3001}},
       .wantMem = {{0x3000, B, 0x99}},
       .wantCcr = 0x11},
      {.name = "NBCD -(A7) steps by 2",
       .code = {0x4827},
       .mem = {{STACK - 2, B, 0x50}},
       .wantRegs = {{REG_A7, STACK - 2}},
       .wantMem = {{STACK - 2, B, 0x50}},
       .wantCcr = 0x11},
      {.name = "ABCD -(A7),-(A7)",
       .code = {0xCF0F},
       .regs = {{REG_A7, 0x2004}},
       .mem = {{0x2000, B, 0x19}, {0x2002, B, 0x23}},
       .wantRegs = {{REG_A7, 0x2000}},
       .wantMem = {{0x2000, B, 0x42}, {0x2002, B, 0x23}}},
      {.name = "SBCD -(A1),-(A2)",
       .code = {0x8509},
       .regs = {{REG_A1, 0x2001}, {REG_A2, 0x3001}},
       .mem = {{0x2000, B, 0x19}, {0x3000, B, 0x23}},
       .wantRegs = {{REG_A1, 0x2000}, {REG_A2, 0x3000}},
       .wantMem = {{0x3000, B, 0x04}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Four ABCD -(A0),-(A1) add two eight-digit numbers from the low byte up; Z
// survives only when every byte of the sum is zero.
TEST_F(Decimal, MultiByteChainCarriesXAndKeepsZ) {
  struct Case {
    uint32_t a, b, sum;
    uint16_t ccr;
  };
  const Case cases[] = {
      {0x12345678, 0x87654322, 0x00000000, 0x15},
      {0x00000001, 0x00000000, 0x00000001, 0x00},
      {0x01000000, 0x99000000, 0x00000000, 0x15},
      {0x00009999, 0x00000001, 0x00010000, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    PokeLong(0x2000, c.a);
    PokeLong(0x3000, c.b);
    // One past the long: the first predecrement reaches 0x2003, the lowest byte in big-endian
    // order.
    CpuRegs[REG_A0] = 0x2004;
    CpuRegs[REG_A1] = 0x3004;
    CpuPc = CODE;
    PokeWords(CODE, {0xC308, 0xC308, 0xC308, 0xC308});
    // X must start clear and Z set, or the chain would begin with a false carry and could not
    // report zero. For 0x9999 + 1 the bytes run 00 with carry, 00 with carry, 01, 00: the third
    // clears Z and the final zero byte does not bring it back.
    CpuSetCcr(0x04);
    for (int i = 0; i < 4; ++i) CpuStep();
    EXPECT_EQ(PeekLong(0x3000), c.sum);
    EXPECT_EQ(CpuGetCcr(), c.ccr);
    EXPECT_EQ(CpuRegs[REG_A1], 0x3000u);
  }
}

// These words ask NBCD for an address register, a PC-relative operand and an immediate, none of
// which is a byte it may alter.
TEST_F(Decimal, WordsOutsideTheFormsStayIllegal) {
  for (uint16_t w : {0x4808, 0x483A, 0x483C}) ExpectIllegal(w);
}

}  // namespace

// BTST, BCHG, BCLR and BSET. CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Bit = StepCaseFixture;

constexpr Size B = Size::BYTE;

// For a data register the number is taken modulo 32, so 33 tests bit 1 and 39 sets bit 7. Z
// becomes the inverse of the bit as it was before any change, and the other flags stay: with bit 1
// set CCR goes from 0x1F to 0x1B, with it clear from 0x1B to 0x1F.
TEST_F(Bit, RegisterDestinationsTakeTheNumberModulo32) {
  // BCHG D0,D0 has the same register as number and target, so the number must be read first: 5
  // picks bit 5, which is clear in 0x05, giving 0x25 and Z.
  const StepCase cases[] = {
      {.name = "BTST D1,D0 with 33 tests bit 1 (set)",
       .code = {0x0300},
       .regs = {{REG_D0, 2}, {REG_D1, 33}},
       .ccr = 0x1F,
       .wantCcr = 0x1B},
      {.name = "BTST D1,D0 with 33 tests bit 1 (clear)",
       .code = {0x0300},
       .regs = {{REG_D0, 0xFFFFFFFD}, {REG_D1, 33}},
       .ccr = 0x1B,
       .wantCcr = 0x1F},
      {.name = "BSET #31,D0", .code = {0x08C0, 0x001F}, .wantRegs = {{REG_D0, 0x80000000}}, .wantCcr = 0x04},
      {.name = "BSET #39,D0 sets bit 7", .code = {0x08C0, 0x0027}, .wantRegs = {{REG_D0, 0x80}}, .wantCcr = 0x04},
      {.name = "BCHG D0,D0 uses the number before the change",
       .code = {0x0140},
       .regs = {{REG_D0, 5}},
       .wantRegs = {{REG_D0, 0x25}},
       .wantCcr = 0x04},
      {.name = "BCHG D3,D4 clears a set bit",
       .code = {0x0744},
       .regs = {{REG_D3, 16}, {REG_D4, 0x10000}},
       .ccr = 0x0F,
       .wantRegs = {{REG_D4, 0}},
       .wantCcr = 0x0B},
      {.name = "BCLR #3,D2 on a set bit",
       .code = {0x0882, 0x0003},
       .regs = {{REG_D2, 0xFFFFFFFF}},
       .ccr = 0x04,
       .wantRegs = {{REG_D2, 0xFFFFFFF7}},
       .wantCcr = 0x00},
      {.name = "BCLR #3,D2 on a clear bit", .code = {0x0882, 0x0003}, .regs = {{REG_D2, 0xFFFFFFF7}}, .wantCcr = 0x04},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// In memory the operand is a single byte and the number counts modulo 8: 15 sets bit 7 of the byte
// at A0 and must not reach the next byte, which the row checks too. As with other byte accesses,
// A7 steps by 2 and the other address registers by 1.
TEST_F(Bit, MemoryDestinationsTakeTheNumberModulo8) {
  // For BTST #2,(d16,PC) the bit number takes the word at CODE+2 and the displacement the one at
  // CODE+4, so the base is CODE+4 and 0x10 leads to CODE+0x14. At the unserved address the read
  // yields 0, so the tested bit counts as clear and Z is set, and the frame keeps the read
  // although a write follows.
  const StepCase cases[] = {
      {.name = "BTST D1,(A0) with 9 tests bit 1",
       .code = {0x0310},
       .regs = {{REG_D1, 9}, {REG_A0, 0x2000}},
       .mem = {{0x2000, B, 0x02}},
       .ccr = 0x04,
       .wantCcr = 0x00},
      {.name = "BSET #15,(A0) sets bit 7 of the byte",
       .code = {0x08D0, 0x000F},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, B, 0x01}, {0x2001, B, 0x00}},
       .wantMem = {{0x2000, B, 0x81}, {0x2001, B, 0}},
       .wantCcr = 0x04},
      {.name = "BCLR D1,(A0) with 0x0F clears bit 7",
       .code = {0x0390},
       .regs = {{REG_D1, 0x0F}, {REG_A0, 0x2000}},
       .mem = {{0x2000, B, 0xFF}},
       .wantMem = {{0x2000, B, 0x7F}}},
      {.name = "BSET D1,(A7)+ steps by 2",
       .code = {0x03DF},
       .mem = {{STACK, B, 0}},
       .wantRegs = {{REG_A7, STACK + 2}},
       .wantMem = {{STACK, B, 1}},
       .wantCcr = 0x04},
      {.name = "BSET D1,(A2)+ steps by 1",
       .code = {0x03DA},
       .regs = {{REG_A2, 0x2000}},
       .wantRegs = {{REG_A2, 0x2001}},
       .wantMem = {{0x2000, B, 1}},
       .wantCcr = 0x04},
      {.name = "BTST D1,-(A7) steps by 2",
       .code = {0x0327},
       .mem = {{STACK - 2, B, 1}},
       .wantRegs = {{REG_A7, STACK - 2}}},
      {.name = "BCHG #1,abs.L",
       .code = {0x0879, 0x0001, 0x0000, 0x2000},
       .mem = {{0x2000, B, 0x03}},
       .wantMem = {{0x2000, B, 0x01}}},
      {.name = "BTST D0,#0x81 with 7", .code = {0x013C, 0x0081}, .regs = {{REG_D0, 7}}, .ccr = 0x04},
      {.name = "BTST D0,#0x81 with 8", .code = {0x013C, 0x0081}, .regs = {{REG_D0, 8}}, .ccr = 0x04},
      {.name = "BTST D0,#0x81 with 9", .code = {0x013C, 0x0081}, .regs = {{REG_D0, 9}}, .wantCcr = 0x04},
      {.name = "BTST #2,(d16,PC) counts from the displacement word",
       .code = {0x083A, 0x0002, 0x0010},
       .mem = {{CODE + 0x14, B, 0x04}},
       .ccr = 0x04},
      {.name = "BTST #2,(d16,PC) of a clear bit",
       .code = {0x083A, 0x0002, 0x0010},
       .mem = {{CODE + 0x14, B, 0xFB}},
       .wantCcr = 0x04},
      {.name = "BSET D1,(A0) at an unserved address: Z from 0",
       .code = {0x03D0},
       .regs = {{REG_A0, UNMAPPED}},
       .ccr = 0x1B,
       .wantCcr = 0x1F,
       .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Most of these are changing forms aimed at PC-relative or immediate operands, or forms with an
// immediate number aimed at an address register. 0x083C is BTST with both number and operand
// immediate, which is illegal although BTST D0,#imm is not.
TEST_F(Bit, WordsOutsideTheFormsStayIllegal) {
  for (uint16_t w : {0x083C, 0x08FA, 0x017C, 0x087A, 0x01FB, 0x0808, 0x0848}) ExpectIllegal(w);
}

using BitOrder = AccessOrderFixture;

// The bit number word is fetched before any displacement, and the operand is touched only after
// both. BTST must end with its read; the changing forms write back to the address they read. The
// PC-relative row reads ff0014, which is ff0004 + 0x10.
TEST_F(BitOrder, AccessOrders) {
  const AccessOrderCase cases[] = {
      {"BCHG #0,(A0): number, read, write", {0x0850, 0x0000}, {"rw ff0000", "rw ff0002", "rb ff8000", "wb ff8000"}},
      {"BSET #0,(2,A0): number before the displacement",
       {0x08E8, 0x0000, 0x0002},
       {"rw ff0000", "rw ff0002", "rw ff0004", "rb ff8002", "wb ff8002"}},
      {"BTST D0,(A0)+ only reads", {0x0118}, {"rw ff0000", "rb ff8000"}},
      {"BTST #2,(16,PC)", {0x083A, 0x0002, 0x0010}, {"rw ff0000", "rw ff0002", "rw ff0004", "rb ff0014"}},
  };
  for (const AccessOrderCase& c : cases) RunOrderCase(c);
}

}  // namespace

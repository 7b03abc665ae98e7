// ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR. CCR bits: X 0x10, N 0x08, Z 0x04,
// V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Shift = StepCaseFixture;

constexpr Size W = Size::WORD;

// A register count is taken modulo 64, not by operand size: LSR.L by 32 empties the register and
// leaves bit 31 in C and X, by 33 it leaves them clear, and by 64 nothing moves. A count of zero
// clears C but keeps X, so CCR 0x13 becomes 0x18 for 0x80000001. ASL sets V when the sign changes
// at any step, not by comparing the first and last values.
TEST_F(Shift, ArithmeticAndLogical) {
  const StepCase cases[] = {
      {.name = "ASR.B #2 of 0x80",
       .code = {0xE400},
       .regs = {{REG_D0, 0x80}},
       .ccr = 0x11,
       .wantRegs = {{REG_D0, 0xE0}},
       .wantCcr = 0x08},
      {.name = "ASR.B #2 of 0xFFFFFF80",
       .code = {0xE400},
       .regs = {{REG_D0, 0xFFFFFF80}},
       .wantRegs = {{REG_D0, 0xFFFFFFE0}},
       .wantCcr = 0x08},
      {.name = "ASR.W #1 keeps the upper word",
       .code = {0xE240},
       .regs = {{REG_D0, 0x12348000}},
       .wantRegs = {{REG_D0, 0x1234C000}},
       .wantCcr = 0x08},
      {.name = "ASL.B #8 of 0xFF",
       .code = {0xE100},
       .regs = {{REG_D0, 0xFF}},
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x17},
      {.name = "ASL.B #8 of 0", .code = {0xE100}, .ccr = 0x13, .wantCcr = 0x04},
      {.name = "ASL.W #1 of 0x4000 overflows",
       .code = {0xE340},
       .regs = {{REG_D0, 0x4000}},
       .wantRegs = {{REG_D0, 0x8000}},
       .wantCcr = 0x0A},
      {.name = "ASL.W #1 of 0xC000 keeps the sign",
       .code = {0xE340},
       .regs = {{REG_D0, 0xC000}},
       .wantRegs = {{REG_D0, 0x8000}},
       .wantCcr = 0x19},
      {.name = "ASL.L D1,D0 by 33",
       .code = {0xE3A0},
       .regs = {{REG_D0, 0xFFFFFFFF}, {REG_D1, 33}},
       .ccr = 0x11,
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x06},
      {.name = "LSR.L D1,D0 by 32",
       .code = {0xE2A8},
       .regs = {{REG_D0, 0x80000001}, {REG_D1, 32}},
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x15},
      {.name = "LSR.L D1,D0 by 33",
       .code = {0xE2A8},
       .regs = {{REG_D0, 0x80000001}, {REG_D1, 33}},
       .ccr = 0x11,
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x04},
      {.name = "LSR.L D1,D0 by 64 is by 0",
       .code = {0xE2A8},
       .regs = {{REG_D0, 0x80000001}, {REG_D1, 64}},
       .ccr = 0x13,
       .wantCcr = 0x18},
      {.name = "LSR.L D1,D0 by 0x100 is by 0",
       .code = {0xE2A8},
       .regs = {{REG_D0, 0x80000001}, {REG_D1, 0x100}},
       .ccr = 0x03,
       .wantCcr = 0x08},
      {.name = "LSL.B D1,D0 by 9",
       .code = {0xE328},
       .regs = {{REG_D0, 0xABCDEFFF}, {REG_D1, 9}},
       .ccr = 0x11,
       .wantRegs = {{REG_D0, 0xABCDEF00}},
       .wantCcr = 0x04},
      {.name = "LSL.W #8 from a count field of 0",
       .code = {0xE148},
       .regs = {{REG_D0, 0x00FF}},
       .wantRegs = {{REG_D0, 0xFF00}},
       .wantCcr = 0x08},
      {.name = "LSL.L D0,D0 counts before writing",
       .code = {0xE1A8},
       .regs = {{REG_D0, 4}},
       .wantRegs = {{REG_D0, 0x40}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Plain rotates copy the last bit carried round into C and leave X alone. The ROX forms treat X as
// one more bit of the ring: ROXL.L #2 of 0x40000000 with X set goes to 0x80000001 with X clear,
// then to 2 with X and C set. With a count of zero they copy X into C, where the other forms clear
// it.
TEST_F(Shift, Rotates) {
  const StepCase cases[] = {
      {.name = "ROL.B #1 of 0x80 keeps X",
       .code = {0xE318},
       .regs = {{REG_D0, 0x80}},
       .ccr = 0x10,
       .wantRegs = {{REG_D0, 0x01}},
       .wantCcr = 0x11},
      {.name = "ROL.W #4",
       .code = {0xE958},
       .regs = {{REG_D0, 0x1234}},
       .wantRegs = {{REG_D0, 0x2341}},
       .wantCcr = 0x01},
      {.name = "ROL.L #8",
       .code = {0xE198},
       .regs = {{REG_D0, 0x12345678}},
       .ccr = 0x01,
       .wantRegs = {{REG_D0, 0x34567812}}},
      {.name = "ROR.W #1 of 0x8001",
       .code = {0xE258},
       .regs = {{REG_D0, 0x8001}},
       .wantRegs = {{REG_D0, 0xC000}},
       .wantCcr = 0x09},
      {.name = "ROR.W #1 of 0x8000", .code = {0xE258}, .regs = {{REG_D0, 0x8000}}, .wantRegs = {{REG_D0, 0x4000}}},
      {.name = "ROR.L D1,D0 by 63 is left by 1",
       .code = {0xE2B8},
       .regs = {{REG_D0, 0x80000001}, {REG_D1, 0xFFFFFFFF}},
       .wantRegs = {{REG_D0, 3}}},
      {.name = "ROXL.W #1 with X",
       .code = {0xE350},
       .regs = {{REG_D0, 0x8000}},
       .ccr = 0x10,
       .wantRegs = {{REG_D0, 0x0001}},
       .wantCcr = 0x11},
      {.name = "ROXL.L #2 with X",
       .code = {0xE590},
       .regs = {{REG_D0, 0x40000000}},
       .ccr = 0x10,
       .wantRegs = {{REG_D0, 2}},
       .wantCcr = 0x11},
      {.name = "ROXR.L #1 with X", .code = {0xE290}, .ccr = 0x10, .wantRegs = {{REG_D0, 0x80000000}}, .wantCcr = 0x08},
      {.name = "ROXR.B D1,D0 by 0 copies X to C",
       .code = {0xE230},
       .regs = {{REG_D0, 0x55}},
       .ccr = 0x12,
       .wantCcr = 0x11},
      {.name = "ROXR.B D1,D0 by 0 without X", .code = {0xE230}, .regs = {{REG_D0, 0x55}}, .ccr = 0x01},
      {.name = "ROXL.W D1,D0 by 0", .code = {0xE370}, .regs = {{REG_D0, 0x8000}}, .ccr = 0x10, .wantCcr = 0x19},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The memory forms have no count and move a word by one place. In the two faulting rows the flags
// are those of a zero operand: ROXR brings the set X into bit 15, giving N, and LSL of zero gives
// Z. Both expect a single fault, on the read.
TEST_F(Shift, MemoryWordsShiftByOne) {
  const StepCase cases[] = {
      {.name = "ROXL.W (A0)",
       .code = {0xE5D0},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0x8001}},
       .wantMem = {{0x2000, W, 0x0002}},
       .wantCcr = 0x11},
      {.name = "ROL.W (A0)",
       .code = {0xE7D0},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0x8001}},
       .wantMem = {{0x2000, W, 0x0003}},
       .wantCcr = 0x01},
      {.name = "LSR.W (A0)+",
       .code = {0xE2D8},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0x0003}},
       .wantRegs = {{REG_A0, 0x2002}},
       .wantMem = {{0x2000, W, 0x0001}},
       .wantCcr = 0x11},
      {.name = "ASL.W -(A7)",
       .code = {0xE1E7},
       .mem = {{STACK - 2, W, 0x4000}},
       .wantRegs = {{REG_A7, STACK - 2}},
       .wantMem = {{STACK - 2, W, 0x8000}},
       .wantCcr = 0x0A},
      {.name = "ASR.W abs.W",
       .code = {0xE0F8, 0x2000},
       .mem = {{0x2000, W, 0x8001}},
       .wantMem = {{0x2000, W, 0xC000}},
       .wantCcr = 0x19},
      {.name = "ROR.W (2,A0)",
       .code = {0xE6E8, 0x0002},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2002, W, 0x0001}},
       .wantMem = {{0x2002, W, 0x8000}},
       .wantCcr = 0x09},
      {.name = "ROXR.W at an unserved address writes X into the top",
       .code = {0xE4D0},
       .regs = {{REG_A0, UNMAPPED}},
       .ccr = 0x10,
       .wantCcr = 0x08,
       .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
      {.name = "LSL.W at an odd address",
       .code = {0xE3D0},
       .regs = {{REG_A0, 0x2001}},
       .ccr = 0x1B,
       .wantCcr = 0x04,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x2001, FAULT_READ}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Shift, WordsOutsideTheFormsStayIllegal) {
  // 0xE0C0, 0xE0C8 and 0xE7C7 name registers, which the memory form does not take. 0xE0FA, 0xE0FB
  // and 0xE0FC are PC-relative and immediate operands, which cannot be written. The last three
  // have bit 11 set, which must be clear in a memory shift.
  for (uint16_t w : {0xE0C0, 0xE0C8, 0xE0FA, 0xE0FB, 0xE0FC, 0xE7C7, 0xE8C0, 0xEAD0, 0xEFF9}) ExpectIllegal(w);
}

// The shifts as the manual describes them: n single steps of one place.
struct ShiftForm {
  const char* name;
  // These numbers equal the type field in bits 3 and 4 of the register-form word, so the sweep
  // below shifts them straight into the opcode.
  uint16_t kind;  // 0 arithmetic, 1 logical, 2 rotate through X, 3 rotate
  bool left;
};
constexpr ShiftForm SHIFT_FORMS[] = {{"ASR", 0, false},  {"ASL", 0, true},  {"LSR", 1, false}, {"LSL", 1, true},
                                     {"ROXR", 2, false}, {"ROXL", 2, true}, {"ROR", 3, false}, {"ROL", 3, true}};

struct Shifted {
  uint32_t value;
  uint16_t ccr;
};

// Reference model for the sweep below. It takes bits as 8, 16 or 32 and a v with nothing set above
// that width, and moves one place per pass, so its result does not depend on how the host treats
// large shift counts.
Shifted ShiftStepByStep(const ShiftForm& form, unsigned bits, uint32_t v, unsigned n, uint16_t ccr) {
  // Shifting a 32-bit value by 32 is undefined in C++, so the long mask is written out.
  const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  const uint32_t msb = 1u << (bits - 1);
  bool x = ccr & 0x10;
  // This is the C that a count of zero leaves: a copy of X for the rotates through X, clear for
  // the rest. With a nonzero count the loop overwrites it.
  bool c = form.kind == 2 && x;
  bool overflow = false;
  for (unsigned i = 0; i < n; ++i) {
    const bool top = v & msb;
    const bool bottom = v & 1;
    if (form.left) {
      // The bit entering at the bottom is the one leaving the top for a rotate, the old X for a
      // rotate through X, and zero for ASL and LSL.
      const bool in = form.kind == 3 ? top : form.kind == 2 && x;
      v = ((v << 1) & mask) | in;
      c = top;
      // The flag is sticky. ASL.B #2 of 0x40 goes 0x80, then 0x00: the sign ends as it began, yet
      // V stays set from the first step.
      overflow |= form.kind == 0 && ((v & msb) != 0) != top;
    } else {
      // ASR feeds the sign bit back in, which keeps a negative operand negative.
      const bool in = form.kind == 3 ? bottom : form.kind == 2 ? x : form.kind == 0 && top;
      v = (v >> 1) | (in ? msb : 0);
      c = bottom;
    }
    // X changes after the entering bit was chosen, since a rotate through X must insert the X of
    // the previous step. Plain rotates never touch it.
    if (form.kind != 3) x = c;
  }
  const auto flag = [](bool b, uint16_t bit) { return static_cast<uint16_t>(b ? bit : 0); };
  return {v, static_cast<uint16_t>(flag(x, 0x10) | flag(v & msb, 0x08) | flag(v == 0, 0x04) | flag(overflow, 0x02) |
                                   flag(c, 0x01))};
}

// Every form, size and count 0 to 64 (register) or 1 to 8 (immediate) over
// operands that catch lost carries and sign changes, with X clear and set.
// Also keeps the sanitizer build honest about host shift widths.
TEST_F(Shift, EveryCountAtEverySizeMatchesSingleSteps) {
  // Filler for the part of D0 above a byte or word operand, which must survive the shift.
  constexpr uint32_t D0_UPPER = 0xA5A5A5A5;
  constexpr uint32_t D1_UPPER = 0x12345640;  // bits 6 and up, ignored by the count
  // Counts mismatches over the whole sweep, not per form.
  int failures = 0;
  for (const ShiftForm& form : SHIFT_FORMS) {
    for (unsigned sizeField = 0; sizeField < 3; ++sizeField) {
      const unsigned bits = 8u << sizeField;
      const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
      const uint32_t msb = 1u << (bits - 1);
      // Single bits at both ends catch a bit lost on the way out, the full masks and msb >> 1
      // catch sign changes, and the mixed patterns catch wrong positions.
      const uint32_t operands[] = {0, 1, msb, msb >> 1, mask, mask >> 1, msb | 1, 0x5A5A5A5A & mask, 0x0F0F0F0F & mask};
      // Bit 8 is the direction, bits 6 and 7 the size and bits 3 and 4 the type. LSR.W gives
      // 0xE048 before the count is added.
      const uint16_t word = static_cast<uint16_t>(0xE000 | (form.left ? 0x0100 : 0) | sizeField << 6 | form.kind << 3);
      // One loop covers both count sources: 0 to 64 are register counts, and 65 to 72 stand for
      // the immediates 1 to 8.
      for (unsigned count = 0; count <= 64 + 8; ++count) {
        const bool immediate = count > 64;
        // A register count of 64 wraps to 0, so the model is asked for no steps at all.
        const unsigned n = immediate ? count - 64 : count % 64;
        // The immediate field has three bits, and 8 is stored as 0. In the register form, 0x0200
        // selects D1 and 0x0020 says the count is in a register.
        const uint16_t op = immediate ? static_cast<uint16_t>(word | (n & 7) << 9)
                                      : static_cast<uint16_t>(word | 0x0220);  // count in D1
        for (uint32_t operand : operands) {
          // The two values are complements: one starts with X clear and the other flags set, the
          // other the reverse. A flag left stale therefore differs from the expected one in at
          // least one of them.
          for (uint16_t ccr : {0x0F, 0x10}) {
            CpuPc = CODE;
            PokeWord(CODE, op);
            CpuRegs[REG_D0] = (D0_UPPER & ~mask) | operand;
            // The low six bits of D1_UPPER are zero, so adding the count leaves it intact modulo
            // 64.
            CpuRegs[REG_D1] = D1_UPPER + count;
            CpuSetCcr(ccr);
            CpuStep();
            const Shifted want = ShiftStepByStep(form, bits, operand, n, ccr);
            const uint32_t wantD0 = (D0_UPPER & ~mask) | want.value;
            // D1 and the program counter are compared too, so a handler that alters its count
            // register or fetches an extra word fails.
            const bool ok = CpuRegs[REG_D0] == wantD0 && CpuGetCcr() == want.ccr && CpuPc == CODE + 2 &&
                            CpuRegs[REG_D1] == D1_UPPER + count;
            EXPECT_TRUE(ok) << form.name << "."
                            << "BWL"[sizeField] << (immediate ? " #" : " D1 ") << count << " of 0x" << std::hex
                            << operand << " ccr 0x" << ccr << ": got 0x" << CpuRegs[REG_D0] << " ccr 0x" << CpuGetCcr()
                            << ", want 0x" << wantD0 << " ccr 0x" << want.ccr;
            // Gives up at the 21st mismatch, so that one broken form does not flood the output.
            if (!ok && ++failures > 20) return;
          }
        }
      }
    }
  }
}

using ShiftOrder = AccessOrderFixture;

// The displacement word at ff0002 is fetched before the operand is read, and the write goes to the
// address just read.
TEST_F(ShiftOrder, MemoryFormsReadThenWriteTheWord) {
  const AccessOrderCase cases[] = {
      {"ASL.W (A0)", {0xE1D0}, {"rw ff0000", "rw ff8000", "ww ff8000"}},
      {"ROXR.W (4,A0)", {0xE4E8, 0x0004}, {"rw ff0000", "rw ff0002", "rw ff8004", "ww ff8004"}},
  };
  for (const AccessOrderCase& c : cases) RunOrderCase(c);
}

}  // namespace

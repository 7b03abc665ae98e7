#pragma once
// One instruction per table row: the row's registers, flags and memory are
// set, its words placed at CODE, CpuStep runs, and then every register, the
// flags, PC and the row's memory are compared. Registers a row does not name
// must come out unchanged.
//
//   const StepCase cases[] = {
//       {.name = "MOVE.W D1,D0", .code = {0x3001},
//        .regs = {{REG_D1, 0x8000}}, .ccr = 0x1F,
//        .wantRegs = {{REG_D0, 0x8000}}, .wantCcr = 0x18},
//   };
//   for (const StepCase& c : cases) RunCase(c);
//
// PC must come out past the row's words, or at .wantPc for a jump.
// A row with a fault expects the instruction to end in a bus or address error:
// PC at the handler, and the 14-byte frame on the supervisor stack, whose
// stacked PC is the one PC would have had.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulator/core/operand.h"
#include "simulator/core/tests/cpu_fixture.h"

struct RegValue {
  int reg;  // REG_D0 to REG_A7
  uint32_t value;
};

struct MemValue {
  uint32_t address;
  Size size;
  uint32_t value;
};

struct FaultFrame {
  int32_t vector;  // VEC_BUS_ERROR or VEC_ADDRESS_ERROR
  uint32_t address;
  FaultAccess access;
};

struct StepCase {
  const char* name;
  std::vector<uint16_t> code;
  std::vector<RegValue> regs = {};
  std::vector<MemValue> mem = {};
  uint16_t ccr = 0;
  std::vector<RegValue> wantRegs = {};
  std::vector<MemValue> wantMem = {};
  uint16_t wantCcr = 0;
  std::optional<FaultFrame> fault = {};
  std::optional<uint32_t> wantPc = {};
};

class StepCaseFixture : public CpuFixture {
 protected:
  static constexpr uint32_t FAULT_FRAME_SIZE = 14;

  static void PokeSized(uint32_t a, Size size, uint32_t v) {
    if (size == Size::BYTE) RamStoreByteAt(a, static_cast<uint8_t>(v));
    else if (size == Size::WORD) PokeWord(a, static_cast<uint16_t>(v));
    else PokeLong(a, v);
  }
  static uint32_t PeekSized(uint32_t a, Size size) {
    if (size == Size::BYTE) return RamByteAt(a);
    if (size == Size::WORD) return PeekWord(a);
    return PeekLong(a);
  }

  // Each row starts from zeroed RAM above the vectors, zeroed registers,
  // supervisor mode and the stack at STACK.
  static void RunCase(const StepCase& c) {
    SCOPED_TRACE(c.name);
    std::fill(RamMemory + 0x400, RamMemory + RAM_SIZE, uint8_t{0});
    std::fill(std::begin(CpuRegs), std::end(CpuRegs), 0u);
    CpuRegs[REG_A7] = STACK;
    CpuPc = CODE;
    CpuSetSr(0x2700);
    CpuSetCcr(c.ccr);
    for (const RegValue& r : c.regs) CpuRegs[r.reg] = r.value;
    for (const MemValue& m : c.mem) PokeSized(m.address, m.size, m.value);
    uint32_t want[16];
    std::copy(std::begin(CpuRegs), std::end(CpuRegs), want);
    for (const RegValue& r : c.wantRegs) want[r.reg] = r.value;
    const uint32_t next = c.wantPc.value_or(CODE + 2 * static_cast<uint32_t>(c.code.size()));

    uint32_t a = CODE;
    for (uint16_t w : c.code) PokeWord(a, w), a += 2;
    CpuStep();

    if (c.fault) {
      EXPECT_EQ(CpuPc, HandlerAddress(c.fault->vector));
      want[REG_A7] -= FAULT_FRAME_SIZE;
      EXPECT_EQ(StackWord(0), c.fault->access == FAULT_READ ? 0x10 : 0) << "read/write bit";
      EXPECT_EQ(StackLong(2), c.fault->address) << "fault address";
      EXPECT_EQ(StackWord(6), c.code.front()) << "instruction word";
      EXPECT_EQ(StackWord(8) & 0x1F, c.wantCcr) << "flags before the exception";
      EXPECT_EQ(StackLong(10), next) << "stacked PC";
    } else {
      EXPECT_EQ(CpuPc, next);
      EXPECT_EQ(CpuGetCcr(), c.wantCcr);
    }
    EXPECT_FALSE(CpuHalted);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(CpuRegs[r], want[r]) << (r < 8 ? "D" : "A") << r % 8;
    for (const MemValue& m : c.wantMem) EXPECT_EQ(PeekSized(m.address, m.size), m.value) << "at " << m.address;
  }

  // The illegal-instruction exception, with the word's own address stacked.
  static void ExpectIllegal(uint16_t word) {
    SCOPED_TRACE(word);
    CpuRegs[REG_A7] = STACK;
    CpuPc = CODE;
    PokeWords(CODE, {word, 0, 0, 0});
    CpuStep();
    EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL));
    EXPECT_EQ(StackLong(2), CODE);
  }
};

/*
 * Tests the operand helpers that instruction handlers are built on: index-word decoding, the
 * three-bit quick field and read-modify-write through EaModify. The first two are called directly
 * with chosen words. EaModify needs a running instruction, so OpTestNot is installed in the opcode
 * table under a spare word and stepped. One test compares its registers, memory, flags and faults,
 * the other the order of its bus accesses.
 */
#include <gtest/gtest.h>

#include "simulator/core/handlers/family.h"
#include "simulator/core/tests/logging_device.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Operand = StepCaseFixture;

// Bit 15 of the extension word picks D or A, bits 12 to 14 the register, bit 11 word or long, and
// the low byte is a signed displacement. For 0x18F0 that is D1.L plus -0x10.
TEST_F(Operand, IndexAddress) {
  struct Case {
    const char* name;
    uint16_t ext;
    uint32_t want;
  };
  CpuRegs[REG_D1] = 0x0001FFFF;
  CpuRegs[REG_A3] = 0x7FFF0010;
  const Case cases[] = {
      {"D1.W is sign-extended", 0x1000, 0x1000 - 1},
      {"D1.L is whole", 0x1800, 0x1000 + 0x1FFFF},
      {"negative d8", 0x18F0, 0x1000 + 0x1FFFF - 0x10},
      {"A3.W", 0xB000, 0x1000 + 0x10},
      {"A3.L", 0xB87F, 0x7FFF1010 + 0x7F},
      {"bits 8 to 10 are ignored", 0x1700, 0x1000 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(EaIndexAddress(0x1000, c.ext), c.want) << c.name;
}

// The field is bits 9 to 11, shared by ADDQ and the immediate shifts.
TEST_F(Operand, QuickDataFieldOfZeroIsEight) {
  EXPECT_EQ(QuickData(0x5080), 8u) << "ADDQ.L #8,D0";
  EXPECT_EQ(QuickData(0x5E80), 7u) << "ADDQ.L #7,D0";
  EXPECT_EQ(QuickData(0xE248), 1u) << "LSR.W #1,D0";
}

// A stand-in read-modify-write instruction, NOT.S <ea>, built only from the
// engine, to pin what EaModify promises every family.
template <Size S, Mode M>
void OpTestNot(uint16_t op) {
  FlagsSetLogic<S>(EaModify<S, M>(EaRegister(op), [](uint32_t v) { return ~v; }));
}

// Words with no instruction of their own; the register field is bits 0 to 2.
constexpr uint16_t STAND_IN = 0x4E78;

TEST_F(Operand, ReadModifyWrite) {
  struct Case {
    StepCase step;
    OpcodeHandler handler;
  };
  const Case cases[] = {
      {{.name = "byte Dn keeps the upper bits",
        .code = {STAND_IN | 0},
        .regs = {{REG_D0, 0x123456F0}},
        .ccr = 0x1F,
        .wantRegs = {{REG_D0, 0x1234560F}},
        .wantCcr = 0x10},
       OpTestNot<Size::BYTE, Mode::D_REG>},
      {{.name = "(A7)+ byte steps by 2 after the write",
        .code = {STAND_IN | 7},
        .mem = {{STACK, Size::BYTE, 0xFF}},
        .wantRegs = {{REG_A7, STACK + 2}},
        .wantMem = {{STACK, Size::BYTE, 0}},
        .wantCcr = 0x04},
       OpTestNot<Size::BYTE, Mode::A_POSTINC>},
      {{.name = "-(A0) word",
        .code = {STAND_IN | 0},
        .regs = {{REG_A0, 0x2002}},
        .mem = {{0x2000, Size::WORD, 0x00FF}},
        .wantRegs = {{REG_A0, 0x2000}},
        .wantMem = {{0x2000, Size::WORD, 0xFF00}},
        .wantCcr = 0x08},
       OpTestNot<Size::WORD, Mode::A_PREDEC>},
      {{.name = "an unserved address faults once, on the read",
        .code = {STAND_IN | 0},
        .regs = {{REG_A0, UNMAPPED}},
        .wantCcr = 0x08,
        .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_READ}},
       OpTestNot<Size::LONG, Mode::A_IND>},
  };
  for (const Case& c : cases) {
    // Several rows use the word STAND_IN | 0 with different handlers, so the table entry is
    // replaced just before its row runs.
    SetHandler(c.step.code.front(), c.handler);
    RunCase(c.step);
  }
}

TEST_F(Operand, ReadModifyWriteOrder) {
  logging_device::Register();
  CpuPc = logging_device::BASE;
  logging_device::PokeWords(logging_device::BASE, {STAND_IN, 0x0010});
  SetHandler(STAND_IN, OpTestNot<Size::WORD, Mode::A_DISP>);
  // The operand lies in the same device as the code, so fetches and data accesses land in one log.
  CpuRegs[REG_A0] = 0xFF8000;
  CpuStep();
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002", "rw ff8010", "ww ff8010"};
  EXPECT_EQ(logging_device::Log, expected);
  // The word read as zero, and its complement was written back.
  EXPECT_EQ(logging_device::WordAt(0x8010), 0xFFFF);
}

}  // namespace

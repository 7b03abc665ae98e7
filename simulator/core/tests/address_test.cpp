/*
 * Runs MOVEA, LEA and PEA and checks the registers, memory and flags they leave, the faults they
 * raise and the order of their bus accesses. Most tests are tables of StepCase rows, where a row
 * gives the instruction words, the starting state and the wanted state. Further tests compare
 * entries of the dispatch table and try words that have no valid form. The last group executes
 * from a logging device, so that fetches and operand accesses appear in one log.
 */
#include <gtest/gtest.h>

#include "simulator/core/opcode_table.h"
#include "simulator/core/tests/logging_device.h"
#include "simulator/core/tests/step_case.h"

namespace {

using AddressInstructions = StepCaseFixture;

constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// The flags start all set and must stay so: none of these instructions
// touches them.
TEST_F(AddressInstructions, Movea) {
  // A word source is sign-extended to fill An, so 0x8000 arrives as 0xFFFF8000. When A0 is both
  // pointer and destination, the loaded value must be written after the (A0)+ or -(A0) step, or
  // the step would spoil it. PC-relative forms count from the extension word, not from the
  // instruction: with the code at 0x1000 the base is 0x1002, and 0x1002 + 0x0FFE reaches the
  // operand at 0x2000.
  const StepCase cases[] = {
      {.name = "MOVEA.W D0,A0 sign-extends",
       .code = {0x3040},
       .regs = {{REG_D0, 0x12348000}},
       .ccr = 0x1F,
       .wantRegs = {{REG_A0, 0xFFFF8000}},
       .wantCcr = 0x1F},
      {.name = "MOVEA.W D0,A0 positive",
       .code = {0x3040},
       .regs = {{REG_D0, 0x7FFF}, {REG_A0, 0xFFFFFFFF}},
       .wantRegs = {{REG_A0, 0x7FFF}}},
      {.name = "MOVEA.W A1,A0",
       .code = {0x3049},
       .regs = {{REG_A1, 0x0001FFFF}},
       .ccr = 0x1F,
       .wantRegs = {{REG_A0, 0xFFFFFFFF}},
       .wantCcr = 0x1F},
      {.name = "MOVEA.L D0,A0", .code = {0x2040}, .regs = {{REG_D0, 0x12348000}}, .wantRegs = {{REG_A0, 0x12348000}}},
      {.name = "MOVEA.W #imm,A0", .code = {0x307C, 0x9000}, .wantRegs = {{REG_A0, 0xFFFF9000}}},
      {.name = "MOVEA.L #imm,A0", .code = {0x207C, 0x1234, 0x5678}, .wantRegs = {{REG_A0, 0x12345678}}},
      {.name = "MOVEA.L (A0)+,A0 ends with the value read",
       .code = {0x2058},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, L, 0x2000}},
       .wantRegs = {{REG_A0, 0x2000}}},
      {.name = "MOVEA.W (A0)+,A0",
       .code = {0x3058},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x9000}},
       .wantRegs = {{REG_A0, 0xFFFF9000}}},
      {.name = "MOVEA.L -(A0),A0",
       .code = {0x2060},
       .regs = {{REG_A0, 0x3004}},
       .mem = {{0x3000, L, 0x4000}},
       .wantRegs = {{REG_A0, 0x4000}}},
      {.name = "MOVEA.W (A7)+,A0 steps by 2",
       .code = {0x305F},
       .mem = {{STACK, W, 0x0102}},
       .wantRegs = {{REG_A0, 0x0102}, {REG_A7, STACK + 2}}},
      {.name = "MOVEA.L -(A7),A0",
       .code = {0x2067},
       .mem = {{STACK - 4, L, 0x01020304}},
       .wantRegs = {{REG_A0, 0x01020304}, {REG_A7, STACK - 4}}},
      {.name = "MOVEA.W (d16,PC),A1",
       .code = {0x327A, 0x0FFE},
       .mem = {{0x2000, W, 0x8001}},
       .wantRegs = {{REG_A1, 0xFFFF8001}}},
      {.name = "MOVEA.L (2,A2,D3.W),A7",
       .code = {0x2E72, 0x3002},
       .regs = {{REG_A2, 0x2000}, {REG_D3, 0xFFFFFFFE}},
       .mem = {{0x2000, L, 0x6000}},
       .wantRegs = {{REG_A7, 0x6000}}},
      {.name = "MOVEA.L abs.W,A0",
       .code = {0x2078, 0x2000},
       .mem = {{0x2000, L, 0xDEADBEEF}},
       .wantRegs = {{REG_A0, 0xDEADBEEF}}},
      {.name = "MOVEA.W abs.L,A0",
       .code = {0x3079, 0x0000, 0x2000},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x1234}}},
      {.name = "MOVEA.W (d8,PC,A1.L),A0",
       .code = {0x307B, 0x9800},
       .regs = {{REG_A1, 0x1000}},
       .mem = {{0x2002, W, 0x7777}},
       .wantRegs = {{REG_A0, 0x7777}}},
      {.name = "MOVEA.W (4,A1),A0",
       .code = {0x3069, 0x0004},
       .regs = {{REG_A1, 0x2000}},
       .mem = {{0x2004, W, 0x0042}},
       .wantRegs = {{REG_A0, 0x0042}}},
      {.name = "MOVEA.L (A1),A0",
       .code = {0x2051},
       .regs = {{REG_A1, 0x2000}},
       .mem = {{0x2000, L, 0x00ABCDEF}},
       .wantRegs = {{REG_A0, 0x00ABCDEF}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(AddressInstructions, Lea) {
  // LEA delivers the address itself, so the row with A0 at UNMAPPED needs nothing readable there.
  // In the last row the extension word 0x80FE picks A0.W as index and -2 as displacement; 0xFFF0
  // sign-extends to -16, and 0x1002 - 2 - 16 gives 0x0FF0. Using the index as unsigned would land
  // 64 KB higher.
  const StepCase cases[] = {
      {.name = "LEA (A0),A1",
       .code = {0x43D0},
       .regs = {{REG_A0, 0x12345678}},
       .ccr = 0x1F,
       .wantRegs = {{REG_A1, 0x12345678}},
       .wantCcr = 0x1F},
      {.name = "LEA (-2,A0),A0 reads no memory",
       .code = {0x41E8, 0xFFFE},
       .regs = {{REG_A0, UNMAPPED}},
       .wantRegs = {{REG_A0, UNMAPPED - 2}}},
      {.name = "LEA (d8,A1,D0.L),A2",
       .code = {0x45F1, 0x0810},
       .regs = {{REG_A1, 0x1000}, {REG_D0, 0x00100000}},
       .wantRegs = {{REG_A2, 0x00101010}}},
      {.name = "LEA 0x8000.W,A0", .code = {0x41F8, 0x8000}, .wantRegs = {{REG_A0, 0xFFFF8000}}},
      {.name = "LEA abs.L,A3", .code = {0x47F9, 0x0012, 0x3456}, .wantRegs = {{REG_A3, 0x00123456}}},
      {.name = "LEA (d16,PC),A0", .code = {0x41FA, 0x0010}, .wantRegs = {{REG_A0, 0x1012}}},
      {.name = "LEA (d8,PC,A0.W),A0",
       .code = {0x41FB, 0x80FE},
       .regs = {{REG_A0, 0x0000FFF0}},
       .wantRegs = {{REG_A0, 0x0FF0}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The address comes from the registers as the instruction found them; then A7
// is lowered and the address written there.
TEST_F(AddressInstructions, Pea) {
  // Rows that use A7 as base or index catch a push that lowers it too early: the stored address
  // would come out 4 too small. Extension word 0xF800 selects all 32 bits of A7 as the index,
  // giving STACK + 0x100. In the last row, 0x1002 + 2 + 0x10 gives 0x1014.
  const StepCase cases[] = {
      {.name = "PEA (A7) pushes the old stack pointer",
       .code = {0x4857},
       .ccr = 0x1F,
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, STACK}},
       .wantCcr = 0x1F},
      {.name = "PEA (4,A7)",
       .code = {0x486F, 0x0004},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, STACK + 4}}},
      {.name = "PEA (0,A0,A7.L)",
       .code = {0x4870, 0xF800},
       .regs = {{REG_A0, 0x100}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, STACK + 0x100}}},
      {.name = "PEA (A0)",
       .code = {0x4850},
       .regs = {{REG_A0, 0x00ABCDEF}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x00ABCDEF}}},
      {.name = "PEA 0x8000.W",
       .code = {0x4878, 0x8000},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0xFFFF8000}}},
      {.name = "PEA abs.L",
       .code = {0x4879, 0x0001, 0x0002},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x00010002}}},
      {.name = "PEA (d16,PC)",
       .code = {0x487A, 0x0010},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1012}}},
      {.name = "PEA (d8,PC,D0.W)",
       .code = {0x487B, 0x0002},
       .regs = {{REG_D0, 0x10}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1014}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(AddressInstructions, Faults) {
  // A faulted read yields 0 and the handler still runs to its end, so A0 is loaded with 0 and A1
  // keeps its step from 0x3001 to 0x3005. Address 0x80000 is the first byte past the 512 KB of
  // RAM; it is even, so the result is a bus error and not an address error.
  const StepCase cases[] = {
      {.name = "MOVEA.L from an odd address loads 0 and keeps the step",
       .code = {0x2059},
       .regs = {{REG_A0, 0xFFFFFFFF}, {REG_A1, 0x3001}},
       .ccr = 0x0A,
       .wantRegs = {{REG_A0, 0}, {REG_A1, 0x3005}},
       .wantCcr = 0x0A,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x3001, FAULT_READ}},
      {.name = "MOVEA.W from above RAM",
       .code = {0x3051},
       .regs = {{REG_A0, 0x1234}, {REG_A1, 0x80000}},
       .wantRegs = {{REG_A0, 0}},
       .fault = FaultFrame{VEC_BUS_ERROR, 0x80000, FAULT_READ}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// In user mode, so that the exception frame has a sound stack of its own.
TEST_F(AddressInstructions, PeaOnAnOddStackLowersItAndFaults) {
  // An odd stack pointer stays odd after the push lowers it by 4, so the long write to 0x5FFD is
  // what faults.
  EnterUserMode(0x6001);
  Run({0x4850});  // PEA (A0)
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_ADDRESS_ERROR));
  // Taking the exception switches to supervisor mode, so the lowered user A7 is found in CpuUsp.
  // The step is kept although the write was dropped.
  EXPECT_EQ(CpuUsp, 0x6001u - 4);
  EXPECT_EQ(StackWord(0), 0) << "a write";
  // The long at offset 2 of the frame is the address that faulted; the one at offset 10 is the
  // saved PC, already past the one-word PEA.
  EXPECT_EQ(StackLong(2), 0x6001u - 4);
  EXPECT_EQ(StackLong(10), CODE + 2);
  // A second fault while stacking the frame would halt the processor.
  EXPECT_FALSE(CpuHalted);
}

TEST_F(AddressInstructions, SharedHandlers) {
  // Both instructions copy one address register into another, with the source number in bits 0 to
  // 2 and the destination in bits 9 to 11, so one handler can serve both.
  EXPECT_EQ(OpcodeTable[0x2048], OpcodeTable[0x41D0]) << "MOVEA.L A0,A0 and LEA (A0),A0";
  EXPECT_EQ(OpcodeTable[0x2E4B], OpcodeTable[0x4FD1]) << "MOVEA.L A3,A7 and LEA (A1),A7";
  // Both load the long that follows the instruction word into An. MOVEA.L abs.L, 0x2079, must
  // differ because it goes on to read memory at that long.
  EXPECT_EQ(OpcodeTable[0x207C], OpcodeTable[0x41F9]) << "MOVEA.L #imm,A0 and LEA abs.L,A0";
  EXPECT_NE(OpcodeTable[0x207C], OpcodeTable[0x2079]);
}

TEST_F(AddressInstructions, WordsWithoutAForm) {
  // LEA and PEA accept only control modes, so their register, (An)+, -(An) and immediate encodings
  // are refused. The last two words are MOVEA with mode 7 and register fields 5 and 7, which name
  // no addressing mode.
  for (uint16_t word : {0x41C0, 0x41C8, 0x41D8, 0x41E0, 0x41FC, 0x4858, 0x4860, 0x487C, 0x307D, 0x207F})
    ExpectIllegal(word);
}

class AddressOrder : public AddressInstructions {
 protected:
  void SetUp() override {
    AddressInstructions::SetUp();
    logging_device::Register();
    // Set after the base SetUp, so that nothing done there can move PC off the device.
    CpuPc = logging_device::BASE;
  }
};

TEST_F(AddressOrder, LeaReadsOnlyItsExtensionWords) {
  logging_device::PokeWords(logging_device::BASE, {0x43E8, 0x0010});  // LEA (16,A0),A1
  CpuRegs[REG_A0] = 0xFF8000;
  CpuStep();
  // A log entry gives read or write, the width and the address. The absence of ff8010 shows that
  // LEA did not touch the operand it points to.
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002"};
  EXPECT_EQ(logging_device::Log, expected);
  EXPECT_EQ(CpuRegs[REG_A1], 0xFF8010u);
}

TEST_F(AddressOrder, MoveaReadsAfterItsExtensionWords) {
  logging_device::PokeWords(logging_device::BASE, {0x2279, 0x00FF, 0x8000});  // MOVEA.L abs.L,A1
  CpuStep();
  // The two-word absolute address is fetched as a single long, hence one entry at ff0002 before
  // the operand read.
  const std::vector<std::string> expected = {"rw ff0000", "rl ff0002", "rl ff8000"};
  EXPECT_EQ(logging_device::Log, expected);
}

TEST_F(AddressOrder, PeaWritesOnceAfterItsExtensionWords) {
  logging_device::PokeWords(logging_device::BASE, {0x4868, 0x0010});  // PEA (16,A0)
  CpuRegs[REG_A0] = 0x1000;
  // The stack is moved onto the device so that the push is logged too, at 0xFF9000 - 4 = 0xFF8FFC,
  // as one long write and not two words.
  CpuRegs[REG_A7] = 0xFF9000;
  CpuStep();
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002", "wl ff8ffc"};
  EXPECT_EQ(logging_device::Log, expected);
}

}  // namespace

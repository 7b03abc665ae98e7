/*
 * Checks the MOVE instruction for its results and for the order of its bus accesses. Tables of
 * StepCase rows pair opcode words and a starting state with the registers, memory, flags or fault
 * wanted, and a loop hands each row to RunCase. The MoveOrder tests instead execute from
 * logging_device and compare its Log with an exact list. They need the device registered and CpuPc
 * pointing at it before the code is poked and CpuStep runs. Memory and Log are globals, so
 * Register has to clear them for each of those tests.
 */
#include <gtest/gtest.h>

#include "simulator/core/tests/logging_device.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Move = StepCaseFixture;

constexpr Size B = Size::BYTE;
constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// Every source mode into D0, whose upper word must survive a word move. The
// flags start all set: N and Z follow the value, V and C clear, X stays.
TEST_F(Move, EverySourceMode) {
  // For the indexed rows, bit 11 of the extension word picks the index size. With D1 at
  // 0x00010004, 0x10FE uses the low word, 0x2000 + 4 - 2 = 0x2002, and 0x18FE the whole long,
  // giving 0x12002. A word index is sign-extended, so 0xFFF0 in A1 takes 0x2010 down to 0x2000.
  // The PC rows start from the extension word at 0x1002, not from the opcode at 0x1000: 0x1002 +
  // 0x0FFE = 0x2000.
  const StepCase cases[] = {
      {.name = "D1",
       .code = {0x3001},
       .regs = {{REG_D0, 0xAAAA0000}, {REG_D1, 0x00018000}},
       .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0xAAAA8000}},
       .wantCcr = 0x18},
      {.name = "A1 gives its low word",
       .code = {0x3009},
       .regs = {{REG_D0, 0xAAAA0000}, {REG_A1, 0x00017FFF}},
       .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0xAAAA7FFF}},
       .wantCcr = 0x10},
      {.name = "(A0)",
       .code = {0x3010},
       .regs = {{REG_D0, 0xAAAA0000}, {REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0x1234}},
       .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0xAAAA1234}},
       .wantCcr = 0x10},
      {.name = "(A0)+",
       .code = {0x3018},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}, {REG_A0, 0x2002}}},
      {.name = "-(A0)",
       .code = {0x3020},
       .regs = {{REG_A0, 0x2002}},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}, {REG_A0, 0x2000}}},
      {.name = "(-2,A0)",
       .code = {0x3028, 0xFFFE},
       .regs = {{REG_A0, 0x2002}},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "(-2,A0,D1.W)",
       .code = {0x3030, 0x10FE},
       .regs = {{REG_A0, 0x2000}, {REG_D1, 0x00010004}},
       .mem = {{0x2002, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "(-2,A0,D1.L)",
       .code = {0x3030, 0x18FE},
       .regs = {{REG_A0, 0x2000}, {REG_D1, 0x00010004}},
       .mem = {{0x12002, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "(0,A0,A1.W) with a negative word",
       .code = {0x3030, 0x9000},
       .regs = {{REG_A0, 0x2010}, {REG_A1, 0x0003FFF0}},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "abs.W", .code = {0x3038, 0x2000}, .mem = {{0x2000, W, 0x1234}}, .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "abs.L",
       .code = {0x3039, 0x0001, 0x2000},
       .mem = {{0x12000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "#imm", .code = {0x303C, 0x1234}, .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "(d16,PC) counts from its extension word",
       .code = {0x303A, 0x0FFE},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "(d8,PC,D1.W) counts from its extension word",
       .code = {0x303B, 0x10FE},
       .regs = {{REG_D1, 0x1000}},
       .mem = {{0x2000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
  };
  // Every row needs a fresh state. The (A0)+ row wants exactly 0x00001234 in D0, although the row
  // before ends with 0xAAAA1234 there and a word move would keep that upper half.
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Move, EveryDestinationMode) {
  // The destination field holds the register first and the mode second, the reverse of the source
  // field. In 0x3141 bits 11 to 9 are 0 for A0, bits 8 to 6 are 5 for a displacement, and the low
  // six bits name D1. Mode 7 uses the register bits to choose between abs.W in 0x31C1 and abs.L in
  // 0x33C1. The indexed row adds all three parts: 0x2000 + 0x20 + 0x10 = 0x2030.
  const StepCase cases[] = {
      {.name = "(A0)",
       .code = {0x3081},
       .regs = {{REG_D1, 0x5678}, {REG_A0, 0x2000}},
       .ccr = 0x1F,
       .wantMem = {{0x2000, W, 0x5678}},
       .wantCcr = 0x10},
      {.name = "(A0)+",
       .code = {0x30C1},
       .regs = {{REG_D1, 0x5678}, {REG_A0, 0x2000}},
       .wantRegs = {{REG_A0, 0x2002}},
       .wantMem = {{0x2000, W, 0x5678}}},
      {.name = "-(A0)",
       .code = {0x3101},
       .regs = {{REG_D1, 0x5678}, {REG_A0, 0x2002}},
       .wantRegs = {{REG_A0, 0x2000}},
       .wantMem = {{0x2000, W, 0x5678}}},
      {.name = "(16,A0)",
       .code = {0x3141, 0x0010},
       .regs = {{REG_D1, 0x5678}, {REG_A0, 0x2000}},
       .wantMem = {{0x2010, W, 0x5678}}},
      {.name = "(16,A0,D2.W)",
       .code = {0x3181, 0x2010},
       .regs = {{REG_D1, 0x5678}, {REG_A0, 0x2000}, {REG_D2, 0x20}},
       .wantMem = {{0x2030, W, 0x5678}}},
      {.name = "abs.W", .code = {0x31C1, 0x2000}, .regs = {{REG_D1, 0x5678}}, .wantMem = {{0x2000, W, 0x5678}}},
      {.name = "abs.L",
       .code = {0x33C1, 0x0001, 0x2000},
       .regs = {{REG_D1, 0x5678}},
       .wantMem = {{0x12000, W, 0x5678}}},
      {.name = "D7 keeps its upper word",
       .code = {0x3E01},
       .regs = {{REG_D1, 0}, {REG_D7, 0x12345678}},
       .ccr = 0x0B,
       .wantRegs = {{REG_D7, 0x12340000}},
       .wantCcr = 0x04},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The size decides both how much of a data register changes and which bit gives N. MOVE.B of 0x80
// changes 0x12345678 to 0x12345680 and sets N from bit 7. Moving 0 as a word leaves 0x12340000 and
// still sets Z, because the kept upper half does not count towards the flags.
TEST_F(Move, SizesAndImmediates) {
  // Byte moves may use odd addresses, so 0x2001 to 0x2003 wants no fault, unlike the word moves in
  // Faults. With two operands in extension words the source's come first: 0x11FC, 0x00AB, 0x2001
  // stores the immediate 0xAB at 0x2001.
  const StepCase cases[] = {
      {.name = "MOVE.B D1,D0 replaces the low byte",
       .code = {0x1001},
       .regs = {{REG_D0, 0x12345678}, {REG_D1, 0xFFFFFF80}},
       .ccr = 0x10,
       .wantRegs = {{REG_D0, 0x12345680}},
       .wantCcr = 0x18},
      {.name = "MOVE.L D1,D0",
       .code = {0x2001},
       .regs = {{REG_D1, 0x80000001}},
       .wantRegs = {{REG_D0, 0x80000001}},
       .wantCcr = 0x08},
      {.name = "MOVE.W #0,D0 keeps the upper word",
       .code = {0x303C, 0x0000},
       .regs = {{REG_D0, 0x12345678}},
       .wantRegs = {{REG_D0, 0x12340000}},
       .wantCcr = 0x04},
      {.name = "MOVE.L #0,D0",
       .code = {0x203C, 0x0000, 0x0000},
       .regs = {{REG_D0, 0x12345678}},
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x04},
      {.name = "MOVE.B #imm ignores the high byte of its word",
       .code = {0x103C, 0x12FF},
       .wantRegs = {{REG_D0, 0xFF}},
       .wantCcr = 0x08},
      {.name = "MOVE.L #imm,(A0)",
       .code = {0x20BC, 0x1234, 0x5678},
       .regs = {{REG_A0, 0x2000}},
       .wantMem = {{0x2000, L, 0x12345678}}},
      {.name = "MOVE.B #imm,abs.W", .code = {0x11FC, 0x00AB, 0x2001}, .wantMem = {{0x2001, B, 0xAB}}, .wantCcr = 0x08},
      {.name = "MOVE.B (A0),(A1) at odd addresses",
       .code = {0x1290},
       .regs = {{REG_A0, 0x2001}, {REG_A1, 0x2003}},
       .mem = {{0x2001, B, 0x7F}},
       .wantMem = {{0x2003, B, 0x7F}}},
      {.name = "MOVE.L (A0)+ steps by 4",
       .code = {0x2018},
       .regs = {{REG_A0, 0x2000}},
       .mem = {{0x2000, L, 0xCAFEF00D}},
       .wantRegs = {{REG_D0, 0xCAFEF00D}, {REG_A0, 0x2004}},
       .wantCcr = 0x08},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Move, ByteStepsOfA7AreTwo) {
  // A byte push lowers A7 by 2 and stores at the new, even address, so the value lands in the
  // upper byte of the stack word and the odd byte after it is not part of the move. The A6 rows
  // guard against giving the step of 2 to every address register: from 0x2001, -(A6) must reach
  // 0x2000.
  const StepCase cases[] = {
      {.name = "MOVE.B (A7)+,D0",
       .code = {0x101F},
       .mem = {{STACK, B, 0x42}},
       .wantRegs = {{REG_D0, 0x42}, {REG_A7, STACK + 2}}},
      {.name = "MOVE.B D0,-(A7)",
       .code = {0x1F00},
       .regs = {{REG_D0, 0x42}},
       .wantRegs = {{REG_A7, STACK - 2}},
       .wantMem = {{STACK - 2, B, 0x42}}},
      {.name = "MOVE.B (A6)+,D0",
       .code = {0x101E},
       .regs = {{REG_A6, 0x2000}},
       .mem = {{0x2000, B, 0x42}},
       .wantRegs = {{REG_D0, 0x42}, {REG_A6, 0x2001}}},
      {.name = "MOVE.B D0,-(A6)",
       .code = {0x1D00},
       .regs = {{REG_D0, 0x42}, {REG_A6, 0x2001}},
       .wantRegs = {{REG_A6, 0x2000}},
       .wantMem = {{0x2000, B, 0x42}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The source's step is made before the destination is evaluated.
TEST_F(Move, SameRegisterForms) {
  // With (A0)+,(A0)+ as a long, the read is at 0x3000, the write at 0x3004, and A0 ends at 0x3008.
  // The index of (0,A2,A1.L) likewise sees A1 after its step: 0x100 + 0x3002 = 0x3102. When A0
  // itself is the source, its value is taken before the destination's step, so MOVE.L A0,-(A0)
  // stores 0x2000 at 0x1FFC, not 0x1FFC.
  const StepCase cases[] = {
      {.name = "MOVE.L (A0)+,(A0)+",
       .code = {0x20D8},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, L, 0x11223344}},
       .wantRegs = {{REG_A0, 0x3008}},
       .wantMem = {{0x3004, L, 0x11223344}}},
      {.name = "MOVE.W -(A0),-(A0)",
       .code = {0x3120},
       .regs = {{REG_A0, 0x3004}},
       .mem = {{0x3002, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x3000}},
       .wantMem = {{0x3000, W, 0x1234}}},
      {.name = "MOVE.W (A0)+,-(A0)",
       .code = {0x3118},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x3000}},
       .wantMem = {{0x3000, W, 0x1234}}},
      {.name = "MOVE.W -(A0),(A0)+",
       .code = {0x30E0},
       .regs = {{REG_A0, 0x3002}},
       .mem = {{0x3000, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x3002}},
       .wantMem = {{0x3000, W, 0x1234}}},
      {.name = "MOVE.W (A0)+,(A0)",
       .code = {0x3098},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x3002}},
       .wantMem = {{0x3002, W, 0x1234}}},
      {.name = "MOVE.L A0,-(A0)",
       .code = {0x2108},
       .regs = {{REG_A0, 0x2000}},
       .wantRegs = {{REG_A0, 0x1FFC}},
       .wantMem = {{0x1FFC, L, 0x2000}}},
      {.name = "MOVE.W A0,(A0)+",
       .code = {0x30C8},
       .regs = {{REG_A0, 0x00012000}},
       .wantRegs = {{REG_A0, 0x00012002}},
       .wantMem = {{0x12000, W, 0x2000}}},
      {.name = "MOVE.W (A1)+,(0,A2,A1.L)",
       .code = {0x3599, 0x9800},
       .regs = {{REG_A1, 0x3000}, {REG_A2, 0x100}},
       .mem = {{0x3000, W, 0x1234}},
       .wantRegs = {{REG_A1, 0x3002}},
       .wantMem = {{0x3102, W, 0x1234}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// A faulted read gives 0, which is still written and flagged; only the first
// fault is raised, and the frame stacks the address after the instruction.
TEST_F(Move, Faults) {
  // The odd source row starts with flags 0x1B and wants 0x14: X is kept, Z comes from the
  // substituted 0, and V and C are cleared as in a normal move. With both operands odd, the fault
  // wanted names the source, 0x3001. In the last row the read at 0x7FFFE succeeds and the write at
  // 0x80000 faults, yet A0 still takes both steps and ends at 0x80002.
  const StepCase cases[] = {
      {.name = "odd source",
       .code = {0x3010},
       .regs = {{REG_D0, 0x12345678}, {REG_A0, 0x3001}},
       .ccr = 0x1B,
       .wantRegs = {{REG_D0, 0x12340000}},
       .wantCcr = 0x14,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x3001, FAULT_READ}},
      {.name = "odd source and odd destination",
       .code = {0x3290},
       .regs = {{REG_A0, 0x3001}, {REG_A1, 0x3003}},
       .wantCcr = 0x04,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x3001, FAULT_READ}},
      {.name = "faulted source still writes 0",
       .code = {0x3290},
       .regs = {{REG_A0, 0x3001}, {REG_A1, 0x3010}},
       .mem = {{0x3010, W, 0xFFFF}},
       .wantMem = {{0x3010, W, 0}},
       .wantCcr = 0x04,
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x3001, FAULT_READ}},
      {.name = "write above RAM",
       .code = {0x2080},
       .regs = {{REG_D0, 0x80000000}, {REG_A0, UNMAPPED}},
       .wantCcr = 0x08,
       .fault = FaultFrame{VEC_BUS_ERROR, UNMAPPED, FAULT_WRITE}},
      {.name = "abs.W 0x8000 is 0xFF8000",
       .code = {0x3038, 0x8000},
       .regs = {{REG_D0, 0xFFFFFFFF}},
       .wantRegs = {{REG_D0, 0xFFFF0000}},
       .wantCcr = 0x04,
       .fault = FaultFrame{VEC_BUS_ERROR, 0xFF8000, FAULT_READ}},
      {.name = "steps stand under a fault",
       .code = {0x30D8},
       .regs = {{REG_A0, 0x7FFFE}},
       .mem = {{0x7FFFE, W, 0x1234}},
       .wantRegs = {{REG_A0, 0x80002}},
       .wantMem = {{0x7FFFE, W, 0x1234}},
       .fault = FaultFrame{VEC_BUS_ERROR, 0x80000, FAULT_WRITE}},
  };
  // The abs.W row depends on no device answering at 0xFF8000. That address lies in the range
  // logging_device serves, so a registration left over from a MoveOrder test would turn the wanted
  // bus error into a plain read.
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Move, WordsWithoutAMoveForm) {
  // The source may not be an address register for a byte (0x1008), nor mode 7 with register 5
  // (0x103D, 0x13FD). The destination may not be an address register for a byte (0x1040), an
  // immediate (0x19C0), PC-relative (0x35C0) or mode 7 with register 7 (0x3FC0). Both fields have
  // to be checked, since 0x13FD has a valid destination and fails on its source alone.
  for (uint16_t word : {0x1008, 0x1040, 0x19C0, 0x103D, 0x35C0, 0x13FD, 0x3FC0}) ExpectIllegal(word);
}

// Starts from the state Move sets up but executes from the logging device, so that instruction
// fetches and operand accesses share one log. PokeWords stores through StoreWord, which makes no
// log entry, so the log is still empty when CpuStep begins.
class MoveOrder : public Move {
 protected:
  void SetUp() override {
    // The base set-up runs first, so that the device and the program counter set after it are the
    // ones the test runs with.
    Move::SetUp();
    logging_device::Register();
    // Code at BASE makes the opcode fetch the first entry, "rw ff0000", with the extension words
    // following from ff0002.
    CpuPc = logging_device::BASE;
  }
};

TEST_F(MoveOrder, SourceThenDestination) {
  // MOVE.W (2,A0),(4,A1)
  logging_device::PokeWords(logging_device::BASE, {0x3368, 0x0002, 0x0004});
  // Both pointers stay inside the device, because an access anywhere else would be missing from
  // the log. They lie well above the code at BASE, so the write cannot touch the instruction.
  CpuRegs[REG_A0] = 0xFF8000;
  CpuRegs[REG_A1] = 0xFF9000;
  CpuStep();
  // The source is finished, extension word and read, before the destination's extension word is
  // fetched. Fetching both words up front would swap the third and fourth entries. The device is
  // zeroed, so the value moved is 0 and just the order is tested.
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002", "rw ff8002", "rw ff0004", "ww ff9004"};
  EXPECT_EQ(logging_device::Log, expected);
}

TEST_F(MoveOrder, AbsWordToAbsWordReadsBothExtensionWordsFirst) {
  // Sign extension takes 0x8000 to 0xFF8000 and 0x8010 to 0xFF8010, so abs.W operands reach the
  // device without any address register being set.
  logging_device::PokeWords(logging_device::BASE, {0x11F8, 0x8000, 0x8010});  // MOVE.B abs.W,abs.W
  CpuStep();
  // Here the destination's word at ff0004 comes before the source read, the reverse of the
  // displacement form in SourceThenDestination. An implementation that evaluates source and
  // destination strictly in turn needs a special path for this pair.
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002", "rw ff0004", "rb ff8000", "wb ff8010"};
  EXPECT_EQ(logging_device::Log, expected);
}

TEST_F(MoveOrder, AbsWordToAbsLongReadsBetweenItsExtensionWords) {
  logging_device::PokeWords(logging_device::BASE, {0x13F8, 0x8000, 0x00FF, 0x8010});  // MOVE.B abs.W,abs.L
  CpuStep();
  // Only the destination mode differs from the abs.W case, and the source read is back ahead of
  // the destination address. That address, 0x00FF8010, is fetched as one long, so it appears as a
  // single "rl ff0004" and not as two word reads.
  const std::vector<std::string> expected = {"rw ff0000", "rw ff0002", "rb ff8000", "rl ff0004", "wb ff8010"};
  EXPECT_EQ(logging_device::Log, expected);
}

}  // namespace

// MOVEM in both directions and every mode.
#include <gtest/gtest.h>

#include <vector>

#include "simulator/core/exceptions.h"
#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using Movem = StepCaseFixture;

constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// D0 to A6 hold 0x1000000 * (n + 1) + n, easy to tell apart in memory.
std::vector<RegValue> DistinctRegisters() {
  // The loop relies on the register numbers running without a gap from REG_D0 to REG_A6. D0 gets
  // 0x01000000 and A6, number 14, gets 0x0F00000E. A7 is left out because the cases use it as the
  // pointer and set it themselves.
  std::vector<RegValue> regs;
  for (int r = REG_D0; r <= REG_A6; ++r)
    regs.push_back({r, 0x01000000u * static_cast<uint32_t>(r + 1) + static_cast<uint32_t>(r)});
  return regs;
}

// Must stay the same formula as in DistinctRegisters: that one fills the registers and this one
// gives the values expected in memory, so changing one alone breaks the full push.
uint32_t Distinct(int r) { return 0x01000000u * static_cast<uint32_t>(r + 1) + static_cast<uint32_t>(r); }

// Predecrement stores from the highest register down, so that memory ends up in the same order as
// in the other modes, lowest register at the lowest address. The pointer's own value is stored as
// it was before the instruction: MOVEM.L A7,-(A7) writes 0x2000 at 0x1FFC.
TEST_F(Movem, RegistersToMemory) {
  std::vector<MemValue> pushedAll;
  // Fifteen longs take 0x3C bytes, so a push from 0x2000 ends at 0x1FC4 with D0 there and A6 at
  // 0x1FFC.
  for (int r = REG_D0; r <= REG_A6; ++r) pushedAll.push_back({0x1FC4u + 4u * static_cast<uint32_t>(r), L, Distinct(r)});
  // In most modes bit 0 of the list is D0 and bit 15 is A7, so 0x0402 selects D1 and A2. For -(An)
  // the bits run the other way: 0xFFFE is everything but A7, and 0x8010 is D0 and A3. The odd
  // address row has two transfers that could each fault, and wants just the first, at 0x3001.
  const StepCase cases[] = {
      {.name = "MOVEM.L D0-D7/A0-A6,-(A7): list reversed, A6 highest",
       .code = {0x48E7, 0xFFFE},
       .regs =
           [] {
             // The list is built in place because A7 has to be added to the shared registers;
             // 0x2000 is the address just above the block pushed.
             auto r = DistinctRegisters();
             r.push_back({REG_A7, 0x2000});
             return r;
           }(),
       .wantRegs = {{REG_A7, 0x1FC4}},
       .wantMem = pushedAll},
      {.name = "MOVEM.L A7,-(A7) stores the first A7",
       .code = {0x48E7, 0x0001},
       .regs = {{REG_A7, 0x2000}},
       .wantRegs = {{REG_A7, 0x1FFC}},
       .wantMem = {{0x1FFC, L, 0x2000}}},
      {.name = "MOVEM.W D0/A3,-(A3)",
       .code = {0x48A3, 0x8010},
       .regs = {{REG_D0, 0xABCD1234}, {REG_A3, 0x2300}},
       .wantRegs = {{REG_A3, 0x22FC}},
       .wantMem = {{0x22FE, W, 0x2300}, {0x22FC, W, 0x1234}}},
      {.name = "MOVEM.W D0,(A0) writes the low word only",
       .code = {0x4890, 0x0001},
       .regs = {{REG_D0, 0x12345678}, {REG_A0, 0x3000}},
       .mem = {{0x3000, L, 0xAAAAAAAA}},
       .wantMem = {{0x3000, L, 0x5678AAAA}}},
      {.name = "MOVEM.L D1/A2,$3000.W in list order",
       .code = {0x48F8, 0x0402, 0x3000},
       .regs = {{REG_D1, 0x11111111}, {REG_A2, 0x22222222}},
       .wantMem = {{0x3000, L, 0x11111111}, {0x3004, L, 0x22222222}}},
      {.name = "MOVEM.W D7/A0,(2,A0) does not step A0",
       .code = {0x48A8, 0x0180, 0x0002},
       .regs = {{REG_D7, 0x7777}, {REG_A0, 0x3000}},
       .wantMem = {{0x3002, W, 0x7777}, {0x3004, W, 0x3000}}},
      {.name = "MOVEM.L D0,(0,A0,D1.W)",
       .code = {0x48F0, 0x0001, 0x1000},
       .regs = {{REG_D0, 0xCAFEF00D}, {REG_D1, 0x0010}, {REG_A0, 0x3000}},
       .wantMem = {{0x3010, L, 0xCAFEF00D}}},
      {.name = "MOVEM.L D0-D1,abs.L",
       .code = {0x48F9, 0x0003, 0x0000, 0x3000},
       .regs = {{REG_D0, 1}, {REG_D1, 2}},
       .wantMem = {{0x3000, L, 1}, {0x3004, L, 2}}},
      {.name = "empty list leaves -(A0) alone", .code = {0x48E0, 0x0000}, .regs = {{REG_A0, 0x3000}}},
      {.name = "MOVEM.L D0-D1,(A0) at an odd address faults once",
       .code = {0x48D0, 0x0003},
       .regs = {{REG_A0, 0x3001}},
       .fault = FaultFrame{VEC_ADDRESS_ERROR, 0x3001, FAULT_WRITE}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Movem, MemoryToRegisters) {
  std::vector<MemValue> frame;
  std::vector<RegValue> popped;
  for (int r = REG_D0; r <= REG_A6; ++r) {
    frame.push_back({0x2000u + 4u * static_cast<uint32_t>(r), L, Distinct(r)});
    popped.push_back({r, Distinct(r)});
  }
  // A7 ends past the fifteen longs read: 0x2000 + 0x3C = 0x203C.
  popped.push_back({REG_A7, 0x203C});
  // Word loads fill the whole register by sign extension, so 0x8000 arrives as 0xFFFF8000. With
  // (A3)+ the final address wins over the value loaded into A3, 0x2308 and not 0x22, while plain
  // (A3) keeps the loaded value. PC-relative addresses count from the extension word after the
  // list, at 0x1004: 0x1004 + 0x10 = 0x1014.
  const StepCase cases[] = {
      {.name = "MOVEM.L (A7)+,D0-D7/A0-A6",
       .code = {0x4CDF, 0x7FFF},
       .regs = {{REG_A7, 0x2000}},
       .mem = frame,
       .wantRegs = popped},
      {.name = "MOVEM.L (A3)+,D0/A3: A3 ends past the data",
       .code = {0x4CDB, 0x0801},
       .regs = {{REG_A3, 0x2300}},
       .mem = {{0x2300, L, 0x11}, {0x2304, L, 0x22}},
       .wantRegs = {{REG_D0, 0x11}, {REG_A3, 0x2308}}},
      {.name = "MOVEM.L (A3),A3 loads A3",
       .code = {0x4CD3, 0x0800},
       .regs = {{REG_A3, 0x2300}},
       .mem = {{0x2300, L, 0x12345678}},
       .wantRegs = {{REG_A3, 0x12345678}}},
      {.name = "MOVEM.W (A0),D0 sign-extends",
       .code = {0x4C90, 0x0001},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x8000}},
       .wantRegs = {{REG_D0, 0xFFFF8000}}},
      {.name = "MOVEM.W (A0),D0 replaces the upper word",
       .code = {0x4C90, 0x0001},
       .regs = {{REG_D0, 0xFFFFFFFF}, {REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x1234}},
       .wantRegs = {{REG_D0, 0x1234}}},
      {.name = "MOVEM.W (A0)+,D1/A1 steps by words",
       .code = {0x4C98, 0x0202},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x0001}, {0x3002, W, 0xFFFE}},
       .wantRegs = {{REG_D1, 1}, {REG_A1, 0xFFFFFFFE}, {REG_A0, 0x3004}}},
      {.name = "MOVEM.L (4,A0),A0/A1: address formed once",
       .code = {0x4CE8, 0x0300, 0x0004},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3004, L, 0x11111111}, {0x3008, L, 0x22222222}},
       .wantRegs = {{REG_A0, 0x11111111}, {REG_A1, 0x22222222}}},
      {.name = "MOVEM.L (d16,PC),D0-D1",
       .code = {0x4CFA, 0x0003, 0x0010},
       .mem = {{0x1014, L, 0xAAAA}, {0x1018, L, 0xBBBB}},
       .wantRegs = {{REG_D0, 0xAAAA}, {REG_D1, 0xBBBB}}},
      {.name = "MOVEM.L (d8,PC,D2.W),D0",
       .code = {0x4CFB, 0x0001, 0x2008},
       .regs = {{REG_D2, 0x10}},
       .mem = {{0x101C, L, 0xCCCC}},
       .wantRegs = {{REG_D0, 0xCCCC}}},
      {.name = "MOVEM.W $3000.W,D3",
       .code = {0x4CB8, 0x0008, 0x3000},
       .mem = {{0x3000, W, 0x7FFF}},
       .wantRegs = {{REG_D3, 0x7FFF}}},
      {.name = "empty list leaves (A0)+ alone", .code = {0x4CD8, 0x0000}, .regs = {{REG_A0, 0x3000}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(Movem, WordsOutsideTheFormsStayIllegal) {
  // Storing allows -(An) but not (An)+, and loading the reverse, hence 0x4898 and 0x4CA0.
  // Registers and immediates are no operand for either direction, and a store may not be
  // PC-relative (0x48BA, 0x48BB). A store to D0 is absent from the list because 0x4880 is a valid
  // instruction, EXT.W.
  for (uint16_t w : {0x4898, 0x4CA0, 0x48BA, 0x48BB, 0x48BC, 0x4888, 0x4C80, 0x4C88, 0x4CBC, 0x4CE0}) ExpectIllegal(w);
}

using MovemOrder = AccessOrderFixture;

// The list word twice, the extension words, then the transfers in list order.
TEST_F(MovemOrder, AccessOrders) {
  // The predecrement row writes A1 at ff7ffc before D0 at ff7ff8. An empty list skips the
  // transfers but still fetches the displacement, or the next instruction would start in the wrong
  // place.
  const AccessOrderCase cases[] = {
      {"MOVEM.W D0-D1,(2,A0)",
       {0x48A8, 0x0003, 0x0002},
       {"rw ff0000", "rw ff0002", "rw ff0002", "rw ff0004", "ww ff8002", "ww ff8004"}},
      {"MOVEM.L D0/A1,-(A0) from the top down",
       {0x48E0, 0x8040},
       {"rw ff0000", "rw ff0002", "rw ff0002", "wl ff7ffc", "wl ff7ff8"}},
      {"MOVEM.L (A0)+,D0/A1", {0x4CD8, 0x0201}, {"rw ff0000", "rw ff0002", "rw ff0002", "rl ff8000", "rl ff8004"}},
      {"empty list", {0x4CE8, 0x0000, 0x0002}, {"rw ff0000", "rw ff0002", "rw ff0002", "rw ff0004"}},
  };
  for (const AccessOrderCase& c : cases) RunOrderCase(c);
}

// The two reads of the list word may differ on a device: the upper byte comes
// from the first, the lower from the second.
TEST_F(MovemOrder, ListWordTakesAByteFromEachRead) {
  // Static, so the handler below can count without a capture and still convert to a plain function
  // pointer.
  static int reads = 0;
  // Offset 0 serves the opcode 0x4CD0, MOVEM.L (A0) to registers. Any other offset gives 0x0100 on
  // the first read and 0x0001 after that. The upper byte of the first and the lower byte of the
  // second make 0x0101, which selects D0 and A0.
  static const DeviceRecord flipping = {
      DEVICE_MAGIC,
      0x100000,
      0x10,
      nullptr,
      nullptr,
      nullptr,
      [](uint32_t offset) -> uint16_t { return offset == 0 ? 0x4CD0 : (++reads == 1 ? 0x0100 : 0x0001); },
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  DevRegister(&flipping);
  CpuPc = 0x100000;
  // The data lies outside the flipping device, so the loads do not add to its read count.
  CpuRegs[REG_A0] = 0x3000;
  PokeLong(0x3000, 0x11);
  PokeLong(0x3004, 0x22);
  CpuStep();
  // The form (A0) has no extension word, so the two reads of the list are all the handler may
  // count.
  EXPECT_EQ(reads, 2);
  // Using either read alone would fail here: 0x0100 would load just A0, with 0x11, and 0x0001 just
  // D0.
  EXPECT_EQ(CpuRegs[REG_D0], 0x11u);
  EXPECT_EQ(CpuRegs[REG_A0], 0x22u);
}

}  // namespace

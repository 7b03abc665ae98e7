// MOVEP, EXG, LINK, UNLK and MOVEQ. CCR bits: X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01.
#include <gtest/gtest.h>

#include "simulator/core/tests/access_order.h"
#include "simulator/core/tests/step_case.h"

namespace {

using SmallMoves = StepCaseFixture;

constexpr Size B = Size::BYTE;
constexpr Size L = Size::LONG;

// Bytes go high to low into alternate addresses and the ones between stay out of it: 0xEE at
// 0x3001 must not reach D0, and 0x77 at 0x3002 must survive the store. Accesses are byte-wide, so
// odd addresses raise no address error. The word form replaces just the low half of the register,
// and the flags stay as they were.
TEST_F(SmallMoves, MovepUsesEverySecondByte) {
  const StepCase cases[] = {
      {.name = "MOVEP.L (0,A0),D0",
       .code = {0x0148, 0x0000},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, B, 0x12}, {0x3001, B, 0xEE}, {0x3002, B, 0x34}, {0x3004, B, 0x56}, {0x3006, B, 0x78}},
       .ccr = 0x1F,
       .wantRegs = {{REG_D0, 0x12345678}},
       .wantCcr = 0x1F},
      {.name = "MOVEP.W (0,A0),D0 keeps the upper word",
       .code = {0x0108, 0x0000},
       .regs = {{REG_D0, 0x11112222}, {REG_A0, 0x3000}},
       .mem = {{0x3000, B, 0xAB}, {0x3002, B, 0xCD}},
       .wantRegs = {{REG_D0, 0x1111ABCD}}},
      {.name = "MOVEP.W D0,(1,A0) at odd addresses",
       .code = {0x0188, 0x0001},
       .regs = {{REG_D0, 0x1234}, {REG_A0, 0x3000}},
       .mem = {{0x3002, B, 0x77}},
       .wantMem = {{0x3001, B, 0x12}, {0x3002, B, 0x77}, {0x3003, B, 0x34}}},
      {.name = "MOVEP.L D3,(-2,A1) most significant byte first",
       .code = {0x07C9, 0xFFFE},
       .regs = {{REG_D3, 0x89ABCDEF}, {REG_A1, 0x3002}},
       .wantMem = {{0x3000, L, 0x89000000 | 0xAB00}, {0x3004, L, 0xCD00EF00}}},
      {.name = "MOVEP.L (1,A2),D7 from odd addresses",
       .code = {0x0F4A, 0x0001},
       .regs = {{REG_A2, 0x3000}},
       .mem = {{0x3000, L, 0x00110022}, {0x3004, L, 0x00330044}},
       .wantRegs = {{REG_D7, 0x11223344}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// LINK lowers A7 by 4, stores the old register there, copies A7 into it and adds the displacement:
// from 0x2000 with #-8, A6 is 0x1FFC and A7 0x1FF4. With A7 itself as the register, the value
// stored is the lowered one. UNLK A7 loads 0x5000 and then adds the 4 of the pop. MOVEQ
// sign-extends its byte to a long, sets N and Z from it, clears V and C and keeps X.
TEST_F(SmallMoves, ExchangeLinkUnlinkAndMoveq) {
  const StepCase cases[] = {
      {.name = "EXG D1,A1",
       .code = {0xC389},
       .regs = {{REG_D1, 0x11}, {REG_A1, 0x22}},
       .ccr = 0x1F,
       .wantRegs = {{REG_D1, 0x22}, {REG_A1, 0x11}},
       .wantCcr = 0x1F},
      {.name = "EXG D0,D0", .code = {0xC140}, .regs = {{REG_D0, 0x1234}}},
      {.name = "EXG D2,D5",
       .code = {0xC545},
       .regs = {{REG_D2, 2}, {REG_D5, 5}},
       .wantRegs = {{REG_D2, 5}, {REG_D5, 2}}},
      {.name = "EXG A0,A7",
       .code = {0xC14F},
       .regs = {{REG_A0, 0x1000}},
       .wantRegs = {{REG_A0, STACK}, {REG_A7, 0x1000}}},
      {.name = "LINK A6,#-8",
       .code = {0x4E56, 0xFFF8},
       .regs = {{REG_A6, 0x3000}, {REG_A7, 0x2000}},
       .wantRegs = {{REG_A6, 0x1FFC}, {REG_A7, 0x1FF4}},
       .wantMem = {{0x1FFC, L, 0x3000}}},
      {.name = "LINK A7,#0 pushes the lowered A7",
       .code = {0x4E57, 0x0000},
       .regs = {{REG_A7, 0x2000}},
       .wantRegs = {{REG_A7, 0x1FFC}},
       .wantMem = {{0x1FFC, L, 0x1FFC}}},
      {.name = "UNLK A6",
       .code = {0x4E5E},
       .regs = {{REG_A6, 0x1FFC}},
       .mem = {{0x1FFC, L, 0x3000}},
       .wantRegs = {{REG_A6, 0x3000}, {REG_A7, 0x2000}}},
      {.name = "UNLK A7 raises what it loaded",
       .code = {0x4E5F},
       .regs = {{REG_A7, 0x2000}},
       .mem = {{0x2000, L, 0x5000}},
       .wantRegs = {{REG_A7, 0x5004}}},
      {.name = "MOVEQ #-1,D3", .code = {0x76FF}, .ccr = 0x1F, .wantRegs = {{REG_D3, 0xFFFFFFFF}}, .wantCcr = 0x18},
      {.name = "MOVEQ #0,D0",
       .code = {0x7000},
       .regs = {{REG_D0, 0x12345678}},
       .ccr = 0x1B,
       .wantRegs = {{REG_D0, 0}},
       .wantCcr = 0x14},
      {.name = "MOVEQ #127,D7",
       .code = {0x7E7F},
       .regs = {{REG_D7, 0xFFFFFFFF}},
       .ccr = 0x10,
       .wantRegs = {{REG_D7, 0x7F}},
       .wantCcr = 0x10},
      {.name = "MOVEQ #-128,D1", .code = {0x7280}, .wantRegs = {{REG_D1, 0xFFFFFF80}}, .wantCcr = 0x08},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// LINK then UNLK with any frame size gives back both registers.
TEST_F(SmallMoves, LinkAndUnlinkRoundTrip) {
  // The displacements are 0, -16, -32768 and +256; the last leaves A7 above the saved register.
  for (uint16_t d16 : {0x0000, 0xFFF0, 0x8000, 0x0100}) {
    SCOPED_TRACE(d16);
    CpuRegs[REG_A7] = 0x20000;
    CpuRegs[REG_A5] = 0xDEADBEEF;
    CpuPc = CODE;
    // Both instructions are placed at once: LINK A5 with its displacement, then UNLK A5, which the
    // second step reaches by itself.
    PokeWords(CODE, {0x4E55, d16, 0x4E5D});
    CpuStep();
    EXPECT_EQ(CpuRegs[REG_A5], 0x1FFFCu);
    // The displacement is sign-extended, so 0x8000 gives 0x17FFC.
    EXPECT_EQ(CpuRegs[REG_A7], 0x1FFFCu + SignExtend<Size::WORD>(d16));
    CpuStep();
    EXPECT_EQ(CpuRegs[REG_A5], 0xDEADBEEFu);
    // UNLK takes the stack position from A5, so the size of the frame does not matter here.
    EXPECT_EQ(CpuRegs[REG_A7], 0x20000u);
  }
}

TEST_F(SmallMoves, WordsOutsideTheFormsStayIllegal) {
  // The first two are MOVEQ words with bit 8 set, which must be clear. 0xC180 matches none of the
  // three EXG register pairings, and 0xC1C8 is a MULS with an address register source.
  for (uint16_t w : {0x7100, 0x7FFF, 0xC180, 0xC1C8}) ExpectIllegal(w);
}

using SmallMovesOrder = AccessOrderFixture;

// MOVEP's bytes in their fixed order; LINK fetches its displacement after the
// push. The stack lies in the logging device too.
TEST_F(SmallMovesOrder, AccessOrders) {
  // The long load is expected to read ff8004, ff8002, ff8000 and then ff8006, and the word load
  // its higher address first, while both stores go upwards. On hardware mapped at these addresses
  // the order of accesses can matter, so it is pinned and not just the final value.
  const AccessOrderCase cases[] = {
      {"MOVEP.L (0,A0),D0",
       {0x0148, 0x0000},
       {"rw ff0000", "rw ff0002", "rb ff8004", "rb ff8002", "rb ff8000", "rb ff8006"}},
      {"MOVEP.W (1,A0),D0", {0x0108, 0x0001}, {"rw ff0000", "rw ff0002", "rb ff8003", "rb ff8001"}},
      {"MOVEP.L D0,(0,A0)",
       {0x01C8, 0x0000},
       {"rw ff0000", "rw ff0002", "wb ff8000", "wb ff8002", "wb ff8004", "wb ff8006"}},
      {"MOVEP.W D0,(0,A0)", {0x0188, 0x0000}, {"rw ff0000", "rw ff0002", "wb ff8000", "wb ff8002"}},
      {"LINK A0,#-8", {0x4E50, 0xFFF8}, {"rw ff0000", "wl ff8ffc", "rw ff0002"}},
      {"UNLK A0", {0x4E58}, {"rw ff0000", "rl ff8000"}},
  };
  for (const AccessOrderCase& c : cases) {
    // Set again before each row because LINK moves A7. Its push lands four bytes below this
    // address, at ff8ffc.
    CpuRegs[REG_A7] = OPERAND + 0x1000;
    RunOrderCase(c);
  }
}

}  // namespace

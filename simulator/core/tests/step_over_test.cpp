/*
 * Checks CpuStepOver, which passes over a subroutine call by arming a hidden breakpoint at the
 * return address and single-steps an ordinary instruction. The fixture puts the same short routine
 * at two addresses; it adds 1 to D1, so D1 shows whether the routine ran. A test places a call,
 * calls CpuStepOver and, when that returns 0, lets RunUntilStop carry the processor to the stop.
 * The other results seen here are 1, with no breakpoint armed, and 2 while the processor is
 * already running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/core/tests/cpu_fixture.h"

namespace {

constexpr uint32_t SUBROUTINE = 0x3000;
// BSR.S has only an 8-bit displacement and cannot reach SUBROUTINE, so it gets a copy in range:
// CODE + 2 + 0x1E = CODE + 0x20.
constexpr uint32_t NEAR_SUBROUTINE = CpuFixture::CODE + 0x20;
constexpr uint16_t RTS = 0x4E75;
constexpr uint16_t NOP = 0x4E71;
constexpr uint16_t ADDQ_1_D1 = 0x5281;

struct Call {
  const char* name;
  std::vector<uint16_t> words;
  uint32_t a0, d0;
  uint32_t length;  // where the call returns to, from its own address
};

// PC-relative displacements count from CODE + 2, whatever the call's length: with CODE at 0x1000,
// 0x1002 + 0x1FFE = 0x3000.
const Call CALLS[] = {
    {"BSR.S", {0x611E}, 0, 0, 2},
    {"BSR.W", {0x6100, 0x1FFE}, 0, 0, 4},
    {"JSR (A0)", {0x4E90}, SUBROUTINE, 0, 2},
    {"JSR (d16,A0)", {0x4EA8, 0x0100}, SUBROUTINE - 0x100, 0, 4},
    {"JSR (d8,A0,D0.W)", {0x4EB0, 0x0004}, SUBROUTINE - 4, 0, 4},
    {"JSR abs.W", {0x4EB8, 0x3000}, 0, 0, 4},
    {"JSR abs.L", {0x4EB9, 0x0000, 0x3000}, 0, 0, 6},
    {"JSR (d16,PC)", {0x4EBA, 0x1FFE}, 0, 0, 4},
    {"JSR (d8,PC,D0.W)", {0x4EBB, 0x0000}, 0, SUBROUTINE - (CpuFixture::CODE + 2), 4},
};

class StepOver : public CpuFixture {
 protected:
  void SetUp() override {
    CpuFixture::SetUp();
    PokeWords(SUBROUTINE, {ADDQ_1_D1, RTS});
    PokeWords(NEAR_SUBROUTINE, {ADDQ_1_D1, RTS});
  }
  static void PlaceCall(const Call& call) {
    // Four words cover the longest call, 6 bytes, and the word after it, which must read back as 0
    // once the hidden breakpoint is gone.
    PokeWords(CODE, {0, 0, 0, 0});
    for (size_t i = 0; i < call.words.size(); ++i) PokeWord(CODE + 2 * static_cast<uint32_t>(i), call.words[i]);
    CpuRegs[REG_A0] = call.a0;
    CpuRegs[REG_D0] = call.d0;
    CpuRegs[REG_D1] = 0;
  }
};

TEST_F(StepOver, RunsToTheInstructionAfterEachKindOfCall) {
  for (const Call& call : CALLS) {
    // PlaceCall leaves PC and A7 alone, so the reset has to bring them back to CODE and STACK for
    // each row.
    CpuReset();
    PlaceCall(call);
    ASSERT_EQ(CpuStepOver(), 0) << call.name;
    EXPECT_EQ(BpExists(CODE + call.length), 1) << call.name;
    EXPECT_EQ(BpCount(), 0) << "the hidden breakpoint is never listed";
    ASSERT_TRUE(RunUntilStop(5)) << call.name;
    int reason = -1, detail = -1;
    CpuGetStopStatus(&reason, &detail);
    EXPECT_EQ(reason, STOP_NONE) << call.name;
    EXPECT_EQ(CpuPc, CODE + call.length) << call.name;
    EXPECT_EQ(CpuRegs[REG_D1], 1u) << call.name << ": the routine ran";
    EXPECT_EQ(CpuRegs[REG_A7], STACK) << call.name;
    EXPECT_EQ(BpExists(CODE + call.length), 0) << call.name << ": gone once hit";
    EXPECT_EQ(PeekWord(CODE + call.length), 0) << call.name << ": memory as it was";
  }
}

TEST_F(StepOver, ACallUnderABreakpointRunsAndStopsAfterIt) {
  PlaceCall(CALLS[1]);
  BpAdd(CODE, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(CpuStepOver(), 0);
  ASSERT_TRUE(RunUntilStop(5));
  EXPECT_EQ(CpuPc, CODE + 4);
  EXPECT_EQ(CpuRegs[REG_D1], 1u);
  EXPECT_EQ(BpCount(), 1);
  // The user's breakpoint is back in memory although the call beneath it was executed.
  EXPECT_EQ(PeekWord(CODE), BREAKPOINT_OPCODE);
}

TEST_F(StepOver, AnythingElseIsASingleStep) {
  PokeWords(CODE, {ADDQ_1_D1, NOP});
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(CpuRegs[REG_D1], 1u);
  EXPECT_FALSE(CpuIsRunning());
  EXPECT_EQ(BpExists(CODE + 2) + BpExists(CODE + 4), 0);

  CpuStart();
  EXPECT_EQ(CpuStepOver(), 2);
  CpuStop();
}

TEST_F(StepOver, AnUnreadableWordChangesNothingAndLeavesNoFault) {
  CpuPc = UNMAPPED;
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(BusFault.kind, FAULT_NONE);
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_BUS_ERROR)) << "one bus error, no double fault";
  EXPECT_EQ(CpuHalted, 0);

  // A fault left pending by an earlier step stays pending.
  CpuPc = UNMAPPED;
  // The odd address leaves an address error pending, which CpuStepOver's own look at the
  // unreadable word must not overwrite or clear.
  BusReadWord(0x1001);
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(BusFault.kind, FAULT_ADDRESS_ERROR);
  EXPECT_EQ(BusFault.address, 0x1001u);
}

TEST_F(StepOver, TheHiddenBreakpointStaysArmedUntilRemoveAll) {
  PlaceCall(CALLS[0]);
  // On the RTS of the near routine, so the run stops before it ever returns to the hidden
  // breakpoint.
  BpAdd(NEAR_SUBROUTINE + 2, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(CpuStepOver(), 0);
  ASSERT_TRUE(RunUntilStop(5));
  EXPECT_EQ(CpuPc, NEAR_SUBROUTINE + 2) << "a user breakpoint inside the routine stops first";
  EXPECT_EQ(BpExists(CODE + 2), 1);
  EXPECT_EQ(BpCount(), 1);
  BpRemoveAll();
  EXPECT_EQ(BpExists(CODE + 2), 0);
  EXPECT_EQ(PeekWord(CODE + 2), 0);
  EXPECT_EQ(PeekWord(NEAR_SUBROUTINE + 2), RTS);
}

TEST_F(StepOver, RefusedWhileHalted) {
  CpuHalted = 1;
  PlaceCall(CALLS[0]);
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(BpExists(CODE + 2), 0);
}

}  // namespace

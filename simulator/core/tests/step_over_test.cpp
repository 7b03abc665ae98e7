#include <gtest/gtest.h>

#include "simulator/core/breakpoints.h"
#include "simulator/core/tests/cpu_fixture.h"

namespace {

// Stand-ins for the calls and the return: this checks where Step Over puts its
// hidden breakpoint and how the run ends, not the call instructions themselves.
constexpr uint32_t SUBROUTINE = 0x3000;
constexpr uint16_t RETURN = 0x4E7B;
uint32_t CallLength = 0;

void StubCall(uint16_t) {
  const uint32_t ret = CpuPc - 2 + CallLength;
  CpuRegs[REG_A7] -= 4;
  BusWriteLong(CpuRegs[REG_A7], ret);
  CpuPc = SUBROUTINE;
}

void StubReturn(uint16_t) {
  CpuPc = BusReadLong(CpuRegs[REG_A7]);
  CpuRegs[REG_A7] += 4;
}

class StepOver : public CpuFixture {
 protected:
  void SetUp() override {
    CpuFixture::SetUp();
    PokeWords(SUBROUTINE, {RETURN});
    SetHandler(RETURN, StubReturn);
  }
  static void PlaceCall(uint16_t word, uint32_t length) {
    CallLength = length;
    SetHandler(word, StubCall);
    PokeWord(CODE, word);
  }
};

TEST_F(StepOver, RunsToTheInstructionAfterEachKindOfCall) {
  struct Case {
    uint16_t word;
    uint32_t length;
  };
  const Case cases[] = {{0x6102, 2}, {0x6100, 4}, {0x4E90, 2}, {0x4EB9, 6}, {0x4EA8, 4}, {0x4EB8, 4}, {0x4EBB, 4}};
  for (const Case& c : cases) {
    CpuReset();
    PlaceCall(c.word, c.length);
    ASSERT_EQ(CpuStepOver(), 0) << std::hex << c.word;
    EXPECT_EQ(BpExists(CODE + c.length), 1) << std::hex << c.word;
    EXPECT_EQ(BpCount(), 0) << "the hidden breakpoint is never listed";
    ASSERT_TRUE(RunUntilStop(3));
    int reason = -1, detail = -1;
    CpuGetStopStatus(&reason, &detail);
    EXPECT_EQ(reason, STOP_NONE);
    EXPECT_EQ(CpuPc, CODE + c.length);
    EXPECT_EQ(BpExists(CODE + c.length), 0) << "gone once hit";
    EXPECT_EQ(CpuRegs[REG_A7], STACK);
  }
}

TEST_F(StepOver, ACallUnderABreakpointRunsAndStopsAfterIt) {
  PlaceCall(0x6100, 4);
  BpAdd(CODE, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(CpuStepOver(), 0);
  ASSERT_TRUE(RunUntilStop(3));
  EXPECT_EQ(CpuPc, CODE + 4);
  EXPECT_EQ(BpCount(), 1);
  EXPECT_EQ(PeekWord(CODE), BREAKPOINT_OPCODE);
}

TEST_F(StepOver, AnythingElseIsASingleStep) {
  SetHandler(RETURN, [](uint16_t) { CpuRegs[REG_D0] = 1; });
  PokeWord(CODE, RETURN);
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(CpuRegs[REG_D0], 1u);
  EXPECT_FALSE(CpuIsRunning());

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
  BusReadWord(0x1001);
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(BusFault.kind, FAULT_ADDRESS_ERROR);
  EXPECT_EQ(BusFault.address, 0x1001u);
}

TEST_F(StepOver, TheHiddenBreakpointGoesWithRemoveAll) {
  PlaceCall(0x6102, 2);
  PokeWords(SUBROUTINE, {BREAKPOINT_OPCODE});
  BpAdd(SUBROUTINE, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(CpuStepOver(), 0);
  ASSERT_TRUE(RunUntilStop(3));
  EXPECT_EQ(CpuPc, SUBROUTINE) << "a user breakpoint inside the routine stops first";
  EXPECT_EQ(BpExists(CODE + 2), 1) << "the hidden one stays armed";
  BpRemoveAll();
  EXPECT_EQ(BpExists(CODE + 2), 0);
  EXPECT_EQ(PeekWord(CODE + 2), 0);
}

TEST_F(StepOver, RefusedWhileHalted) {
  CpuHalted = 1;
  PlaceCall(0x6102, 2);
  EXPECT_EQ(CpuStepOver(), 1);
  EXPECT_EQ(BpExists(CODE + 2), 0);
}

}  // namespace

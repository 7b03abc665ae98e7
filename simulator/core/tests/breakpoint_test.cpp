/*
 * Tests the breakpoint list together with the run loop that obeys it. A test plants breakpoints in
 * RAM through the Bp calls, turns the processor with CpuStep or CpuRunStep, and then checks PC,
 * the stored words, BpState and two recorders. One recorder counts runs of the COVERED word, which
 * shows whether the instruction under a breakpoint ran once, twice or not at all; the other lists
 * what the stop callback was told. Handlers and callbacks are plain function pointers, so both
 * recorders are globals that SetUp has to clear before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/core/tests/cpu_fixture.h"

namespace {

constexpr uint16_t COVERED = 0x4E7B;  // stands in for an instruction under a breakpoint

int CoveredRuns = 0;
void CountCoveredRun(uint16_t) { ++CoveredRuns; }

std::vector<std::pair<int, int>> StopCalls;
void RecordStop(int reason, int detail) { StopCalls.emplace_back(reason, detail); }

class Breakpoints : public CpuFixture {
 protected:
  void SetUp() override {
    // This has to come first: it calls CpuInit, which rebuilds the opcode table and would drop the
    // handler for COVERED if that were set earlier.
    CpuFixture::SetUp();
    CoveredRuns = 0;
    StopCalls.clear();
    CpuSetStopCallback(RecordStop);
    SetHandler(COVERED, CountCoveredRun);
  }
  // Adds an unconditional breakpoint. The arguments of BpAdd are address, conditional, relation,
  // flags, size, operand and value, so the zeros after the flags are a condition that is switched
  // off.
  static BpResult Add(uint32_t address, uint8_t flags = 0) { return BpAdd(address, 0, 0, flags, 0, 0, 0); }
};

// The rows are one sequence and not independent cases: "add again" needs the breakpoint from
// "add", and "remove again" needs it gone. Reordering them changes the expected results.
TEST_F(Breakpoints, AddAndRemoveResults) {
  PokeWord(0x2000, 0x4E75);
  struct Case {
    const char* what;
    BpResult result;
    BpResult (*call)();
  };
  const Case cases[] = {
      {"add", BP_OK, [] { return Add(0x2000); }},
      {"add again", BP_EXISTS, [] { return Add(0x2000); }},
      {"odd address", BP_ODD_ADDRESS, [] { return Add(0x2001); }},
      {"unmapped address", BP_OK, [] { return Add(UNMAPPED); }},
      {"remove", BP_OK, [] { return BpRemove(0x2000); }},
      {"remove again", BP_INVALID, [] { return BpRemove(0x2000); }},
      {"toggle on", BP_OK, [] { return BpToggle(0x3000); }},
      {"toggle off", BP_OK, [] { return BpToggle(0x3000); }},
      {"remove nothing", BP_INVALID, [] { return BpRemove(0x3000); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.result) << c.what;
  EXPECT_EQ(PeekWord(0x2000), 0x4E75) << "removal restores the word";
  EXPECT_EQ(PeekWord(0x2002), 0);
  EXPECT_EQ(BusFault.kind, FAULT_NONE) << "breakpoint work leaves the fault latch alone";
  // The one left is the breakpoint at the unmapped address, which is accepted and listed though no
  // memory holds its word.
  EXPECT_EQ(BpCount(), 1);
}

// The odd read latches an address error first. Adding and removing at an unmapped address must
// then neither replace that fault nor halt the processor, as a debugger may do this while an
// instruction's fault is still waiting to be handled.
TEST_F(Breakpoints, InsertionLeavesAPendingFaultAsItWas) {
  BusReadWord(0x1001);
  Add(UNMAPPED);
  BpRemove(UNMAPPED);
  EXPECT_EQ(BusFault.kind, FAULT_ADDRESS_ERROR);
  EXPECT_EQ(BusFault.address, 0x1001u);
  EXPECT_EQ(CpuHalted, 0);
}

// BpCount and BpGetNth skip breakpoints marked BP_INTERNAL, so index 1 is 0x2200 and not 0x2100,
// while BpExists finds all three. Callers must not treat the index as a position in the full list.
TEST_F(Breakpoints, HiddenOnesAreNotListed) {
  Add(0x2000);
  Add(0x2100, BP_ONE_SHOT | BP_INTERNAL);
  Add(0x2200);
  EXPECT_EQ(BpCount(), 2);
  ASSERT_NE(BpGetNth(1), nullptr);
  EXPECT_EQ(BpGetNth(1)->address, 0x2200u);
  EXPECT_EQ(BpGetNth(2), nullptr);
  EXPECT_EQ(BpGetNth(-1), nullptr);
  for (uint32_t a : {0x2000u, 0x2100u, 0x2200u}) EXPECT_EQ(BpExists(a), 1);

  EXPECT_EQ(Add(0x2100), BP_OK) << "a user breakpoint replaces the hidden one";
  EXPECT_EQ(BpCount(), 3);
  EXPECT_EQ(PeekWord(0x2100), BREAKPOINT_OPCODE);
  // Starts at a value the program's word does not have, so the 0 below proves that the call stored
  // something.
  uint16_t saved = 0xFFFF;
  EXPECT_EQ(BpGetSavedWord(0x2100, &saved), BP_OK);
  EXPECT_EQ(saved, 0) << "the replacement saved the program's word, not the opcode";
}

TEST_F(Breakpoints, RecordCopies) {
  PokeWord(0x2000, 0x1234);
  Add(0x2000);
  Breakpoint copy{};
  uint16_t saved = 0xBEEF;
  EXPECT_EQ(BpGet(0x2002, &copy), BP_INVALID);
  EXPECT_EQ(BpGetSavedWord(0x2002, &saved), BP_INVALID);
  EXPECT_EQ(saved, 0xBEEF);
  ASSERT_EQ(BpGet(0x2000, &copy), BP_OK);
  EXPECT_EQ(copy.savedWord, 0x1234);
  // BpSet finds the record by its first argument and overwrites it with the copy, address
  // included. Only the record moves: the breakpoint word stays at 0x2000, so a caller who moves a
  // record must deal with the memory itself.
  copy.address = 0x2400;
  EXPECT_EQ(BpSet(0x2000, &copy), BP_OK);
  EXPECT_EQ(BpExists(0x2000), 0);
  EXPECT_EQ(BpExists(0x2400), 1);
  EXPECT_EQ(PeekWord(0x2000), BREAKPOINT_OPCODE) << "moving a record does not touch memory";
  for (int32_t v : {-1, 0, 4, 255, 256}) EXPECT_EQ(BpIsExceptionBreak(v), 0);
}

// Writes the word back only if the breakpoint opcode is still there. Here the program has stored
// 0x4E71 over it in the meantime, and putting 0x4E75 back would undo that write.
TEST_F(Breakpoints, RemoveRestoresOnlyOverTheBreakpointWord) {
  PokeWord(0x2000, 0x4E75);
  Add(0x2000);
  PokeWord(0x2000, 0x4E71);
  EXPECT_EQ(BpRemove(0x2000), BP_OK);
  EXPECT_EQ(PeekWord(0x2000), 0x4E71) << "what the program wrote stays";
}

TEST_F(Breakpoints, RemoveAllTakesHiddenOnesToo) {
  PokeWords(0x2000, {0x1111, 0x2222});
  Add(0x2000);
  Add(0x2002, BP_ONE_SHOT | BP_INTERNAL);
  BpRemoveAll();
  EXPECT_EQ(BpExists(0x2000) + BpExists(0x2002), 0);
  EXPECT_EQ(PeekLong(0x2000), 0x11112222u);
}

// The first step runs CODE; the second meets the breakpoint at CODE+2 and stops with PC still
// there and the covered word not yet run, so the count is 1. On resuming, the two steps run CODE+2
// and CODE+4, which brings the count to 3 and PC to CODE+6. Without the step past the breakpoint a
// resumed run would stop at the same place again.
TEST_F(Breakpoints, RunStopsAtABreakpointAndResumesPastIt) {
  PokeWords(CODE, {COVERED, COVERED, COVERED});
  Add(CODE + 2);
  ASSERT_TRUE(RunUntilStop(10));
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(CoveredRuns, 1);
  ASSERT_EQ(StopCalls.size(), 1u);
  EXPECT_EQ(StopCalls[0], std::make_pair(int{STOP_BREAKPOINT}, int{CODE + 2}));
  EXPECT_EQ(BpState, BP_STATE_STOPPED);

  ASSERT_EQ(CpuStart(), 1);
  CpuRunStep();
  CpuRunStep();
  EXPECT_EQ(CpuPc, CODE + 6);
  EXPECT_EQ(CoveredRuns, 3) << "the covered instruction ran once on resuming";
  EXPECT_EQ(BpState, BP_STATE_NORMAL);
}

// A single step at a breakpoint runs the saved word in its place and does not report a stop, so
// stepping makes progress from a breakpoint.
TEST_F(Breakpoints, SingleStepRunsTheCoveredInstruction) {
  PokeWord(CODE, COVERED);
  Add(CODE);
  CpuStep();
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(CoveredRuns, 1);
  EXPECT_TRUE(StopCalls.empty());
}

// If the program itself holds the breakpoint opcode, the saved word is that opcode too. Running it
// must raise the illegal instruction exception and not look the breakpoint up again, which would
// never get past this address. The test takes the three ways that run a saved word: a single step,
// a resumed run and a condition that is false.
TEST_F(Breakpoints, ASavedBreakpointWordIsIllegalNotAnotherHit) {
  PokeWords(CODE, {COVERED, BREAKPOINT_OPCODE});
  Add(CODE + 2);  // saves the breakpoint opcode itself
  uint16_t saved = 0;
  BpGetSavedWord(CODE + 2, &saved);
  ASSERT_EQ(saved, BREAKPOINT_OPCODE);

  CpuPc = CODE + 2;
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL)) << "single step";
  // The status register word lies at A7 and the saved PC follows it, hence the offset of 2. It
  // must be the address of the illegal word itself.
  EXPECT_EQ(StackLong(2), CODE + 2);

  CpuReset();
  CpuPc = CODE + 2;
  // Sets by hand the state that a stop at this breakpoint would have left, so that CpuStart treats
  // the run as a resumption.
  BpState = BP_STATE_STOPPED;
  CpuStart();
  CpuRunStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL)) << "resumed run";
  EXPECT_EQ(StackLong(2), CODE + 2);
  CpuStop();

  Breakpoint copy{};
  BpGet(CODE + 2, &copy);
  copy.conditional = 1;
  copy.operand = BP_OPERAND_Z;
  // The condition needs Z set, and the reset below comes before the run, so the breakpoint is met
  // with Z clear and does not hold.
  copy.relation = BP_FLAG_SET;
  BpSet(CODE + 2, &copy);
  CpuReset();
  CpuPc = CODE + 2;
  CpuStart();
  CpuRunStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL)) << "false condition";
  EXPECT_EQ(StackLong(2), CODE + 2);
}

// Even in the resume state, where the word under a breakpoint would be run, there is no record to
// take a saved word from. The opcode is then an ordinary illegal instruction with its own address
// on the stack.
TEST_F(Breakpoints, BreakpointWordWithoutARecordIsIllegal) {
  PokeWord(CODE, BREAKPOINT_OPCODE);
  CpuStart();
  BpState = BP_STATE_RESUME;
  CpuRunStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL));
  EXPECT_EQ(StackLong(2), CODE);
}

// One conditional breakpoint with the register value it meets; holds says whether the run should
// stop there. The register is the left side of the comparison and value the right.
struct Condition {
  int32_t operand, relation, size, value;
  uint32_t reg;
  bool holds;
};

// Both sides are cut to the size and compared as signed numbers. As bytes, 0x7F > 0x80 is 127 >
// -128 and holds; as words it is 127 > 128 and does not. The last three rows are conditions that
// make no sense, such as a flag relation on a register or an operand outside the known range, and
// these never stop the run.
TEST_F(Breakpoints, RegisterConditionsCompareSignedAtTheirSize) {
  const Condition cases[] = {
      {BP_OPERAND_D0 + 2, BP_GREATER, BP_SIZE_BYTE, 0x80, 0x7F, true},
      {BP_OPERAND_D0 + 2, BP_GREATER, BP_SIZE_WORD, 0x80, 0x7F, false},
      {BP_OPERAND_D0 + 1, BP_EQUAL, BP_SIZE_WORD, 0x1234, 0xABCD1234, true},
      {BP_OPERAND_D0 + 1, BP_EQUAL, BP_SIZE_LONG, 0x1234, 0xABCD1234, false},
      {BP_OPERAND_D0 + 1, BP_NOT_EQUAL, BP_SIZE_BYTE, 0xFF, 0x1FF, false},
      {BP_OPERAND_D0 + 1, BP_NOT_EQUAL, BP_SIZE_WORD, 0xFF, 0x1FF, true},
      {BP_OPERAND_D0 + 5, BP_LESS_EQUAL, BP_SIZE_LONG, 5, 5, true},
      {BP_OPERAND_D0 + 5, BP_LESS_EQUAL, BP_SIZE_LONG, 5, 0xFFFFFFFD, true},
      {BP_OPERAND_D0 + 5, BP_LESS_EQUAL, BP_SIZE_LONG, 5, 6, false},
      {BP_OPERAND_D0 + 7, BP_LESS, BP_SIZE_LONG, 0, 0x80000000, true},
      {BP_OPERAND_D0 + 7, BP_LESS, BP_SIZE_BYTE, 0, 0x80000000, false},
      {BP_OPERAND_D0, BP_GREATER_EQUAL, BP_SIZE_WORD, 0x8000, 0x18000, true},
      {BP_OPERAND_D0, BP_GREATER_EQUAL, BP_SIZE_WORD, 0x8000, 0x7FFF, true},
      {BP_OPERAND_D0, BP_GREATER_EQUAL, BP_SIZE_LONG, 0x8000, 0x7FFF, false},
      {BP_OPERAND_A0 + 3, BP_EQUAL, BP_SIZE_LONG, 0x1234, 0x1234, true},
      {BP_OPERAND_A0 + 3, BP_FLAG_SET, BP_SIZE_LONG, 0x1234, 0x1234, false},
      {BP_OPERAND_X + 1, BP_EQUAL, BP_SIZE_LONG, 0x1234, 0x1234, false},
      {-1, BP_EQUAL, BP_SIZE_LONG, 0x1234, 0x1234, false},
  };
  for (const Condition& c : cases) {
    CpuReset();
    // The breakpoint from the previous row sits at the same address, and adding over it would be
    // refused as existing.
    BpRemoveAll();
    CoveredRuns = 0;
    PokeWords(CODE, {COVERED, COVERED, COVERED});
    // Register operands double as indexes into CpuRegs, D0 to D7 and then A0 to A7. The guard
    // keeps the rows with an operand outside that range from writing beyond the registers.
    if (c.operand >= 0 && c.operand < 16) CpuRegs[c.operand] = c.reg;
    BpAdd(CODE + 2, 1, c.relation, 0, c.size, c.operand, c.value);
    // Two steps are enough to tell the cases apart: if the condition holds, the second one stops
    // at CODE+2 after one run; if not, both words run and the processor is still going at CODE+4.
    RunUntilStop(2);
    EXPECT_EQ(CpuIsRunning(), !c.holds) << c.operand << " rel " << c.relation << " size " << c.size << " reg " << c.reg;
    EXPECT_EQ(CoveredRuns, c.holds ? 1 : 2);
    EXPECT_EQ(CpuPc, c.holds ? CODE + 2 : CODE + 4);
    // A row whose condition is false leaves the run going, and RunUntilStop would carry on with it
    // and not start a new one.
    CpuStop();
  }
}

TEST_F(Breakpoints, FlagConditions) {
  // The order must match the operand codes from BP_OPERAND_C to BP_OPERAND_X, since the loop uses
  // their difference as the index.
  uint8_t* const flags[] = {&CpuFlags.c, &CpuFlags.v, &CpuFlags.n, &CpuFlags.z, &CpuFlags.x};
  for (int32_t operand = BP_OPERAND_C; operand <= BP_OPERAND_X; ++operand)
    for (uint8_t value : {0, 1})
      for (int32_t relation : {BP_FLAG_SET, BP_FLAG_CLEAR, BP_EQUAL}) {
        CpuReset();
        BpRemoveAll();
        PokeWords(CODE, {COVERED, COVERED, COVERED});
        *flags[operand - BP_OPERAND_C] = value;
        BpAdd(CODE + 2, 1, relation, 0, BP_SIZE_LONG, operand, value);
        RunUntilStop(2);
        // Only the set and clear relations apply to flags. BP_EQUAL does not hold even though the
        // value passed to BpAdd equals the flag each time.
        const bool holds = relation == BP_FLAG_SET ? value == 1 : relation == BP_FLAG_CLEAR ? value == 0 : false;
        EXPECT_EQ(CpuIsRunning(), !holds) << operand << " " << int{value} << " " << relation;
        CpuStop();
      }
}

// The count of 3 after three steps shows that the covered word was neither skipped nor run twice,
// and the opcode must be in place again for the next pass.
TEST_F(Breakpoints, AFalseConditionRunsTheCoveredInstructionOnce) {
  PokeWords(CODE, {COVERED, COVERED, COVERED});
  BpAdd(CODE + 2, 1, BP_EQUAL, 0, BP_SIZE_LONG, BP_OPERAND_D0, 1);
  EXPECT_FALSE(RunUntilStop(3));
  EXPECT_EQ(CoveredRuns, 3);
  EXPECT_EQ(PeekWord(CODE + 2), BREAKPOINT_OPCODE);
  CpuStop();
}

// A one-shot breakpoint removes itself and restores the word when it is hit. With BP_INTERNAL as
// well, the run still stops but the callback gets STOP_NONE and 0, so a hidden stop is not
// reported as a user's breakpoint.
TEST_F(Breakpoints, OneShotAndHiddenBreakpoints) {
  PokeWords(CODE, {COVERED, COVERED});
  Add(CODE + 2, BP_ONE_SHOT);
  ASSERT_TRUE(RunUntilStop(5));
  EXPECT_EQ(StopCalls.back(), std::make_pair(int{STOP_BREAKPOINT}, int{CODE + 2}));
  EXPECT_EQ(BpExists(CODE + 2), 0);
  EXPECT_EQ(PeekWord(CODE + 2), COVERED);

  CpuPc = CODE;
  Add(CODE + 2, BP_ONE_SHOT | BP_INTERNAL);
  ASSERT_TRUE(RunUntilStop(5));
  EXPECT_EQ(StopCalls.back(), std::make_pair(int{STOP_NONE}, 0));
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(BpExists(CODE + 2), 0);
}

// After the first stop the run is due to pass CODE+2, but that breakpoint is removed. The
// permission to pass must not carry over to CODE+6: the second run covers CODE+2 and CODE+4,
// making 3 runs, and stops there.
TEST_F(Breakpoints, RemovedBreakpointDoesNotLetALaterOneRunThrough) {
  PokeWords(CODE, {COVERED, COVERED, COVERED, COVERED});
  Add(CODE + 2);
  ASSERT_TRUE(RunUntilStop(5));
  BpRemove(CODE + 2);
  Add(CODE + 6);
  ASSERT_TRUE(RunUntilStop(5));
  EXPECT_EQ(CpuPc, CODE + 6);
  EXPECT_EQ(CoveredRuns, 3);
}

TEST_F(Breakpoints, ToggleAtPcRestoresTheWord) {
  PokeWord(CODE, 0x4E75);
  EXPECT_EQ(BpToggle(CODE), BP_OK);
  EXPECT_EQ(BpState, BP_STATE_RESUME) << "a breakpoint set at PC does not stop a run at once";
  EXPECT_EQ(PeekWord(CODE), BREAKPOINT_OPCODE);
  EXPECT_EQ(BpToggle(CODE), BP_OK);
  EXPECT_EQ(PeekWord(CODE), 0x4E75);
  EXPECT_EQ(BpCount(), 0);
}

}  // namespace

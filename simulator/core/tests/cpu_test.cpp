/*
 * Plants opcode words at CODE, steps or runs the core and checks the PC, the registers, the SR and
 * the exception frame on the stack. Where a test needs an exact effect, it binds a small stub to
 * STUB with SetHandler, so that fetch, fault, trace and interrupt processing act around known
 * behaviour. Cases that end in an exception are separated by CpuReset, because an exception leaves
 * A7 lowered and the PC in a handler.
 */
#include <gtest/gtest.h>

#include <vector>

#include "simulator/config/config.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/tests/cpu_fixture.h"

namespace {

constexpr uint16_t STUB = 0x4E7B;  // a word without a handler of its own

// RecordStop is a plain function with nowhere else to keep its calls, so they outlive a test; a
// test that counts them clears the list first.
std::vector<std::pair<int, int>> StopCalls;
void RecordStop(int reason, int detail) { StopCalls.emplace_back(reason, detail); }

void StubNothing(uint16_t) {}
void StubTrap3(uint16_t) { CpuException(VEC_TRAP_BASE + 3); }
void StubSetTrace(uint16_t) { CpuFlags.t = 1; }
void StubClearTrace(uint16_t) { CpuFlags.t = 0; }
// Two faulting reads in one instruction: the frame must carry UNMAPPED, the address of the first.
// Moving the PC by 2 makes the stacked PC CODE + 4.
void StubReadUnmapped(uint16_t) {
  CpuPc += 2;  // an extension word
  CpuRegs[REG_D0] = BusReadWord(CpuFixture::UNMAPPED);
  BusReadWord(0x900100);  // a second fault is not reported
}
void StubWriteLongOdd(uint16_t) { BusWriteLong(0x2001, 0x12345678); }

using Cpu = CpuFixture;

TEST_F(Cpu, ResetFromVectors) {
  EXPECT_EQ(CpuPc, CODE);
  EXPECT_EQ(CpuRegs[REG_A7], STACK);
  EXPECT_EQ(CpuSsp, STACK);
  EXPECT_EQ(CpuGetSr(), 0x2700);
}

TEST_F(Cpu, ResetParametersComeFromTheConfiguration) {
  CpuShutdown();
  ConfigSet(CFG_RESET_OVERRIDE, 1);
  ConfigSet(CFG_RESET_PC, 0x2000);
  ConfigSet(CFG_RESET_SSP, 0x7000);
  CpuInit();
  ConfigSet(CFG_RESET_OVERRIDE, 0);
  EXPECT_EQ(CpuPc, 0x2000u);
  EXPECT_EQ(CpuRegs[REG_A7], 0x7000u);
  EXPECT_EQ(CpuSsp, 0x7000u);

  CpuSetResetMode(0);
  PokeLong(0, 0x8000);
  PokeLong(4, 0x400);
  CpuRegs[REG_D3] = 0x33;
  CpuFlags = {1, 1, 1, 1, 1, 0, 0, 1};
  CpuReset();
  EXPECT_EQ(CpuPc, 0x400u);
  EXPECT_EQ(CpuRegs[REG_A7], 0x8000u);
  EXPECT_EQ(CpuGetSr(), 0x2700);
  EXPECT_EQ(CpuRegs[REG_D3], 0x33u) << "data registers survive a reset";
}

// The register keeps the bits in 0xA71F: T 0x8000, S 0x2000, the mask 0x0700 and the CCR 0x001F.
// The rest read back as zero, so 0x00EA returns as 0x000A.
TEST_F(Cpu, StatusRegisterPacking) {
  struct Case {
    uint16_t written, read;
  };
  for (const Case& c : {Case{0xFFFF, 0xA71F}, Case{0x0000, 0x0000}, Case{0x8000, 0x8000}, Case{0x2000, 0x2000},
                        Case{0x0500, 0x0500}, Case{0x0015, 0x0015}, Case{0x00EA, 0x000A}}) {
    CpuSetSr(c.written);
    EXPECT_EQ(CpuGetSr(), c.read) << std::hex << c.written;
    EXPECT_EQ(CpuGetCcr(), c.read & 0x1F);
  }
  CpuSetSr(0xA500);
  CpuSetCcr(0xFF);
  EXPECT_EQ(CpuFlags.x + CpuFlags.n + CpuFlags.z + CpuFlags.v + CpuFlags.c, 5);
  EXPECT_EQ(CpuGetSr(), 0xA51F) << "the CCR leaves the system byte alone";
}

TEST_F(Cpu, RunControlAndTheStopCallback) {
  StopCalls.clear();
  CpuSetStopCallback(RecordStop);
  CpuStop();
  EXPECT_TRUE(StopCalls.empty()) << "stopping while stopped reports nothing";

  ASSERT_EQ(CpuStart(), 1);
  EXPECT_EQ(CpuStart(), 0);
  CpuRegs[REG_A7] = 0x7777;
  CpuStep();
  EXPECT_EQ(CpuPc, CODE) << "no single step during a run";
  CpuStop();
  EXPECT_EQ(CpuSsp, 0x7777u) << "a stop refreshes the active stack slot";
  ASSERT_EQ(StopCalls.size(), 1u);
  EXPECT_EQ(StopCalls[0], std::make_pair(int{STOP_NONE}, 0));

  CpuStart();
  CpuReset();
  EXPECT_EQ(StopCalls.size(), 2u) << "reset stops a run through the callback";
  EXPECT_FALSE(CpuIsRunning());
}

// The stacked PC is the address of the word itself, not of the next one. The short frame holds the
// SR at offset 0 and the PC at offset 2.
TEST_F(Cpu, WordsWithoutAHandlerStackTheirOwnAddress) {
  for (uint16_t word : {0x4AFC, 0x4E74, 0x4E7A, 0x42C8, 0x4848}) {
    CpuReset();
    Run({word});
    EXPECT_EQ(CpuPc, HandlerAddress(VEC_ILLEGAL)) << std::hex << word;
    EXPECT_EQ(StackLong(2), CODE) << std::hex << word;
    EXPECT_EQ(StackWord(0), 0x2700);
  }
}

template <int32_t Vector>
void StubOwnAddress(uint16_t) {
  CpuExceptionAtOpcode(Vector);
}

TEST_F(Cpu, OwnAddressExceptions) {
  const std::pair<int32_t, OpcodeHandler> cases[] = {{VEC_PRIVILEGE, StubOwnAddress<VEC_PRIVILEGE>},
                                                     {VEC_LINE_A, StubOwnAddress<VEC_LINE_A>},
                                                     {VEC_LINE_F, StubOwnAddress<VEC_LINE_F>}};
  for (const auto& [vector, handler] : cases) {
    CpuReset();
    SetHandler(STUB, handler);
    Run({STUB});
    EXPECT_EQ(CpuPc, HandlerAddress(vector));
    EXPECT_EQ(StackLong(2), CODE) << vector;
    EXPECT_EQ(CpuRegs[REG_A7], STACK - 6);
  }
}

// An exception from user mode has to save A7 into CpuUsp and load the supervisor stack before it
// pushes, or the frame would land on the user stack. The frame holds the old SR, so S is clear
// there.
TEST_F(Cpu, TrapFromUserModeSwapsStacks) {
  CpuFlags.mask = 0;
  EnterUserMode();
  SetHandler(STUB, StubTrap3);
  Run({STUB});
  EXPECT_EQ(CpuUsp, USER_STACK);
  EXPECT_EQ(CpuRegs[REG_A7], STACK - 6);
  EXPECT_EQ(CpuSsp, STACK - 6);
  EXPECT_EQ(StackWord(0), 0x0000) << "the user SR";
  EXPECT_EQ(StackLong(2), CODE + 2);
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_TRAP_BASE + 3));
  EXPECT_EQ(CpuGetSr(), 0x2000);
}

// A bus error pushes 14 bytes: status word at 0, fault address at 2, opcode at 6, SR at 8 and PC
// at 10. Here the SR is 0x2700 plus the Z bit 0x04 set beforehand, and the empty BusFault at the
// end shows that raising the exception consumed the fault.
TEST_F(Cpu, BusErrorFrameOfAHandlerRead) {
  CpuSetCcr(0x04);
  SetHandler(STUB, StubReadUnmapped);
  Run({STUB, 0x1234});
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_BUS_ERROR));
  EXPECT_EQ(CpuRegs[REG_A7], STACK - 14);
  EXPECT_EQ(StackWord(0), 0x10) << "read";
  EXPECT_EQ(StackLong(2), UNMAPPED);
  EXPECT_EQ(StackWord(6), STUB);
  EXPECT_EQ(StackWord(8), 0x2704);
  EXPECT_EQ(StackLong(10), CODE + 4);
  EXPECT_EQ(CpuRegs[REG_D0], 0u);
  EXPECT_EQ(BusFault.kind, FAULT_NONE);
}

TEST_F(Cpu, AddressErrorFrames) {
  struct Case {
    uint32_t pc;
    uint16_t status;
    uint32_t address;
    // Zero when the fetch itself failed, since no opcode was read; the PC is then not advanced
    // either.
    uint16_t opcode;
    uint32_t stackedPc;
  };
  const Case cases[] = {
      {CODE, 0x00, 0x2001, STUB, CODE + 2},     // a long written at an odd address
      {CODE + 1, 0x10, CODE + 1, 0, CODE + 1},  // a fetch at an odd PC
      {UNMAPPED, 0x10, UNMAPPED, 0, UNMAPPED},  // a fetch where nothing answers
  };
  for (const Case& c : cases) {
    CpuReset();
    SetHandler(STUB, StubWriteLongOdd);
    PokeWord(CODE, STUB);
    CpuPc = c.pc;
    CpuStep();
    EXPECT_EQ(CpuPc, HandlerAddress(c.pc == UNMAPPED ? VEC_BUS_ERROR : VEC_ADDRESS_ERROR)) << std::hex << c.pc;
    EXPECT_EQ(StackWord(0), c.status);
    EXPECT_EQ(StackLong(2), c.address);
    EXPECT_EQ(StackWord(6), c.opcode);
    EXPECT_EQ(StackLong(10), c.stackedPc);
  }
}

// What an instruction leaves behind: where it went and the top of the stack.
struct AfterInstruction {
  uint32_t pc;
  uint32_t a7;
  uint16_t sr;
  int32_t halted;
  // The 14 words from A7 up, enough for a 14-byte fault frame with a 6-byte interrupt frame below
  // it; empty when A7 is not below STACK.
  std::vector<uint16_t> stack;
  bool operator==(const AfterInstruction&) const = default;
};

// Single steps and turns of a run end instructions alike: the fault first,
// then an interrupt above the mask, whether the instruction ran from the
// table or under a breakpoint whose condition is false; and a fault left by
// interrupt processing is raised by the next instruction's turn.
TEST_F(Cpu, RunStepFinishesAnInstructionAsASingleStepDoes) {
  static_assert(UNMAPPED == 0x900000);
  struct Case {
    const char* name;
    // Runs after CpuReset, which sets A7, the mask and the pending interrupt back.
    void (*setUp)();
    uint32_t wantPc;
    int instructions = 1;
    bool wantHalted = false;
  };
  const Case cases[] = {
      {"bus error of a read",
       [] {
         PokeWords(CODE, {0x3039, 0x0090, 0x0000});  // MOVE.W UNMAPPED,D0
       },
       HandlerAddress(VEC_BUS_ERROR)},
      {"address error of a write",
       [] {
         CpuRegs[REG_A1] = 0x2001;
         PokeWords(CODE, {0x2280});  // MOVE.L D0,(A1)
       },
       HandlerAddress(VEC_ADDRESS_ERROR)},
      {"interrupt after the instruction",
       [] {
         CpuFlags.mask = 0;
         CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 3, 3);
         PokeWords(CODE, {0x4E71});  // NOP
       },
       HandlerAddress(VEC_AUTOVECTOR_BASE + 3)},
      {"fault, then the interrupt",
       [] {
         // Both are due after one instruction. The bus error frame is pushed first and the
         // interrupt is taken on top of it, so the PC ends in the interrupt's handler.
         CpuFlags.mask = 0;
         CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 3, 3);
         PokeWords(CODE, {0x3039, 0x0090, 0x0000});  // MOVE.W UNMAPPED,D0
       },
       HandlerAddress(VEC_AUTOVECTOR_BASE + 3)},
      {"fault of the instruction a breakpoint covers",
       [] {
         PokeWords(CODE, {0x3039, 0x0090, 0x0000});  // MOVE.W UNMAPPED,D0
         CpuRegs[REG_D1] = 0;
         // D1 is 0, so the condition fails and the covered instruction runs. The breakpoint is
         // added last because it replaces the word at CODE, which a later poke would write over.
         BpAdd(CODE, 1, BP_EQUAL, 0, BP_SIZE_LONG, BP_OPERAND_D0 + 1, 1);
       },
       HandlerAddress(VEC_BUS_ERROR)},
      {"fault left by interrupt processing, then a double fault",
       [] {
         CpuFlags.mask = 0;
         CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 3, 3);
         // The interrupt frame cannot be written to this stack, which leaves a fault behind while
         // the PC already points at the handler. The second turn raises that fault, fails to push
         // its frame as well and halts the CPU.
         CpuRegs[REG_A7] = UNMAPPED;
         PokeWords(CODE, {0x4E71});  // NOP
       },
       HandlerAddress(VEC_AUTOVECTOR_BASE + 3), 2, true},
  };
  auto finish = [](bool run, int instructions) {
    if (run) CpuStart();
    for (int i = 0; i < instructions; ++i) run ? CpuRunStep() : CpuStep();
    CpuStop();
    AfterInstruction after{CpuPc, CpuRegs[REG_A7], CpuGetSr(), CpuHalted, {}};
    if (CpuRegs[REG_A7] < STACK)
      for (uint32_t offset = 0; offset < 28; offset += 2) after.stack.push_back(StackWord(offset));
    return after;
  };
  for (const Case& c : cases) {
    AfterInstruction byWay[2];
    for (bool run : {false, true}) {
      BpRemoveAll();
      CpuReset();
      c.setUp();
      byWay[run] = finish(run, c.instructions);
      EXPECT_EQ(byWay[run].pc, c.wantPc) << c.name << (run ? ", run" : ", step");
      EXPECT_EQ(byWay[run].halted != 0, c.wantHalted) << c.name << (run ? ", run" : ", step");
    }
    EXPECT_EQ(byWay[0], byWay[1]) << c.name;
  }
}

// What counts is T at the start of the instruction. The trace frame shows SR 0xA700 with T still
// set, while T is cleared for the handler; without that the handler's own instructions would be
// traced.
TEST_F(Cpu, TraceFollowsAnInstructionThatBeganWithTSet) {
  SetHandler(STUB, StubNothing);
  CpuFlags.t = 1;
  Run({STUB});
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_TRACE));
  EXPECT_EQ(StackLong(2), CODE + 2);
  EXPECT_EQ(StackWord(0), 0xA700);
  EXPECT_EQ(CpuFlags.t, 0);

  // Ending with T set (a trace handler's RTE) is not traced: the program moves on.
  CpuReset();
  SetHandler(STUB, StubSetTrace);
  Run({STUB});
  EXPECT_EQ(CpuPc, CODE + 2);
  EXPECT_EQ(CpuFlags.t, 1);

  // An instruction that clears T is still traced, having begun with it.
  CpuReset();
  SetHandler(STUB, StubClearTrace);
  CpuFlags.t = 1;
  Run({STUB});
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_TRACE));

  // One that ends in an exception of its own is not.
  CpuReset();
  SetHandler(STUB, StubTrap3);
  CpuFlags.t = 1;
  Run({STUB});
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_TRAP_BASE + 3));
}

// A request waits while its level is not above the mask. Once it is taken, the frame keeps the old
// mask (0x2200) and the mask rises to 3; that rise keeps the still pending request from being
// taken again at once.
TEST_F(Cpu, InterruptAboveTheMaskIsTakenAndStaysPending) {
  SetHandler(STUB, StubNothing);
  PokeWords(CODE, {STUB, STUB});
  CpuFlags.mask = 3;
  ASSERT_EQ(CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 3, 3), 1);
  CpuStep();
  EXPECT_EQ(CpuPc, CODE + 2) << "a level at the mask waits";

  CpuFlags.mask = 2;
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 3));
  EXPECT_EQ(StackWord(0), 0x2200);
  EXPECT_EQ(StackLong(2), CODE + 4);
  EXPECT_EQ(CpuFlags.mask, 3);
  EXPECT_EQ(CpuPendingInt.level, 3);
}

// Level 7 gets through the mask of 7 left by the reset, so the mask cannot stop it from repeating;
// CpuNmiLatch does.
TEST_F(Cpu, LevelSevenIsTakenOnceUntilTheLatchClears) {
  SetHandler(STUB, StubNothing);
  PokeWords(CODE, {STUB});
  PokeWords(HandlerAddress(VEC_AUTOVECTOR_BASE + 7), {STUB, STUB});
  CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 7, 7);
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 7));
  EXPECT_EQ(CpuNmiLatch, 1);
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 7) + 2) << "not taken again while latched";
  CpuNmiLatch = 0;  // as RTE does
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 7));

  CpuReset();
  EXPECT_EQ(CpuPendingInt.level, 0);
  EXPECT_EQ(CpuNmiLatch, 0);
}

TEST_F(Cpu, InterruptRequestsOutOfRangeAreRefused) {
  EXPECT_EQ(CpuRequestInterrupt(64, 8), 0);
  EXPECT_EQ(CpuRequestInterrupt(256, 3), 0);
  EXPECT_EQ(CpuRequestInterrupt(-1, 3), 0);
  EXPECT_EQ(CpuPendingInt.level, 0);
  EXPECT_EQ(CpuRequestInterrupt(255, 7), 1);
}

TEST_F(Cpu, DoubleFaultHaltsUntilReset) {
  StopCalls.clear();
  CpuSetStopCallback(RecordStop);
  SetHandler(STUB, StubTrap3);
  PokeWords(CODE, {STUB});
  // The trap pushes 6 bytes onto a stack where nothing answers, which raises a bus error whose own
  // frame fails too. Its PC long goes first, 4 bytes below UNMAPPED - 6, hence the reported
  // UNMAPPED - 10.
  CpuRegs[REG_A7] = UNMAPPED;
  CpuFlags.t = 1;
  CpuFlags.mask = 0;
  // Above mask 0, so a halted step that still looked for interrupts would take it and move the PC.
  CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 1, 1);
  ASSERT_TRUE(RunUntilStop(5));
  int reason = 0, detail = 0;
  CpuGetStopStatus(&reason, &detail);
  EXPECT_EQ(reason, STOP_DOUBLE_FAULT);
  EXPECT_EQ(static_cast<uint32_t>(detail), UNMAPPED - 10) << std::hex << detail;
  EXPECT_EQ(CpuHalted, 1);
  ASSERT_EQ(StopCalls.size(), 1u);
  EXPECT_EQ(StopCalls[0].first, STOP_DOUBLE_FAULT);

  const uint32_t pc = CpuPc;
  const uint16_t sr = CpuGetSr();
  EXPECT_EQ(CpuStart(), 0);
  CpuStep();
  EXPECT_EQ(CpuPc, pc) << "no step, trace or interrupt while halted";
  EXPECT_EQ(CpuGetSr(), sr);

  CpuReset();
  EXPECT_EQ(CpuHalted, 0);
  EXPECT_EQ(CpuStart(), 1);
}

}  // namespace

/*
 * Runs the instructions that read or change the status register or raise an exception, and checks
 * the registers, SR, PC and stacked frame they leave. Tables of SystemCase rows go through
 * RunSystemCase, which sets the processor up afresh, executes one CpuStep and compares. Behaviour
 * that spans several instructions, such as a trace handler or a round trip through user mode, is
 * tested with small programs placed at CODE. The S bit decides which stack A7 points to, while the
 * pointer not in use waits in CpuSsp or CpuUsp, so a row can name those slots as well.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulator/core/tests/logging_device.h"
#include "simulator/core/tests/step_case.h"

namespace {

constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// The 6-byte frame an instruction's exception leaves on the supervisor stack.
struct ExceptionFrame {
  int32_t vector;
  uint16_t sr;  // as stacked
  // The instruction's own address for illegal, line A, line F and privilege exceptions; the
  // address after it for TRAP, TRAPV and CHK; for a trace, the address where the program goes on.
  uint32_t pc;  // as stacked
};

// One instruction that reads or changes the whole status register. The row
// starts in the mode its SR gives, with A7 at STACK in supervisor mode or at
// USER_STACK in user mode, and the other stack pointer in its slot.
struct SystemCase {
  const char* name;
  std::vector<uint16_t> code;
  // Supervisor mode, interrupt mask 7, flags clear.
  uint16_t sr = 0x2700;
  std::vector<RegValue> regs = {};
  std::vector<MemValue> mem = {};
  // Does not follow sr: a row that starts from another SR must give this too, even if the
  // instruction leaves SR alone. With a frame it is the SR after exception entry, S set and T
  // clear, while frame.sr is the value before.
  uint16_t wantSr = 0x2700;
  std::vector<RegValue> wantRegs = {};  // A7 at STACK - 6 goes without saying for a frame
  std::optional<uint32_t> wantPc = {};  // default: past the row's words, or the frame's handler
  std::optional<ExceptionFrame> frame = {};
  // The two slots are compared only when a row names them, so a row about a mode change should
  // name the one it expects to be parked.
  std::optional<uint32_t> wantSsp = {};
  std::optional<uint32_t> wantUsp = {};
  std::vector<MemValue> wantMem = {};
};

class SystemInstructions : public StepCaseFixture {
 protected:
  static void RunSystemCase(const SystemCase& c) {
    SCOPED_TRACE(c.name);
    std::fill(RamMemory + 0x400, RamMemory + RAM_SIZE, uint8_t{0});
    std::fill(std::begin(CpuRegs), std::end(CpuRegs), 0u);
    CpuSetSr(c.sr);
    // The slots and A7 are written after CpuSetSr, because a change of S may exchange them; in the
    // other order, the zeroed A7 could end up in a slot.
    CpuSsp = STACK;
    CpuUsp = USER_STACK;
    CpuRegs[REG_A7] = CpuFlags.s ? STACK : USER_STACK;
    // A latch or stop reason left by an earlier row or step would otherwise carry over. StopStatus
    // relies on this: the reason it reads after its table can only come from the last row.
    CpuNmiLatch = 0;
    CpuStopReason = STOP_NONE;
    CpuPc = CODE;
    for (const RegValue& r : c.regs) CpuRegs[r.reg] = r.value;
    for (const MemValue& m : c.mem) PokeSized(m.address, m.size, m.value);
    uint32_t want[16];
    std::copy(std::begin(CpuRegs), std::end(CpuRegs), want);
    // The frame goes on the supervisor stack in either mode, so A7 ends at STACK - 6 even for a
    // row that began at USER_STACK. wantRegs is applied afterwards and can override this.
    if (c.frame) want[REG_A7] = STACK - 6;
    for (const RegValue& r : c.wantRegs) want[r.reg] = r.value;

    // The code is written after the row's memory, so it wins where the two overlap. The loop
    // leaves a just past the last word, which is the expected PC of a row without a frame or a
    // wantPc.
    uint32_t a = CODE;
    for (uint16_t w : c.code) PokeWord(a, w), a += 2;
    CpuStep();

    if (c.frame) {
      EXPECT_EQ(CpuPc, c.wantPc.value_or(HandlerAddress(c.frame->vector)));
      // SR is the word at the bottom of the frame and PC the long above it, so A7 at STACK - 6
      // points at the stacked SR.
      EXPECT_EQ(PeekWord(STACK - 6), c.frame->sr) << "stacked SR";
      EXPECT_EQ(PeekLong(STACK - 4), c.frame->pc) << "stacked PC";
    } else {
      EXPECT_EQ(CpuPc, c.wantPc.value_or(a));
    }
    EXPECT_EQ(CpuGetSr(), c.wantSr);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(CpuRegs[r], want[r]) << (r < 8 ? "D" : "A") << r % 8;
    if (c.wantSsp) {
      EXPECT_EQ(CpuSsp, *c.wantSsp) << "SSP slot";
    }
    if (c.wantUsp) {
      EXPECT_EQ(CpuUsp, *c.wantUsp) << "USP slot";
    }
    for (const MemValue& m : c.wantMem) EXPECT_EQ(PeekSized(m.address, m.size), m.value) << "at " << m.address;
  }

  static void RunSystemCases(const std::vector<SystemCase>& cases) {
    for (const SystemCase& c : cases) RunSystemCase(c);
  }
};

TEST_F(SystemInstructions, LogicToCcrTouchesOnlyTheFlags) {
  // The upper byte of SR has to survive, and user mode may do this. EORI turns the flags 0x15 into
  // 0x15 ^ 0x1F = 0x0A; of 0xFFE1 only bit 0 lies within the five flags, hence 0x2701.
  RunSystemCases({
      {.name = "ANDI #0x15,CCR", .code = {0x023C, 0x0015}, .sr = 0x271F, .wantSr = 0x2715},
      {.name = "ORI #0xFFE1,CCR: only bits 0 to 4 count", .code = {0x003C, 0xFFE1}, .wantSr = 0x2701},
      {.name = "EORI #0x1F,CCR", .code = {0x0A3C, 0x001F}, .sr = 0x2715, .wantSr = 0x270A},
      {.name = "ANDI to CCR in user mode", .code = {0x023C, 0x0000}, .sr = 0x001F, .wantSr = 0x0000},
  });
}

// A set T takes effect after the instruction: the instruction that sets it is
// not traced, one that clears it is, having begun with it.
TEST_F(SystemInstructions, LogicToSr) {
  // EORI #0x2004 on 0x2304 clears both S and Z, giving 0x0300. In the last row ANDI leaves 0x001F,
  // which is user mode, and that value is stacked. The trace then sets S again, so the live SR is
  // 0x201F and the frame lies on the supervisor stack; the SSP slot is expected to follow A7 down
  // to STACK - 6.
  RunSystemCases({
      {.name = "ORI #0x0700,SR", .code = {0x007C, 0x0700}, .sr = 0x2000, .wantSr = 0x2700},
      {.name = "ANDI #0xDFFF,SR leaves supervisor mode",
       .code = {0x027C, 0xDFFF},
       .sr = 0x2700,
       .wantSr = 0x0700,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantSsp = STACK,
       .wantUsp = USER_STACK},
      {.name = "EORI #0x2004,SR",
       .code = {0x0A7C, 0x2004},
       .sr = 0x2304,
       .wantSr = 0x0300,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantSsp = STACK},
      {.name = "EORI #0x8000,SR sets T, untraced", .code = {0x0A7C, 0x8000}, .wantSr = 0xA700},
      {.name = "ORI #0x8000,SR sets T, untraced", .code = {0x007C, 0x8000}, .sr = 0x2001, .wantSr = 0xA001},
      {.name = "ANDI #0x7FFF,SR clears T, traced",
       .code = {0x027C, 0x7FFF},
       .sr = 0xA700,
       .wantSr = 0x2700,
       .frame = ExceptionFrame{VEC_TRACE, 0x2700, CODE + 4}},
      {.name = "ANDI #0x00FF,SR clears T and S, traced on the supervisor stack",
       .code = {0x027C, 0x00FF},
       .sr = 0xA71F,
       .wantSr = 0x201F,
       .frame = ExceptionFrame{VEC_TRACE, 0x001F, CODE + 4},
       .wantSsp = STACK - 6,
       .wantUsp = USER_STACK},
  });
}

TEST_F(SystemInstructions, MoveToSr) {
  // The PC-relative source counts from the extension word: 0x1002 + 0x10 = 0x1012. 0xFFFF loads as
  // 0xA71F, since only T, S, the three mask bits and the five flags exist. In the last row A7
  // starts at 0x7000 rather than STACK, so the SSP slot shows that the live A7 was parked and not
  // a stale value.
  RunSystemCases({
      {.name = "MOVE #imm,SR", .code = {0x46FC, 0x2304}, .wantSr = 0x2304},
      {.name = "MOVE D1,SR takes the low word", .code = {0x46C1}, .regs = {{REG_D1, 0x12342715}}, .wantSr = 0x2715},
      {.name = "MOVE (d16,PC),SR", .code = {0x46FA, 0x0010}, .mem = {{0x1012, W, 0x2011}}, .wantSr = 0x2011},
      {.name = "MOVE (A0)+,SR",
       .code = {0x46D8},
       .regs = {{REG_A0, 0x3000}},
       .mem = {{0x3000, W, 0x2503}},
       .wantSr = 0x2503,
       .wantRegs = {{REG_A0, 0x3002}}},
      {.name = "MOVE #0xFFFF,SR keeps the defined bits, untraced", .code = {0x46FC, 0xFFFF}, .wantSr = 0xA71F},
      {.name = "MOVE #0x2000,SR stays on the supervisor stack",
       .code = {0x46FC, 0x2000},
       .wantSr = 0x2000,
       .wantSsp = STACK,
       .wantUsp = USER_STACK},
      {.name = "MOVE #0,SR switches to the user stack",
       .code = {0x46FC, 0x0000},
       .regs = {{REG_A7, 0x7000}},
       .wantSr = 0x0000,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantSsp = 0x7000,
       .wantUsp = USER_STACK},
  });
}

TEST_F(SystemInstructions, MoveFromStatus) {
  // Register destinations change only their low word. The A0 in the (A1) row is a decoy: 0x4000
  // must stay 0, which catches a store through the wrong register. MOVE CCR writes a whole word
  // with a zero upper byte, so SR 0xA71F turns D2 from 0x12345678 into 0x1234001F. MOVE from SR is
  // privileged on the 68010 and later, but here it must work in user mode.
  RunSystemCases({
      {.name = "MOVE SR,D3 keeps the upper word",
       .code = {0x40C3},
       .sr = 0x2715,
       .regs = {{REG_D3, 0xAAAA5555}},
       .wantSr = 0x2715,
       .wantRegs = {{REG_D3, 0xAAAA2715}}},
      {.name = "MOVE SR,(A1) writes through A1",
       .code = {0x40D1},
       .sr = 0x2304,
       .regs = {{REG_A0, 0x4000}, {REG_A1, 0x3000}},
       .wantSr = 0x2304,
       .wantMem = {{0x3000, W, 0x2304}, {0x4000, W, 0}}},
      {.name = "MOVE SR,-(A7)",
       .code = {0x40E7},
       .sr = 0x2001,
       .wantSr = 0x2001,
       .wantRegs = {{REG_A7, STACK - 2}},
       .wantMem = {{STACK - 2, W, 0x2001}}},
      {.name = "MOVE SR,D0 is allowed in user mode",
       .code = {0x40C0},
       .sr = 0x0011,
       .wantSr = 0x0011,
       .wantRegs = {{REG_D0, 0x0011}}},
      {.name = "MOVE CCR,D2, traced",
       .code = {0x42C2},
       .sr = 0xA71F,
       .regs = {{REG_D2, 0x12345678}},
       .wantSr = 0x271F,
       .wantRegs = {{REG_D2, 0x1234001F}},
       .frame = ExceptionFrame{VEC_TRACE, 0xA71F, CODE + 2}},
      {.name = "MOVE CCR,(4,A0)",
       .code = {0x42E8, 0x0004},
       .sr = 0x0015,
       .regs = {{REG_A0, 0x3000}},
       .wantSr = 0x0015,
       .wantMem = {{0x3004, W, 0x0015}}},
  });
}

TEST_F(SystemInstructions, MoveToCcr) {
  // The source is a word of which only the low five bits count: 0xFF0A gives flags 0x0A, and
  // 0xFFFF0011 gives 0x11 with mask 5 kept. Because the operand is a word, -(A1) steps back by 2,
  // from 0x3002 to 0x3000.
  RunSystemCases({
      {.name = "MOVE #imm,CCR", .code = {0x44FC, 0xFF0A}, .wantSr = 0x270A},
      {.name = "MOVE D0,CCR", .code = {0x44C0}, .sr = 0x2500, .regs = {{REG_D0, 0xFFFF0011}}, .wantSr = 0x2511},
      {.name = "MOVE (d16,PC),CCR", .code = {0x44FA, 0x0010}, .mem = {{0x1012, W, 0x0015}}, .wantSr = 0x2715},
      {.name = "MOVE -(A1),CCR in user mode",
       .code = {0x44E1},
       .sr = 0x001F,
       .regs = {{REG_A1, 0x3002}},
       .mem = {{0x3000, W, 0x0004}},
       .wantSr = 0x0004,
       .wantRegs = {{REG_A1, 0x3000}}},
  });
}

TEST_F(SystemInstructions, MoveUspResetAndNop) {
  // These rows run in supervisor mode except NOP, so MOVE to and from USP works on the slot and
  // not on A7. MOVE A7,USP copies the supervisor pointer, leaving STACK in both.
  RunSystemCases({
      {.name = "MOVE A3,USP", .code = {0x4E63}, .regs = {{REG_A3, 0x5000}}, .wantUsp = 0x5000},
      {.name = "MOVE USP,A2", .code = {0x4E6A}, .wantRegs = {{REG_A2, USER_STACK}}, .wantUsp = USER_STACK},
      {.name = "MOVE A7,USP", .code = {0x4E67}, .wantSsp = STACK, .wantUsp = STACK},
      {.name = "RESET changes nothing", .code = {0x4E70}, .sr = 0x2315, .regs = {{REG_D0, 1}}, .wantSr = 0x2315},
      {.name = "NOP", .code = {0x4E71}, .sr = 0x001F, .wantSr = 0x001F},
  });
}

// Nothing of the instruction is done, its extension words included: the
// exception stacks the instruction's own address and the user SR.
TEST_F(SystemInstructions, PrivilegedInstructionsInUserMode) {
  const std::pair<const char*, std::vector<uint16_t>> privileged[] = {
      {"ANDI to SR", {0x027C, 0x0000}},
      {"ORI to SR", {0x007C, 0x2700}},
      {"EORI to SR", {0x0A7C, 0x2000}},
      {"MOVE to SR", {0x46FC, 0x2700}},
      {"MOVE A0,USP", {0x4E60}},
      {"MOVE USP,A0", {0x4E68}},
      {"RESET", {0x4E70}},
      {"STOP", {0x4E72, 0x2700}},
      {"RTE", {0x4E73}},
  };
  // A0 and the USP slot hold different values, so either MOVE USP form would show up if it took
  // effect: one would change A0 from 0x1234, the other would put 0x1234 in the slot. SR goes from
  // 0x0015 to 0x2015, only S being added.
  for (const auto& [name, code] : privileged)
    RunSystemCase({.name = name,
                   .code = code,
                   .sr = 0x0015,
                   .regs = {{REG_A0, 0x1234}},
                   .wantSr = 0x2015,
                   .frame = ExceptionFrame{VEC_PRIVILEGE, 0x0015, CODE},
                   .wantUsp = USER_STACK});

  // The same instructions again, now fetched from a device that logs its accesses. The log must
  // hold the opcode read alone, which the RAM rows above cannot show.
  logging_device::Register();
  for (const auto& [name, code] : privileged) {
    SCOPED_TRACE(name);
    logging_device::Log.clear();
    uint32_t a = logging_device::BASE;
    // Poked after the log is cleared, so this counts on the poke itself not being logged.
    for (uint16_t w : code) logging_device::PokeWords(a, {w}), a += 2;
    CpuSetSr(0x2000);
    // A7 is given its supervisor value before user mode is entered, as the privilege exception
    // needs a supervisor stack for its frame.
    CpuRegs[REG_A7] = STACK;
    EnterUserMode();
    CpuPc = logging_device::BASE;
    CpuStep();
    EXPECT_EQ(logging_device::Log, std::vector<std::string>{"rw ff0000"}) << "no extension word read";
    EXPECT_EQ(CpuPc, HandlerAddress(VEC_PRIVILEGE));
  }
}

TEST_F(SystemInstructions, Rte) {
  // RTE pops 6 bytes, the SR word and then the PC long, so the supervisor stack ends at STACK + 6.
  // In the last row the trace pushes 6 bytes straight back: A7 returns to STACK and the new frame
  // holds the same values as the one popped. It therefore lies at STACK and not STACK - 6, which
  // is why the row checks it through wantMem and wantPc instead of frame.
  RunSystemCases({
      {.name = "RTE within supervisor mode",
       .code = {0x4E73},
       .mem = {{STACK, W, 0x2315}, {STACK + 2, L, 0x3000}},
       .wantSr = 0x2315,
       .wantRegs = {{REG_A7, STACK + 6}},
       .wantPc = 0x3000,
       .wantUsp = USER_STACK},
      {.name = "RTE to user mode saves the supervisor stack",
       .code = {0x4E73},
       .mem = {{STACK, W, 0x0004}, {STACK + 2, L, 0x3000}},
       .wantSr = 0x0004,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantPc = 0x3000,
       .wantSsp = STACK + 6,
       .wantUsp = USER_STACK},
      {.name = "RTE that sets T is not traced",
       .code = {0x4E73},
       .mem = {{STACK, W, 0x8000}, {STACK + 2, L, 0x3000}},
       .wantSr = 0x8000,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantPc = 0x3000,
       .wantSsp = STACK + 6},
      {.name = "RTE that clears T is traced",
       .code = {0x4E73},
       .sr = 0xA700,
       .mem = {{STACK, W, 0x2700}, {STACK + 2, L, 0x3000}},
       .wantSr = 0x2700,
       .wantRegs = {{REG_A7, STACK}},
       .wantPc = HandlerAddress(VEC_TRACE),
       .wantMem = {{STACK, W, 0x2700}, {STACK + 2, L, 0x3000}}},
  });
}

// The level-7 request stays pending; RTE ends its service, so it is taken again.
TEST_F(SystemInstructions, RteClearsTheLevelSevenLatch) {
  PokeWords(CODE, {0x4E71});
  PokeWords(HandlerAddress(VEC_AUTOVECTOR_BASE + 7), {0x4E73});
  CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 7, 7);
  // One step runs the NOP and then takes the interrupt, so CODE + 2 is stacked.
  CpuStep();
  ASSERT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 7));
  ASSERT_EQ(CpuNmiLatch, 1);
  // This step runs the RTE and takes the pending request again before it ends. A7 at STACK - 6
  // below shows that the first frame was popped; nested frames would leave it at STACK - 12.
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 7));
  EXPECT_EQ(StackLong(2), CODE + 2) << "taken again after the RTE";
  EXPECT_EQ(CpuRegs[REG_A7], STACK - 6);
}

TEST_F(SystemInstructions, Chk) {
  // 0x4181 checks D0 against the bound in D1, both as signed words, and traps when D0 < 0 or D0 >
  // D1. A trap sets N for a negative D0 and clears it for one above the bound; the other flags
  // stay, as 0x2707 to 0x270F and back show. With bound 0xFFFF, which is -1, even 0 is too large.
  // 0x80000003 passes a bound of 4 because its low word is 3.
  RunSystemCases({
      {.name = "Dn.W = -1 traps with N",
       .code = {0x4181},
       .sr = 0x2707,
       .regs = {{REG_D0, 0xFFFF}, {REG_D1, 4}},
       .wantSr = 0x270F,
       .frame = ExceptionFrame{VEC_CHK, 0x270F, CODE + 2}},
      {.name = "Dn.W above the bound traps without N",
       .code = {0x4181},
       .sr = 0x270F,
       .regs = {{REG_D0, 5}, {REG_D1, 4}},
       .wantSr = 0x2707,
       .frame = ExceptionFrame{VEC_CHK, 0x2707, CODE + 2}},
      {.name = "Dn.W at the bound",
       .code = {0x4181},
       .sr = 0x270F,
       .regs = {{REG_D0, 4}, {REG_D1, 4}},
       .wantSr = 0x270F},
      {.name = "Dn.W = 0 with bound 0", .code = {0x4181}, .sr = 0x2708, .regs = {{REG_D1, 0}}, .wantSr = 0x2708},
      {.name = "a negative bound traps every Dn",
       .code = {0x4181},
       .regs = {{REG_D0, 0}, {REG_D1, 0xFFFF}},
       .frame = ExceptionFrame{VEC_CHK, 0x2700, CODE + 2}},
      {.name = "only the low word of Dn", .code = {0x4181}, .regs = {{REG_D0, 0x80000003}, {REG_D1, 4}}},
      {.name = "CHK #imm,D7 stacks the address after its word",
       .code = {0x4FBC, 0x0010},
       .regs = {{REG_D7, 0x11}},
       .frame = ExceptionFrame{VEC_CHK, 0x2700, CODE + 4}},
      {.name = "CHK (A0)+,D0",
       .code = {0x4198},
       .regs = {{REG_A0, 0x3000}, {REG_D0, 0x20}},
       .mem = {{0x3000, W, 0x0020}},
       .wantRegs = {{REG_A0, 0x3002}}},
      {.name = "CHK in user mode traps to supervisor",
       .code = {0x4181},
       .sr = 0x0000,
       .regs = {{REG_D0, 9}, {REG_D1, 4}},
       .wantSr = 0x2000,
       .frame = ExceptionFrame{VEC_CHK, 0x0000, CODE + 2},
       .wantUsp = USER_STACK},
  });
}

TEST_F(SystemInstructions, ExceptionInstructions) {
  // 0x271D has every flag but V set, so TRAPV must look at V alone. The TRAP row starting with T
  // stacks 0x8000 and ends at the TRAP handler with a single frame; a trace on top would have
  // moved both PC and A7.
  std::vector<SystemCase> cases = {
      {.name = "TRAPV with V",
       .code = {0x4E76},
       .sr = 0x2702,
       .wantSr = 0x2702,
       .frame = ExceptionFrame{VEC_TRAPV, 0x2702, CODE + 2}},
      {.name = "TRAPV without V", .code = {0x4E76}, .sr = 0x271D, .wantSr = 0x271D},
      {.name = "ILLEGAL", .code = {0x4AFC}, .frame = ExceptionFrame{VEC_ILLEGAL, 0x2700, CODE}},
      {.name = "line A", .code = {0xA123}, .frame = ExceptionFrame{VEC_LINE_A, 0x2700, CODE}},
      {.name = "line F", .code = {0xFFFF}, .frame = ExceptionFrame{VEC_LINE_F, 0x2700, CODE}},
      {.name = "TRAP from user mode with T: not traced",
       .code = {0x4E43},
       .sr = 0x8000,
       .wantSr = 0x2000,
       .frame = ExceptionFrame{VEC_TRAP_BASE + 3, 0x8000, CODE + 2},
       .wantUsp = USER_STACK},
  };
  std::vector<std::string> names;
  // All names are built before the first c_str() is taken. SystemCase keeps only the pointer, and
  // a later push_back could reallocate the vector, moving the strings and leaving earlier pointers
  // dangling. For the same reason names must live until RunSystemCases returns.
  for (uint16_t n = 0; n < 16; ++n) names.push_back("TRAP #" + std::to_string(n));
  for (uint16_t n = 0; n < 16; ++n)
    cases.push_back({.name = names[n].c_str(),
                     .code = {static_cast<uint16_t>(0x4E40 | n)},
                     .sr = 0x2304,
                     .wantSr = 0x2304,
                     .frame = ExceptionFrame{VEC_TRAP_BASE + n, 0x2304, CODE + 2}});
  RunSystemCases(cases);
}

TEST_F(SystemInstructions, StopStatus) {
  // STOP loads its operand into the whole SR, so an operand without S exchanges the stacks just as
  // MOVE to SR does. PC comes out past both words.
  RunSystemCases({
      {.name = "STOP #0x2000", .code = {0x4E72, 0x2000}, .wantSr = 0x2000},
      {.name = "STOP #0 leaves supervisor mode",
       .code = {0x4E72, 0x0000},
       .wantSr = 0x0000,
       .wantRegs = {{REG_A7, USER_STACK}},
       .wantSsp = STACK,
       .wantUsp = USER_STACK},
  });
  // Starting values that differ from the expected ones, so the call has to write both.
  int reason = 0, detail = -1;
  CpuGetStopStatus(&reason, &detail);
  EXPECT_EQ(reason, STOP_INSTRUCTION) << "a single step sets the status too";
  EXPECT_EQ(detail, 0);
}

// At namespace scope because the stop callback is a plain function and has no other way to reach
// the test's data.
std::vector<std::pair<int, int>> StopCalls;
void RecordStop(int reason, int detail) { StopCalls.emplace_back(reason, detail); }

TEST_F(SystemInstructions, StopEndsARunPastItself) {
  StopCalls.clear();
  CpuSetStopCallback(RecordStop);
  PokeWords(CODE, {0x4E71, 0x4E72, 0x2700, 0x4E71});
  ASSERT_TRUE(RunUntilStop(10));
  EXPECT_EQ(CpuPc, CODE + 6);
  // Exactly one call: the run reports the stop once, and the NOP at CODE + 6 is not reached.
  EXPECT_EQ(StopCalls, (std::vector<std::pair<int, int>>{{STOP_INSTRUCTION, 0}}));

  // No waiting for an interrupt: one above the new mask is taken at once.
  CpuRequestInterrupt(VEC_AUTOVECTOR_BASE + 3, 3);
  // The first STOP left the mask at 7, which holds back a level 3 request. The second one lowers
  // it to 0, and the same step takes the interrupt, stacking the new SR and the address past the
  // STOP.
  CpuPc = CODE + 2;
  PokeWords(CODE + 2, {0x4E72, 0x2000});
  CpuStep();
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_AUTOVECTOR_BASE + 3));
  EXPECT_EQ(StackLong(2), CODE + 6);
  EXPECT_EQ(StackWord(0), 0x2000);
}

// Leaving supervisor mode and coming back: each change of S parks A7 in its
// slot and takes the other one.
TEST_F(SystemInstructions, StacksFollowTheMode) {
  PokeWords(CODE, {0x46FC, 0x0000, 0x4E40});           // MOVE #0,SR; TRAP #0
  PokeWords(HandlerAddress(VEC_TRAP_BASE), {0x4E73});  // RTE
  // A7 is loaded from this slot when the first instruction clears S, so it must hold a stack
  // address by then.
  CpuUsp = USER_STACK;
  CpuStep();
  EXPECT_EQ(CpuRegs[REG_A7], USER_STACK);
  EXPECT_EQ(CpuSsp, STACK);
  // TRAP at CODE + 4 pushes its frame on the supervisor stack, and the user pointer is parked
  // unchanged.
  CpuStep();
  EXPECT_EQ(CpuRegs[REG_A7], STACK - 6);
  EXPECT_EQ(CpuUsp, USER_STACK);
  EXPECT_EQ(CpuGetSr(), 0x2000);
  // RTE pops the 6 bytes before S is cleared, so the slot gets STACK back and not STACK - 6.
  CpuStep();
  EXPECT_EQ(CpuPc, CODE + 6);
  EXPECT_EQ(CpuGetSr(), 0x0000);
  EXPECT_EQ(CpuRegs[REG_A7], USER_STACK);
  EXPECT_EQ(CpuSsp, STACK);
}

// The source read faults and gives 0: SR becomes 0, the stacks are exchanged,
// and the bus error is then taken back in supervisor mode.
TEST_F(SystemInstructions, MoveToSrWhoseSourceFaults) {
  CpuUsp = USER_STACK;
  Run({0x46F9, 0x0090, 0x0000});  // MOVE 0x900000,SR
  EXPECT_EQ(CpuPc, HandlerAddress(VEC_BUS_ERROR));
  // The 14-byte frame starts from STACK although the instruction had already cleared S: the
  // pointer was parked in its slot and is taken back on entry to the exception.
  EXPECT_EQ(CpuRegs[REG_A7], STACK - 14);
  EXPECT_EQ(CpuUsp, USER_STACK);
  EXPECT_EQ(StackWord(8), 0x0000) << "the SR it loaded";
  EXPECT_EQ(CpuGetSr(), 0x2000);
}

// A traced program: the handler notes each stacked PC and returns with RTE,
// which sets T again without being traced itself, so each trace advances the
// program by exactly one instruction.
TEST_F(SystemInstructions, TraceHandlerStepsTheProgramOneInstructionAtATime) {
  PokeWords(CODE, {
                      0x46FC, 0xA700,  // 0x1000 MOVE #0xA700,SR  sets T, untraced
                      0x4E71,          // 0x1004 NOP
                      0x6002,          // 0x1006 BRA.S 0x100A
                      0x4AFC,          // 0x1008 ILLEGAL, skipped
                      0x003C, 0x0001,  // 0x100A ORI #1,CCR
                      0x027C, 0x7FFF,  // 0x100E ANDI #0x7FFF,SR  clears T, traced
                      0x4E71,          // 0x1012 NOP  untraced
                      0x4E72, 0x2700,  // 0x1014 STOP #0x2700
                  });
  // The stacked PC lies 2 bytes into the frame, above the SR word. Exception entry clears T, so
  // the handler itself runs untraced. After the ANDI the stacked SR already has T clear, so the
  // RTE does not start tracing again and the NOP at 0x1012 leaves no entry.
  PokeWords(HandlerAddress(VEC_TRACE), {0x20EF, 0x0002, 0x4E73});  // MOVE.L (2,A7),(A0)+; RTE
  CpuRegs[REG_A0] = 0x5000;
  ASSERT_TRUE(RunUntilStop(100));
  EXPECT_EQ(CpuPc, CODE + 0x18);
  // Four traces of 4 bytes each: 0x5000 + 0x10. The second entry is the branch target 0x100A, not
  // the address after the BRA.S.
  EXPECT_EQ(CpuRegs[REG_A0], 0x5010u);
  EXPECT_EQ(PeekLong(0x5000), 0x1006u);
  EXPECT_EQ(PeekLong(0x5004), 0x100Au);
  EXPECT_EQ(PeekLong(0x5008), 0x100Eu);
  EXPECT_EQ(PeekLong(0x500C), 0x1012u);
  EXPECT_EQ(CpuGetSr(), 0x2700);
  EXPECT_EQ(CpuRegs[REG_A7], STACK);
}

}  // namespace

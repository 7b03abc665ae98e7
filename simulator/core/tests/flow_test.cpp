/*
 * Executes branch, call, jump, return, loop and set instructions one at a time and compares
 * registers, memory, CCR and PC with hand-worked values. Tables of StepCase rows go to RunCase,
 * with the opcode at CODE, 0x1000. The conditions have a table of their own, which feeds
 * CpuTestCondition and three instruction families with the same flags, so that a disagreement
 * between them shows. The last test puts code, stack and operands on a logging device, where the
 * order and number of bus accesses can be seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/core/condition.h"
#include "simulator/core/tests/logging_device.h"
#include "simulator/core/tests/step_case.h"

namespace {

using FlowInstructions = StepCaseFixture;

constexpr Size B = Size::BYTE;
constexpr Size W = Size::WORD;
constexpr Size L = Size::LONG;

// CCR bits.
constexpr uint16_t X = 0x10, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;

// One condition with CCR values on either side of it. X appears in several of them to show that no
// condition depends on it.
struct ConditionRow {
  const char* name;
  // Goes into bits 8 to 11 of Bcc, Scc and DBcc.
  uint8_t code;
  std::vector<uint16_t> holds;  // CCR values on which the condition holds
  std::vector<uint16_t> fails;
};

// The signed conditions compare N with V, so GE holds on N | V as well as on 0, and GT also needs
// Z clear; the unsigned ones use C and Z alone. An empty list means that no flags can make T fail
// or F hold.
const ConditionRow CONDITIONS[] = {
    {"T", CC_T, {0, X | N | Z | V | C}, {}},
    {"F", CC_F, {}, {0, X | N | Z | V | C}},
    {"HI", CC_HI, {0, N | V | X}, {C, Z, Z | C}},
    {"LS", CC_LS, {C, Z, Z | C}, {0, N | V | X}},
    {"CC", CC_CC, {0, X | N | Z | V}, {C, X | N | Z | V | C}},
    {"CS", CC_CS, {C, X | N | Z | V | C}, {0, X | N | Z | V}},
    {"NE", CC_NE, {0, X | N | V | C}, {Z, X | N | Z | V | C}},
    {"EQ", CC_EQ, {Z, X | N | Z | V | C}, {0, X | N | V | C}},
    {"VC", CC_VC, {0, X | N | Z | C}, {V, X | N | Z | V | C}},
    {"VS", CC_VS, {V, X | N | Z | V | C}, {0, X | N | Z | C}},
    {"PL", CC_PL, {0, X | Z | V | C}, {N, X | N | Z | V | C}},
    {"MI", CC_MI, {N, X | N | Z | V | C}, {0, X | Z | V | C}},
    {"GE", CC_GE, {0, N | V, Z | C}, {N, V, N | Z}},
    {"LT", CC_LT, {N, V, N | Z | C}, {0, N | V, Z}},
    {"GT", CC_GT, {0, N | V, C | X}, {Z, N | V | Z, N, V}},
    {"LE", CC_LE, {Z, N, V, N | V | Z}, {0, N | V, C | X}},
};

// Each condition through the test itself and through Bcc.S, Scc and DBcc.
TEST_F(FlowInstructions, EveryConditionOnItsFlags) {
  for (const ConditionRow& row : CONDITIONS) {
    for (const bool holds : {true, false}) {
      for (const uint16_t ccr : holds ? row.holds : row.fails) {
        const std::string name = std::string(row.name) + (holds ? " holds on " : " fails on ") + std::to_string(ccr);
        // The step cases below are named after the instruction alone; the trace adds the condition
        // and flags to a failure.
        SCOPED_TRACE(name);
        CpuSetCcr(ccr);
        EXPECT_EQ(CpuTestCondition(row.code), holds ? 1 : 0);

        // EQ is 7, so 0x6010 becomes 0x6710, 0x50C0 becomes 0x57C0 and 0x50C9 becomes 0x57C9.
        const auto cc = static_cast<uint16_t>(row.code << 8);
        // 0x60 and 0x61 are BRA and BSR: only conditions 2 to 15 have a Bcc.
        if (row.code >= CC_HI)
          RunCase({.name = "Bcc.S",
                   .code = {static_cast<uint16_t>(0x6010 | cc)},
                   .ccr = ccr,
                   .wantCcr = ccr,
                   .wantPc = holds ? CODE + 0x12 : CODE + 2});
        // Sets the low byte to 0xFF or 0x00 and must leave the other three bytes and the CCR
        // alone.
        RunCase({.name = "Scc D0",
                 .code = {static_cast<uint16_t>(0x50C0 | cc)},
                 .regs = {{REG_D0, 0x12345678}},
                 .ccr = ccr,
                 .wantRegs = {{REG_D0, holds ? 0x123456FFu : 0x12345600u}},
                 .wantCcr = ccr});
        // The condition ends the loop: when it holds, the counter stays 5 and the PC passes both
        // words. Otherwise 5 becomes 4 and the branch goes to CODE + 2 + 0x20, since the
        // displacement counts from its own word.
        RunCase({.name = "DBcc D1",
                 .code = {static_cast<uint16_t>(0x50C9 | cc), 0x0020},
                 .regs = {{REG_D1, 5}},
                 .ccr = ccr,
                 .wantRegs = {{REG_D1, holds ? 5u : 4u}},
                 .wantCcr = ccr,
                 .wantPc = holds ? CODE + 4 : CODE + 0x22});
      }
    }
  }
  // Codes end at 15; larger ones are false even with every flag set.
  CpuSetCcr(X | N | Z | V | C);
  EXPECT_EQ(CpuTestCondition(16), 0);
  EXPECT_EQ(CpuTestCondition(255), 0);
}

// Displacements are signed and count from CODE + 2: 0xFE is -2 and returns to CODE, 0x80 is -128.
// A zero low byte means that a word follows, and an untaken branch has to step over it. An odd
// target is simply loaded into the PC; the fault comes with the next fetch.
TEST_F(FlowInstructions, Branches) {
  const StepCase cases[] = {
      {.name = "BRA.S forward", .code = {0x6010}, .ccr = 0x1F, .wantCcr = 0x1F, .wantPc = 0x1012},
      {.name = "BRA.S 0xFE loops on itself", .code = {0x60FE}, .wantPc = CODE},
      {.name = "BRA.S 0x80 back 128", .code = {0x6080}, .wantPc = CODE + 2 - 0x80},
      {.name = "BRA.W", .code = {0x6000, 0x0100}, .wantPc = 0x1102},
      {.name = "BRA.W back", .code = {0x6000, 0xFFFE}, .wantPc = CODE},
      {.name = "BRA.S odd target", .code = {0x60FF}, .wantPc = CODE + 1},
      {.name = "BEQ.W taken", .code = {0x6700, 0x0100}, .ccr = Z, .wantCcr = Z, .wantPc = 0x1102},
      {.name = "BEQ.W not taken skips its word", .code = {0x6700, 0x0100}, .wantPc = CODE + 4},
      {.name = "BGT with Z", .code = {0x6E10}, .ccr = Z, .wantCcr = Z},
      {.name = "BGT with N and V", .code = {0x6E10}, .ccr = N | V, .wantCcr = N | V, .wantPc = 0x1012},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// The return address is the address after the instruction and all of its
// extension words; the target is formed before A7 is lowered.
TEST_F(FlowInstructions, SubroutineCallsPushTheirReturnAddress) {
  // (d8,A0,D1.W) uses D1 as the signed word 0xFFFE, so the target is 0x3000 - 2 + 4 = 0x3002.
  // PC-relative modes start from the address of the extension word, so (d8,PC,A1.L) is 0x1002 +
  // 0x100 + 2 = 0x1104.
  const StepCase cases[] = {
      {.name = "BSR.S",
       .code = {0x6110},
       .ccr = 0x1F,
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1002}},
       .wantCcr = 0x1F,
       .wantPc = 0x1012},
      {.name = "BSR.W",
       .code = {0x6100, 0x0100},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x1102},
      {.name = "JSR (A0)",
       .code = {0x4E90},
       .regs = {{REG_A0, 0x3000}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1002}},
       .wantPc = 0x3000},
      {.name = "JSR (d16,A0)",
       .code = {0x4EA8, 0xFFF0},
       .regs = {{REG_A0, 0x3000}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x2FF0},
      {.name = "JSR (d8,A0,D1.W)",
       .code = {0x4EB0, 0x1004},
       .regs = {{REG_A0, 0x3000}, {REG_D1, 0x0001FFFE}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x3002},
      {.name = "JSR abs.W",
       .code = {0x4EB8, 0x2000},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x2000},
      {.name = "JSR abs.L",
       .code = {0x4EB9, 0x0001, 0x2000},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1006}},
       .wantPc = 0x12000},
      {.name = "JSR (d16,PC)",
       .code = {0x4EBA, 0x0100},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x1102},
      {.name = "JSR (d8,PC,A1.L)",
       .code = {0x4EBB, 0x9802},
       .regs = {{REG_A1, 0x100}},
       .wantRegs = {{REG_A7, STACK - 4}},
       .wantMem = {{STACK - 4, L, 0x1004}},
       .wantPc = 0x1104},
      {.name = "JSR (A7) jumps to the old stack pointer",
       .code = {0x4E97},
       .regs = {{REG_A7, 0x4000}},
       .wantRegs = {{REG_A7, 0x3FFC}},
       .wantMem = {{0x3FFC, L, 0x1002}},
       .wantPc = 0x4000},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(FlowInstructions, Jumps) {
  // With D1.L the index is the full 0x0001FFFE, giving 0x3000 + 0x1FFFE + 4 = 0x23002; as a word
  // it would count as -2 and give 0x3002.
  const StepCase cases[] = {
      {.name = "JMP (A0)",
       .code = {0x4ED0},
       .regs = {{REG_A0, 0x3000}},
       .ccr = 0x1F,
       .wantCcr = 0x1F,
       .wantPc = 0x3000},
      {.name = "JMP (d16,A1)", .code = {0x4EE9, 0xFFFE}, .regs = {{REG_A1, 0x3000}}, .wantPc = 0x2FFE},
      {.name = "JMP (d8,A0,D1.L)",
       .code = {0x4EF0, 0x1804},
       .regs = {{REG_A0, 0x3000}, {REG_D1, 0x0001FFFE}},
       .wantPc = 0x23002},
      {.name = "JMP abs.W sign-extends", .code = {0x4EF8, 0x8000}, .wantPc = 0xFFFF8000},
      {.name = "JMP abs.L", .code = {0x4EF9, 0x0001, 0x2000}, .wantPc = 0x12000},
      {.name = "JMP (d16,PC)", .code = {0x4EFA, 0x0100}, .wantPc = 0x1102},
      {.name = "JMP (d8,PC,A0.W)", .code = {0x4EFB, 0x8002}, .regs = {{REG_A0, 0x100}}, .wantPc = 0x1104},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(FlowInstructions, Returns) {
  // RTR pops a word and then a long, 6 bytes in all, and takes five bits of the word: 0xFF1F sets
  // the CCR to 0x1F and 0xFFE0 clears it.
  const StepCase cases[] = {
      {.name = "RTS",
       .code = {0x4E75},
       .mem = {{STACK, L, 0x2468}},
       .ccr = 0x1F,
       .wantRegs = {{REG_A7, STACK + 4}},
       .wantCcr = 0x1F,
       .wantPc = 0x2468},
      {.name = "RTR sets the CCR from the low byte",
       .code = {0x4E77},
       .mem = {{STACK, W, 0xFF1F}, {STACK + 2, L, 0x2468}},
       .wantRegs = {{REG_A7, STACK + 6}},
       .wantCcr = 0x1F,
       .wantPc = 0x2468},
      {.name = "RTR clears",
       .code = {0x4E77},
       .mem = {{STACK, W, 0xFFE0}, {STACK + 2, L, 0x2468}},
       .ccr = 0x1F,
       .wantRegs = {{REG_A7, STACK + 6}},
       .wantCcr = 0,
       .wantPc = 0x2468},
  };
  for (const StepCase& c : cases) RunCase(c);

  // Run once more because the loop ended with the case that clears the CCR. The stacked word has
  // 0xFF in its upper byte, which would set T if it reached the SR.
  RunCase(cases[1]);
  EXPECT_EQ(CpuGetSr(), 0x271F) << "RTR leaves the system byte alone";
}

// The counter is the low word of Dn: it falls through when it passes 0 to -1.
TEST_F(FlowInstructions, DecrementAndBranch) {
  // The condition is tested before the counter is touched. A borrow stays within the low word, so
  // 0x12340000 becomes 0x1234FFFF, and counting from 0xFFFF is a normal step to 0xFFFE. The
  // displacement 0xFFFC is -4 from CODE + 2, hence CODE - 2.
  const StepCase cases[] = {
      {.name = "DBF at the wrap falls through",
       .code = {0x51C8, 0xFFFC},
       .regs = {{REG_D0, 0x12340000}},
       .wantRegs = {{REG_D0, 0x1234FFFF}}},
      {.name = "DBF counting",
       .code = {0x51C8, 0xFFFC},
       .regs = {{REG_D0, 3}},
       .wantRegs = {{REG_D0, 2}},
       .wantPc = CODE - 2},
      {.name = "DBF to zero still branches",
       .code = {0x51CA, 0x0010},
       .regs = {{REG_D2, 0xFFFF0001}},
       .wantRegs = {{REG_D2, 0xFFFF0000}},
       .wantPc = 0x1012},
      {.name = "DBF from 0xFFFF",
       .code = {0x51CF, 0x0010},
       .regs = {{REG_D7, 0x0001FFFF}},
       .wantRegs = {{REG_D7, 0x0001FFFE}},
       .wantPc = 0x1012},
      {.name = "DBEQ whose condition holds", .code = {0x57C8, 0x0010}, .regs = {{REG_D0, 0}}, .ccr = Z, .wantCcr = Z},
      {.name = "DBT never counts", .code = {0x50C8, 0x0010}, .regs = {{REG_D0, 0}}},
      {.name = "DBNE with Z wraps",
       .code = {0x56CB, 0x0010},
       .regs = {{REG_D3, 0x00010000}},
       .ccr = Z,
       .wantRegs = {{REG_D3, 0x0001FFFF}},
       .wantCcr = Z},
  };
  for (const StepCase& c : cases) RunCase(c);
}

TEST_F(FlowInstructions, SetOnCondition) {
  // Some cases check a whole word to see the neighbouring byte: SEQ (A7)+ moves A7 by 2 but writes
  // one byte, leaving 0xFF00, and SF -(A0) turns 0xAAAA into 0x00AA.
  const StepCase cases[] = {
      {.name = "SEQ (A7)+ steps by 2",
       .code = {0x57DF},
       .ccr = Z,
       .wantRegs = {{REG_A7, STACK + 2}},
       .wantMem = {{STACK, W, 0xFF00}},
       .wantCcr = Z},
      {.name = "SNE D3 replaces the low byte",
       .code = {0x56C3},
       .regs = {{REG_D3, 0x12345678}},
       .ccr = Z,
       .wantRegs = {{REG_D3, 0x12345600}},
       .wantCcr = Z},
      {.name = "SF -(A0)",
       .code = {0x51E0},
       .regs = {{REG_A0, 0x3001}},
       .mem = {{0x3000, W, 0xAAAA}},
       .wantRegs = {{REG_A0, 0x3000}},
       .wantMem = {{0x3000, W, 0x00AA}}},
      {.name = "ST (A1)+ steps by 1",
       .code = {0x50D9},
       .regs = {{REG_A1, 0x3000}},
       .wantRegs = {{REG_A1, 0x3001}},
       .wantMem = {{0x3000, B, 0xFF}}},
      {.name = "SMI (2,A2)",
       .code = {0x5BEA, 0x0002},
       .regs = {{REG_A2, 0x3000}},
       .ccr = N,
       .wantMem = {{0x3002, B, 0xFF}},
       .wantCcr = N},
      {.name = "SCS (d8,A0,D0.W)",
       .code = {0x55F0, 0x0001},
       .regs = {{REG_A0, 0x3000}},
       .ccr = C,
       .wantMem = {{0x3001, B, 0xFF}},
       .wantCcr = C},
      {.name = "SVS abs.W", .code = {0x59F8, 0x3000}, .ccr = V, .wantMem = {{0x3000, B, 0xFF}}, .wantCcr = V},
      {.name = "SHI abs.L",
       .code = {0x52F9, 0x0000, 0x3000},
       .mem = {{0x3000, B, 0x55}},
       .wantMem = {{0x3000, B, 0xFF}}},
  };
  for (const StepCase& c : cases) RunCase(c);
}

// Displacements that are not needed are not read, and Scc does not read its
// destination.
TEST_F(FlowInstructions, BusAccesses) {
  struct Case {
    const char* name;
    std::vector<uint16_t> code;
    uint16_t ccr;
    // Accesses in order: r or w, then the size b, w or l, then the address in hex.
    std::vector<std::string> log;
  };
  using logging_device::BASE;
  const Case cases[] = {
      {"BEQ.W not taken", {0x6700, 0x0100}, 0, {"rw ff0000"}},
      {"BEQ.W taken", {0x6700, 0x0100}, Z, {"rw ff0000", "rw ff0002"}},
      {"DBEQ whose condition holds", {0x57C8, 0x0100}, Z, {"rw ff0000"}},
      {"DBF at the wrap", {0x51C8, 0x0100}, 0, {"rw ff0000"}},
      {"SEQ (A0)", {0x57D0}, Z, {"rw ff0000", "wb ff0100"}},
      {"BSR.W", {0x6100, 0x0100}, 0, {"rw ff0000", "rw ff0002", "wl ff0ffc"}},
      {"RTR", {0x4E77}, 0, {"rw ff0000", "rw ff1000", "rl ff1002"}},
  };
  logging_device::Register();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logging_device::Log.clear();
    // D0 has to be 0 for the case at the wrap, where the counter passes to -1 and the displacement
    // is not fetched.
    std::fill(std::begin(CpuRegs), std::end(CpuRegs), 0u);
    CpuRegs[REG_A0] = BASE + 0x100;
    // On the device too, so that pushes and pops are logged: BSR.W writes its return address at
    // 0xFF0FFC, 4 below this.
    CpuRegs[REG_A7] = BASE + 0x1000;
    uint32_t a = BASE;
    for (uint16_t w : c.code) logging_device::PokeWords(a, {w}), a += 2;
    CpuPc = BASE;
    CpuSetCcr(c.ccr);
    CpuStep();
    // Equality of the whole list also fails on an extra or reordered access.
    EXPECT_EQ(logging_device::Log, c.log);
  }
}

}  // namespace

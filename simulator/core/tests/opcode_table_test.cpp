#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulator/core/breakpoints.h"
#include "simulator/core/opcode_families.h"
#include "simulator/core/tests/step_case.h"

namespace {

void HandlerA(uint16_t) {}
void HandlerB(uint16_t) {}

// Words each family claims; a family that lands adds its row.
const std::map<std::string, int> CLAIMED_WORDS = {
    {"breakpoint", 8},
    {"move", 8750},             // 2,650 byte, 3,050 word, 3,050 long
    {"address", 1228},          // MOVEA.W 488, MOVEA.L 488, LEA 224, PEA 28
    {"add_sub", 10492},         // per direction: <ea>,Dn 1400, Dn,<ea> 1008, I 150, Q 1328, X 384, A 976
    {"compare", 2718},          // CMP 1400, CMPI 150, CMPM 192, CMPA 976
    {"negate", 466},            // NEGX, CLR, NEG 150 each, EXT 16
    {"flow", 5082},             // JMP 28, JSR 28, BRA 256, BSR 256, RTS, RTR, Bcc 3,584, DBcc 128, Scc 800
    {"system", 8866},           // line A 4,096, line F 4,096, CHK 424, MOVE to/from CCR and SR 206, the rest 44
    {"unary", 358},             // NOT 150, TST 150, TAS 50, SWAP 8
    {"logic", 6210},            // AND and OR 2,280 each, EOR 1,200, ANDI, ORI, EORI 150 each
    {"bit", 1826},              // BTST Dn 424, BTST #n 52; BCHG, BCLR, BSET 450 each
    {"shift", 3408},            // per instruction 384 register words, 42 memory words
    {"multiply_divide", 1696},  // MULU, MULS, DIVU, DIVS 424 each
    {"decimal", 306},           // ABCD, SBCD 128 each, NBCD 50
    {"movem", 140},             // to memory 34 + 34, to registers 36 + 36
    {"small_moves", 2512},      // MOVEP 256, EXG 192, LINK 8, UNLK 8, MOVEQ 2048
};

TEST(OpcodeTable, EachFamilyClaimsItsWordsAndNoWordIsClaimedTwice) {
  OpcodeHandler owner[0x10000] = {};
  for (const OpcodeFamilyEntry& family : OpcodeFamilies()) {
    OpcodeDefList defs;
    family.add(defs);
    int claimed = 0;
    for (const OpcodeHandlerDef& def : defs) {
      ASSERT_GE(def.runCount, 1) << family.name;
      ASSERT_LE(def.runCount, OPCODE_DEF_MAX_RUNS) << family.name;
      for (int r = 0; r < def.runCount; ++r)
        for (uint32_t w = def.runs[r].first; w < def.runs[r].first + def.runs[r].count; ++w) {
          ASSERT_LE(w, 0xFFFFu);
          if (owner[w] == def.handler) continue;
          ASSERT_EQ(owner[w], nullptr) << family.name << " claims 0x" << std::hex << w << " again";
          owner[w] = def.handler;
          ++claimed;
        }
    }
    ASSERT_TRUE(CLAIMED_WORDS.count(family.name)) << family.name << " has no row in CLAIMED_WORDS";
    EXPECT_EQ(claimed, CLAIMED_WORDS.at(family.name)) << family.name;
  }

  CpuBuildOpcodeTable();
  for (uint32_t w = 0; w < 0x10000; ++w)
    ASSERT_EQ(OpcodeTable[w], owner[w] ? owner[w] : OpcodeEntry<OpIllegal>) << std::hex << w;
}

// With every family in, the table serves each word of the MC68000 opcode map
// (ILLEGAL included, which its own handler serves), MOVE from CCR and the
// breakpoint words; every other word runs the illegal-instruction exception.
using CompleteTable = StepCaseFixture;

TEST_F(CompleteTable, ClaimsExactlyTheProcessorsWordsAndNoOther) {
  std::vector<bool> claimed(0x10000);
  for (const OpcodeHandlerDef& def : OpcodeHandlerDefs())
    for (int r = 0; r < def.runCount; ++r)
      for (uint32_t w = def.runs[r].first; w < def.runs[r].first + def.runs[r].count; ++w) claimed[w] = true;
  EXPECT_EQ(std::count(claimed.begin(), claimed.end(), true), 54066);

  int unclaimedRun = 0;
  for (uint32_t w = 0; w < 0x10000; ++w) {
    if (claimed[w]) continue;
    ASSERT_EQ(OpcodeTable[w], OpcodeEntry<OpIllegal>) << std::hex << w;
    // Every 7th unclaimed word runs through the processor as well.
    if (unclaimedRun++ % 7 == 0) ExpectIllegal(static_cast<uint16_t>(w));
  }
  EXPECT_EQ(unclaimedRun, 11470);
}

TEST(OpcodeTable, WordsThatStayIllegal) {
  CpuBuildOpcodeTable();
  for (uint16_t w : {0x4AFC, 0x4E74, 0x4E7A, 0x4E7B, 0x42C8, 0x0E00})
    EXPECT_EQ(OpcodeTable[w], OpcodeEntry<OpIllegal>) << std::hex << w;
  for (uint16_t w = 0x4848; w <= 0x484F; ++w) EXPECT_EQ(OpcodeTable[w], OpcodeEntry<OpBreakpoint>);
}

TEST(OpcodeTable, PatternsBecomeRuns) {
  struct Case {
    const char* pattern;
    size_t records;
    uint16_t firstRun, firstCount;
    uint16_t lastRunInFirstRecord;
  };
  const Case cases[] = {
      {"0100 1000 0100 1rrr", 1, 0x4848, 8, 0x4848},
      {"1101 rrr0 0001 1rrr", 1, 0xD018, 8, 0xDE18},  // one mode, every register pair: 8 runs
      {"1010 xxxx xxxx xxxx", 1, 0xA000, 0x1000, 0xA000},
      {"1101 rrr0 ss00 0rrr", 4, 0xD000, 8, 0xD2C0},  // 32 runs of 8
      {"xxxx xxxx xxxx xxxx", 1, 0x0000, 0x8000, 0x8000},
  };
  for (const Case& c : cases) {
    OpcodeDefList defs;
    OpcodeDefsAddPattern(defs, HandlerA, c.pattern);
    ASSERT_EQ(defs.size(), c.records) << c.pattern;
    EXPECT_EQ(defs[0].runs[0].first, c.firstRun) << c.pattern;
    EXPECT_EQ(defs[0].runs[0].count, c.firstCount) << c.pattern;
    EXPECT_EQ(defs[0].runs[defs[0].runCount - 1].first, c.lastRunInFirstRecord) << c.pattern;
  }

  OpcodeDefList defs;
  OpcodeDefsAddMatch(defs, HandlerA, 0xFFFF, 0x4E71);
  OpcodeDefsAddMatch(defs, HandlerB, 0xFFFF, 0x4E75);
  ASSERT_EQ(defs.size(), 2u) << "a record serves one handler";
  EXPECT_THROW(OpcodeDefsAddPattern(defs, HandlerA, "0100 1110 0111"), std::invalid_argument);
}

}  // namespace

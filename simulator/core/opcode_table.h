#pragma once
// Dispatch: one handler per instruction word, looked up in a 65,536-entry table
// built at start-up from the handler families' records.

#include <cstdint>
#include <vector>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"

// Called with PC already past the instruction word; the word is also in CpuOpcode.
using OpcodeHandler = void (*)(uint16_t opcode);

struct OpcodeRun {
  uint16_t first;
  uint16_t count;
};

constexpr int OPCODE_DEF_MAX_RUNS = 8;

struct OpcodeHandlerDef {
  OpcodeHandler handler;
  uint16_t runCount;  // 1 to 8; the runs past it are zero
  OpcodeRun runs[OPCODE_DEF_MAX_RUNS];
  uint16_t pad;
};

using OpcodeDefList = std::vector<OpcodeHandlerDef>;

extern OpcodeHandler OpcodeTable[0x10000];

// The end of an instruction that the run's quick path dispatched: the latched
// fault, then the interrupt. Muted while another path of the cycle runs the
// entry and finishes the instruction itself (instruction_cycle.cpp).
[[gnu::cold]] void CpuFinishDispatched();

// The test that follows every handler in the table. Placed in the table's
// entries rather than after the dispatch, so the run's quick path can jump to
// the entry and the entry return straight to the path's caller.
[[gnu::always_inline]] inline void OpcodeAfterHandler() {
  if (BusFault.kind | CpuPendingInt.level) [[unlikely]]
    CpuFinishDispatched();
}

// A handler as the table holds it.
template <OpcodeHandler H>
void OpcodeEntry(uint16_t opcode) {
  H(opcode);
  OpcodeAfterHandler();
}

// Every word runs OpIllegal's entry, then each record's runs get its handler.
void CpuBuildOpcodeTable();

// The illegal-instruction exception, stacking the instruction's own address.
void OpIllegal(uint16_t opcode);

// Appends records serving every word w with (w & mask) == match. The handler
// is a table entry (OpcodeEntry).
void OpcodeDefsAddMatch(OpcodeDefList& defs, OpcodeHandler handler, uint16_t mask, uint16_t match);
// The same, from a 16-character picture of the word, most significant bit
// first: '0' and '1' are fixed bits, any other letter is free; spaces are
// ignored. For example "0100 1000 0100 1rrr".
void OpcodeDefsAddPattern(OpcodeDefList& defs, OpcodeHandler handler, const char* pattern);

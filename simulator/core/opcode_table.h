#pragma once
// Dispatch: one handler per instruction word, looked up in a 65,536-entry table
// built at start-up from the handler families' records.

#include <cstdint>
#include <vector>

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

// Every word runs OpIllegal, then each record's runs get its handler.
void CpuBuildOpcodeTable();

// The illegal-instruction exception, stacking the instruction's own address.
void OpIllegal(uint16_t opcode);

// Appends records serving every word w with (w & mask) == match.
void OpcodeDefsAddMatch(OpcodeDefList& defs, OpcodeHandler handler, uint16_t mask, uint16_t match);
// The same, from a 16-character picture of the word, most significant bit
// first: '0' and '1' are fixed bits, any other letter is free; spaces are
// ignored. For example "0100 1000 0100 1rrr".
void OpcodeDefsAddPattern(OpcodeDefList& defs, OpcodeHandler handler, const char* pattern);

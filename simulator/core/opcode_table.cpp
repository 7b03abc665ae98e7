/*
 * Turns bit patterns into runs of consecutive instruction words, and the runs into the dispatch
 * table. A pattern becomes a mask and a match, which are split into runs packed into records; the
 * build then writes their handlers over a table first filled with the illegal-instruction entry.
 * Until CpuBuildOpcodeTable has run, the table holds null pointers, so it must precede any
 * dispatch.
 */
#include "simulator/core/opcode_table.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "simulator/core/exceptions.h"
#include "simulator/core/opcode_families.h"

OpcodeHandler OpcodeTable[0x10000];

void CpuBuildOpcodeTable() {
  std::fill(std::begin(OpcodeTable), std::end(OpcodeTable), OpcodeEntry<OpIllegal>);
  for (const OpcodeHandlerDef& def : OpcodeHandlerDefs())
    for (int r = 0; r < def.runCount && r < OPCODE_DEF_MAX_RUNS; ++r) {
      const uint32_t first = def.runs[r].first;
      // The 32-bit sum keeps a run of 0x8000 words from 0x8000 ending at 0x10000 instead of
      // wrapping to 0.
      const uint32_t end = std::min<uint32_t>(first + def.runs[r].count, 0x10000);
      std::fill(OpcodeTable + first, OpcodeTable + end, def.handler);
    }
}

void OpIllegal(uint16_t) { CpuExceptionAtOpcode(VEC_ILLEGAL); }

void OpcodeDefsAddMatch(OpcodeDefList& defs, OpcodeHandler handler, uint16_t mask, uint16_t match) {
  // The free bits below the lowest fixed bit make one run; every combination
  // of the free bits above it starts another.
  const uint32_t fixed = mask;
  // Mask 0xF1F8 has bit 3 as its lowest fixed bit, so runs are 8 words long and upperFree is
  // 0x0E00: eight runs.
  const uint32_t runLength = fixed ? (1u << std::countr_zero(fixed)) : 0x10000u;
  const uint32_t upperFree = ~fixed & 0xFFFFu & ~(runLength - 1);
  const uint32_t base = match & fixed;
  uint32_t combination = 0;
  do {
    // A run of 65,536 words does not fit a 16-bit count: split it in two.
    for (uint32_t start = 0; start < runLength; start += 0x8000) {
      const uint32_t count = std::min<uint32_t>(runLength - start, 0x8000);
      if (defs.empty() || defs.back().handler != handler || defs.back().runCount == OPCODE_DEF_MAX_RUNS)
        defs.push_back({handler, 0, {}, 0});
      OpcodeHandlerDef& def = defs.back();
      def.runs[def.runCount++] = {static_cast<uint16_t>(base | combination | start), static_cast<uint16_t>(count)};
    }
    // Steps to the next subset of upperFree, 0, 0x0200, 0x0400 up to 0x0E00, then back to 0, which
    // ends the loop.
    combination = (combination - upperFree) & upperFree;
  } while (combination != 0);
}

void OpcodeDefsAddPattern(OpcodeDefList& defs, OpcodeHandler handler, const char* pattern) {
  uint16_t mask = 0;
  uint16_t match = 0;
  int bits = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p == ' ') continue;
    if (++bits > 16) break;
    mask = static_cast<uint16_t>(mask << 1 | (*p == '0' || *p == '1'));
    match = static_cast<uint16_t>(match << 1 | (*p == '1'));
  }
  if (bits != 16) throw std::invalid_argument(std::string("opcode pattern is not 16 bits: ") + pattern);
  OpcodeDefsAddMatch(defs, handler, mask, match);
}

/*
 * Keeps the breakpoint records in one list, in the order they were added, and looks them up by
 * address or by position. Lookups by address see hidden records too, while BpCount and BpGetNth
 * skip them. Memory is never touched here: writing the opcode and restoring the saved word is left
 * to the callers that append and erase.
 */
#include "simulator/core/breakpoint_list.h"

#include <algorithm>
#include <list>
#include <new>

int32_t BpState = BP_STATE_NORMAL;

namespace {

// A list keeps records in place, so the pointers handed out stay valid.
std::list<Breakpoint> BpList;
bool ExceptionBreakTable[256];

bool IsHidden(const Breakpoint& bp) { return bp.flags & BP_INTERNAL; }

}  // namespace

void BpInit() {
  BpList.clear();
  BpState = BP_STATE_NORMAL;
  std::fill(std::begin(ExceptionBreakTable), std::end(ExceptionBreakTable), false);
}

void BpShutdown() {}

int BpIsExceptionBreak(int32_t vector) { return vector >= 0 && vector <= 255 && ExceptionBreakTable[vector] ? 1 : 0; }

Breakpoint* BpFind(uint32_t address) {
  for (Breakpoint& bp : BpList)
    if (bp.address == address) return &bp;
  return nullptr;
}

int BpExists(uint32_t address) { return BpFind(address) ? 1 : 0; }

BpResult BpGetSavedWord(uint32_t address, uint16_t* out) {
  const Breakpoint* bp = BpFind(address);
  if (!bp) return BP_INVALID;
  if (out) *out = bp->savedWord;
  return BP_OK;
}

int BpCount() {
  return static_cast<int>(
      std::count_if(BpList.begin(), BpList.end(), [](const Breakpoint& bp) { return !IsHidden(bp); }));
}

Breakpoint* BpGetNth(int n) {
  if (n < 0) return nullptr;
  // n drops only on visible records: with a hidden one first and two visible after it, n = 1 gives
  // the last.
  for (Breakpoint& bp : BpList)
    if (!IsHidden(bp) && n-- == 0) return &bp;
  return nullptr;
}

BpResult BpGet(uint32_t address, Breakpoint* out) {
  const Breakpoint* bp = BpFind(address);
  if (!bp) return BP_INVALID;
  if (out) *out = *bp;
  return BP_OK;
}

BpResult BpSet(uint32_t address, const Breakpoint* in) {
  Breakpoint* bp = BpFind(address);
  if (!bp) return BP_INVALID;
  // Copies the whole record, address included, so a different address in the input moves the
  // breakpoint to that key.
  if (in) *bp = *in;
  return BP_OK;
}

Breakpoint* BpListAppend(const Breakpoint& record) {
  try {
    return &BpList.emplace_back(record);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void BpListErase(const Breakpoint* record) {
  // Matches the record's identity, not its address field; null removes nothing.
  BpList.remove_if([record](const Breakpoint& bp) { return &bp == record; });
}

Breakpoint* BpListFirst() { return BpList.empty() ? nullptr : &BpList.front(); }

/*
 * Plants a breakpoint by swapping the word at an address for BREAKPOINT_OPCODE and keeping the
 * displaced word in the list record. Executing that opcode leads through OpBreakpoint to BpHit,
 * which stops the run or, when a condition fails, runs the saved word instead. BpState tells
 * whether a breakpoint at PC is hit or passed: BP_STATE_RESUME lets OpBreakpoint pass one, which
 * uses it up. Step Over takes the same path with a hidden breakpoint at the return address.
 */
#include "simulator/core/breakpoints.h"

#include <optional>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/opcode_families.h"

namespace {

// Sign-extends the low byte or word, so comparisons are signed at the chosen size: 0x000000FF is
// -1 as a byte but 255 as a long.
int32_t ValueAtSize(uint32_t value, int32_t size) {
  switch (size) {
    case BP_SIZE_BYTE: return static_cast<int8_t>(value);
    case BP_SIZE_WORD: return static_cast<int16_t>(value);
    default: return static_cast<int32_t>(value);
  }
}

bool RegisterConditionHolds(const Breakpoint& bp) {
  const int32_t reg = ValueAtSize(CpuRegs[bp.operand], bp.size);
  const int32_t value = ValueAtSize(static_cast<uint32_t>(bp.value), bp.size);
  switch (bp.relation) {
    case BP_EQUAL: return reg == value;
    case BP_NOT_EQUAL: return reg != value;
    case BP_GREATER: return reg > value;
    case BP_LESS: return reg < value;
    case BP_GREATER_EQUAL: return reg >= value;
    case BP_LESS_EQUAL: return reg <= value;
    default: return false;
  }
}

bool FlagConditionHolds(const Breakpoint& bp) {
  const uint8_t flags[] = {CpuFlags.c, CpuFlags.v, CpuFlags.n, CpuFlags.z, CpuFlags.x};
  // The array must follow the order of the operand codes from BP_OPERAND_C to BP_OPERAND_X;
  // ConditionHolds keeps the index within it.
  const uint8_t flag = flags[bp.operand - BP_OPERAND_C];
  if (bp.relation == BP_FLAG_SET) return flag == 1;
  if (bp.relation == BP_FLAG_CLEAR) return flag == 0;
  return false;
}

bool ConditionHolds(const Breakpoint& bp) {
  if (bp.operand >= BP_OPERAND_D0 && bp.operand < BP_OPERAND_C) return RegisterConditionHolds(bp);
  if (bp.operand >= BP_OPERAND_C && bp.operand <= BP_OPERAND_X) return FlagConditionHolds(bp);
  return false;
}

}  // namespace

BpResult BpAdd(uint32_t address, int32_t conditional, int32_t relation, uint8_t flags, int32_t size, int32_t operand,
               int32_t value) {
  if (const Breakpoint* existing = BpFind(address)) {
    if (!(existing->flags & BP_INTERNAL)) return BP_EXISTS;
    // Removing the hidden breakpoint first puts the program's word back, so the read below saves
    // that word and not the breakpoint opcode.
    BpRemove(address);
  }
  if (address & 1) return BP_ODD_ADDRESS;

  Breakpoint record{address, 0, conditional, relation, flags, 0, 0, 0};
  if (conditional) {
    record.size = size;
    record.operand = operand;
    record.value = value;
  }
  Breakpoint* added = BpListAppend(record);
  if (!added) return BP_UNKNOWN_ERROR;
  added->savedWord = BusReadWordQuiet(address, nullptr);
  BusWriteWordQuiet(address, BREAKPOINT_OPCODE);
  // A resume from here must run the covered instruction instead of stopping at once on the new
  // breakpoint.
  if (address == CpuPc) BpState = BP_STATE_RESUME;
  return BP_OK;
}

BpResult BpRemove(uint32_t address) {
  const Breakpoint* bp = BpFind(address);
  if (!bp) return BP_INVALID;
  bool faulted = false;
  // A program or a poke that overwrote the breakpoint keeps what it wrote.
  if (BusReadWordQuiet(address, &faulted) == BREAKPOINT_OPCODE && !faulted) BusWriteWordQuiet(address, bp->savedWord);
  BpListErase(bp);
  return BP_OK;
}

void BpRemoveAll() {
  while (const Breakpoint* bp = BpListFirst()) BpRemove(bp->address);
}

BpResult BpToggle(uint32_t address) {
  const Breakpoint* bp = BpFind(address);
  if (bp && !(bp->flags & BP_INTERNAL)) return BpRemove(address);
  return BpAdd(address, 0, 0, 0, 0, 0, 0);
}

void BpHit(Breakpoint* bp) {
  // The stop callback may change the list: work from a copy.
  const Breakpoint hit = *bp;
  if (!hit.conditional || ConditionHolds(hit)) {
    const bool hidden = hit.flags & BP_INTERNAL;
    BpState = BP_STATE_STOPPED;
    // CpuStop hands these two to the stop callback, so they are set before it.
    CpuStopReason = hidden ? STOP_NONE : STOP_BREAKPOINT;
    CpuStopDetail = hidden ? 0 : static_cast<int32_t>(hit.address);
    CpuStop();
  } else {
    CpuPc += 2;
    CpuRunCovered(hit.address, hit.savedWord);
    BpState = BP_STATE_NORMAL;
  }
  if (hit.flags & BP_ONE_SHOT) BpRemove(hit.address);
}

namespace {

// Where a call returns to; nothing for a word that is no BSR or JSR.
std::optional<uint32_t> ReturnAddress(uint32_t pc, uint16_t word) {
  // A zero displacement byte means a 16-bit displacement follows: a BSR at 0x1000 returns to
  // 0x1004 for 0x6100 and to 0x1002 for 0x6108.
  if ((word & 0xFF00) == 0x6100) return pc + (word == 0x6100 ? 4 : 2);
  if ((word & 0xFFC0) == 0x4E80) {
    // JSR (An) has no extension word, absolute long (0x4EB9) has two and the remaining modes have
    // one.
    if ((word >> 3 & 7) == 2) return pc + 2;
    return pc + ((word & 0x3F) == 0x39 ? 6 : 4);
  }
  return std::nullopt;
}

}  // namespace

int CpuStepOver() {
  if (CpuRunning) return 2;
  if (CpuHalted) return 1;
  BpState = BP_STATE_NORMAL;
  // Only this read's own fault is dropped; one left by the last step stays.
  bool faulted = false;
  CpuOpcode = BusReadWordQuiet(CpuPc, &faulted);
  if (faulted) return 1;
  const Breakpoint* underCall = CpuOpcode == BREAKPOINT_OPCODE ? BpFind(CpuPc) : nullptr;
  if (underCall) CpuOpcode = underCall->savedWord;
  const std::optional<uint32_t> returnAddress = ReturnAddress(CpuPc, CpuOpcode);
  if (!returnAddress) {
    CpuStep();
    return 1;
  }
  BpAdd(*returnAddress, 0, 0, BP_ONE_SHOT | BP_INTERNAL, 0, 0, 0);
  // The call itself lies under a breakpoint, which this run must pass and not hit.
  if (underCall) BpState = BP_STATE_RESUME;
  CpuStart();
  return 0;
}

void OpBreakpoint(uint16_t) {
  const uint32_t address = CpuPc - 2;
  Breakpoint* bp = BpFind(address);
  if (bp && BpState == BP_STATE_RESUME) {
    BpState = BP_STATE_NORMAL;
    CpuRunCovered(address, bp->savedWord);
    return;
  }
  // PC goes back to the opcode word, so a stop shows that address and an illegal-instruction frame
  // stacks it. BpHit steps past the word again when a condition fails.
  CpuPc = address;
  if (bp) BpHit(bp);
  else CpuException(VEC_ILLEGAL);
}

void BreakpointHandlerDefs(OpcodeDefList& defs) {
  OpcodeDefsAddPattern(defs, OpcodeEntry<OpBreakpoint>, "0100 1000 0100 1rrr");
}

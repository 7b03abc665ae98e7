// The instruction cycle. After its handler, an instruction is finished by
// FinishInstruction: a latched fault becomes its exception, then the trace
// exception, then a pending interrupt. Three paths run a handler:
//
//               CpuRunStep                                CpuStep
//                   |                                        |
//   untraced, normal breakpoint state,    otherwise          |
//   nothing pending, PC in fast RAM  -----------------.      |
//                   |                                 v      v
//   quick:  RamLoadWord(PC)                   full:  BusReadWord(PC)
//                   |                                    |
//           OpcodeTable[w], an OpcodeEntry<H>:       RunEntryMuted(w):
//             H(w), then                               OpcodeTable[w], its test muted
//             fault or interrupt level?                  |
//                   |                                    |
//                   v                                    v
//           CpuFinishDispatched:                     FinishInstruction,
//             FinishInstruction, untraced              trace included
//
//   covered:  OpBreakpoint (resuming, or a false condition), or CpuStep on a breakpoint:
//               CpuRunCovered(saved word) --> RunEntryMuted(saved word)
//               and nothing more: the path that ran the breakpoint word finishes both
//
// Why three:
// - Quick: nearly every instruction of a run begins untraced and ends with no
//   fault and no interrupt request. The run jumps to the table's entry and the
//   entry returns straight to the run's caller; the one test after the handler
//   is the entry's own, and only a fault or a request leaves the path.
// - Full: what the quick path cannot decide cheaply. Trace depends on T before
//   the handler, a fault left pending must skip the handler, the resume state
//   covers one instruction, a fetch outside fast RAM may fault, and a single
//   step runs the instruction under a breakpoint instead of hitting it. It
//   finishes the instruction itself, so it mutes the entry's test.
// - Covered: a breakpoint word stands in for the instruction it covers. The two
//   are one instruction, finished once by the path that ran the breakpoint
//   word, so the covered handler runs with the entry's test muted too.
//
// Muting nests (a single step onto a breakpoint runs a covered instruction
// inside the full cycle), so it is a depth, private to this file.

#include "simulator/core/breakpoints.h"
#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/opcode_table.h"

namespace {

int32_t FinishMutedDepth;

// An instruction is traced when it began with T set and did not end in an
// exception of its own; so a trace handler's RTE, which sets T again, is not.
[[gnu::noinline]] void FinishInstruction(bool beganTraced, uint32_t exceptionsBefore) {
  if (CpuHalted) return;
  if (BusFault.kind != FAULT_NONE) {
    CpuException(BusFault.kind == FAULT_BUS_ERROR ? VEC_BUS_ERROR : VEC_ADDRESS_ERROR);
    BusFault.kind = FAULT_NONE;
    if (CpuHalted) return;
  }
  if (beganTraced && CpuExceptionsTaken == exceptionsBefore) CpuException(VEC_TRACE);
  if (CpuHalted) return;
  const uint8_t level = CpuPendingInt.level;
  if (level > CpuFlags.mask || (level == 7 && !CpuNmiLatch)) CpuTakeInterrupt();
}

void RunEntryMuted(uint16_t opcode) {
  ++FinishMutedDepth;
  OpcodeTable[opcode](opcode);
  --FinishMutedDepth;
}

// A fault pending from the fetch, or from the previous instruction's trace or
// interrupt processing, runs no handler and leaves PC at the fetch address.
[[gnu::noinline]] void RunStepFull() {
  const bool beganTraced = CpuFlags.t;
  const uint32_t exceptionsBefore = CpuExceptionsTaken;
  const uint16_t opcode = BusReadWord(CpuPc);
  CpuOpcode = opcode;
  if (BusFault.kind == FAULT_NONE) {
    CpuPc += 2;
    RunEntryMuted(opcode);
  }
  if (BpState == BP_STATE_RESUME) BpState = BP_STATE_NORMAL;
  FinishInstruction(beganTraced, exceptionsBefore);
}

}  // namespace

void CpuFinishDispatched() {
  if (FinishMutedDepth == 0) FinishInstruction(false, 0);
}

void CpuRunStep() {
  if (!CpuRunning) return;
  // Any breakpoint state but the normal one goes the full way: only resuming
  // needs it, and the others do not occur inside a run.
  const uint32_t pc = CpuPc;
  if ((CpuFlags.t | BpState | BusFault.kind) || !BusFastAligned<2>(pc)) return RunStepFull();
  const uint16_t opcode = RamLoadWord(pc);
  CpuOpcode = opcode;
  CpuPc = pc + 2;
  return OpcodeTable[opcode](opcode);
}

void CpuStep() {
  if (CpuRunning || CpuHalted) return;
  BpState = BP_STATE_NORMAL;
  const bool beganTraced = CpuFlags.t;
  const uint32_t exceptionsBefore = CpuExceptionsTaken;
  CpuOpcode = BusReadWord(CpuPc);
  if (BusFault.kind == FAULT_NONE) {
    const Breakpoint* bp = CpuOpcode == BREAKPOINT_OPCODE ? BpFind(CpuPc) : nullptr;
    CpuPc += 2;
    if (bp) CpuRunCovered(bp->address, bp->savedWord);
    else RunEntryMuted(CpuOpcode);
  }
  FinishInstruction(beganTraced, exceptionsBefore);
  CpuSaveActiveStack();
}

void CpuRunCovered(uint32_t address, uint16_t savedWord) {
  if (IsBreakpointWord(savedWord)) {
    CpuPc = address;
    CpuException(VEC_ILLEGAL);
    return;
  }
  CpuOpcode = savedWord;
  RunEntryMuted(savedWord);
}

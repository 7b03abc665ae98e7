#include "simulator/core/cpu.h"

#include <algorithm>

#include "simulator/config/config.h"
#include "simulator/core/breakpoints.h"
#include "simulator/core/bus.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/opcode_table.h"

uint32_t CpuRegs[16];
uint32_t CpuSsp;
uint32_t CpuUsp;
uint32_t CpuPc;
CpuFlagBytes CpuFlags;
uint16_t CpuOpcode;
CpuInterruptRequest CpuPendingInt;
int32_t CpuFullCycleDepth;
int32_t CpuNmiLatch;
int32_t CpuHalted;
int32_t CpuRunning;
int32_t CpuStopReason;
int32_t CpuStopDetail;
StopCallback CpuStopCallback;
CpuResetParameters CpuResetParams;
uint32_t CpuExceptionsTaken;

namespace {

void ClearProcessorState() {
  std::fill(std::begin(CpuRegs), std::end(CpuRegs), 0u);
  CpuSsp = CpuUsp = CpuPc = 0;
  CpuFlags = {};
  CpuOpcode = 0;
  CpuPendingInt = {};
  CpuNmiLatch = CpuHalted = CpuRunning = 0;
  CpuStopReason = STOP_NONE;
  CpuStopDetail = 0;
  CpuResetParams = {};
  CpuExceptionsTaken = 0;
  CpuFullCycleDepth = 0;
}

// What follows every instruction: the latched fault, trace, the interrupt.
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

}  // namespace

void CpuInit() {
  ClearProcessorState();
  CpuBuildOpcodeTable();
  BpInit();
  CpuStopCallback = nullptr;
  BusInit();
  CpuResetParams.useParams = ConfigGet(CFG_RESET_OVERRIDE);
  CpuResetParams.pc = static_cast<uint32_t>(ConfigGet(CFG_RESET_PC));
  CpuResetParams.ssp = static_cast<uint32_t>(ConfigGet(CFG_RESET_SSP));
  CpuReset();
}

void CpuShutdown() {
  BpShutdown();
  BusShutdown();
}

void CpuSetStopCallback(StopCallback cb) { CpuStopCallback = cb; }

void CpuNotifyStop() {
  if (CpuStopCallback) CpuStopCallback(CpuStopReason, CpuStopDetail);
}

int CpuStart() {
  if (CpuRunning || CpuHalted) return 0;
  if (BpState == BP_STATE_STOPPED) BpState = BP_STATE_RESUME;
  CpuRunning = 1;
  CpuStopReason = STOP_NONE;
  CpuStopDetail = 0;
  return 1;
}

void CpuStop() {
  if (!CpuRunning) return;
  CpuRunning = 0;
  CpuSaveActiveStack();
  CpuNotifyStop();
}

void CpuGetStopStatus(int* reason, int* detail) {
  if (reason) *reason = CpuStopReason;
  if (detail) *detail = CpuStopDetail;
}

namespace {

// The full cycle, for an instruction that begins traced, resumes from a
// breakpoint or meets a fault before its handler. A fault pending from the
// fetch, or from the previous instruction's trace or interrupt processing,
// runs no handler and leaves PC at the fetch address.
[[gnu::noinline]] void CpuRunStepFull() {
  const bool beganTraced = CpuFlags.t;
  const uint32_t exceptionsBefore = CpuExceptionsTaken;
  const uint16_t opcode = BusReadWord(CpuPc);
  CpuOpcode = opcode;
  if (BusFault.kind == FAULT_NONE) {
    CpuPc += 2;
    OpcodeRunInFullCycle(opcode);
  }
  if (BpState == BP_STATE_RESUME) BpState = BP_STATE_NORMAL;
  FinishInstruction(beganTraced, exceptionsBefore);
}

}  // namespace

void CpuFinishDispatched() {
  if (CpuFullCycleDepth == 0) FinishInstruction(false, 0);
}

// Most instructions begin untraced and end with no fault and no interrupt
// request: the quick path jumps to the table's entry, whose own test after the
// handler finishes the instruction, and returns nothing further.
void CpuRunStep() {
  if (!CpuRunning) return;
  // Any breakpoint state but the normal one takes the full cycle too: only
  // resuming needs it, and the others do not occur inside a run. So do a
  // fault left by the previous instruction's trace or interrupt processing,
  // and a fetch outside RAM's fast part, which may fault.
  const uint32_t pc = CpuPc;
  if ((CpuFlags.t | BpState | BusFault.kind) || !BusFastAligned<2>(pc)) return CpuRunStepFull();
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
    if (bp) BpExecuteSaved(bp->address, bp->savedWord);
    else OpcodeRunInFullCycle(CpuOpcode);
  }
  FinishInstruction(beganTraced, exceptionsBefore);
  CpuSaveActiveStack();
}

void CpuSaveActiveStack() { (CpuFlags.s ? CpuSsp : CpuUsp) = CpuRegs[REG_A7]; }

void CpuSetSupervisor(uint8_t s) {
  s = s ? 1 : 0;
  if (s == CpuFlags.s) return;
  CpuSaveActiveStack();
  CpuFlags.s = s;
  CpuRegs[REG_A7] = s ? CpuSsp : CpuUsp;
}

/*
 * Holds the processor's state as globals and provides start-up, run control and the switch between
 * the two stack pointers. CpuStart only marks a run as in progress, and CpuStop ends it and tells
 * the callback. CpuInit drops any callback, so one has to be set after it.
 */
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
}

}  // namespace

void CpuInit() {
  ClearProcessorState();
  CpuBuildOpcodeTable();
  BpInit();
  CpuStopCallback = nullptr;
  // The reset below may read PC and SSP through the bus, so the RAM must be registered by then.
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
  // Lets OpBreakpoint run the instruction under the breakpoint at PC; otherwise the same
  // breakpoint would stop the run again.
  if (BpState == BP_STATE_STOPPED) BpState = BP_STATE_RESUME;
  CpuRunning = 1;
  CpuStopReason = STOP_NONE;
  CpuStopDetail = 0;
  return 1;
}

void CpuStop() {
  if (!CpuRunning) return;
  // Cleared before the callback, so a nested CpuStop returns at once and the callback may start a
  // new run.
  CpuRunning = 0;
  CpuSaveActiveStack();
  CpuNotifyStop();
}

void CpuGetStopStatus(int* reason, int* detail) {
  if (reason) *reason = CpuStopReason;
  if (detail) *detail = CpuStopDetail;
}

void CpuSaveActiveStack() { (CpuFlags.s ? CpuSsp : CpuUsp) = CpuRegs[REG_A7]; }

void CpuSetSupervisor(uint8_t s) {
  s = s ? 1 : 0;
  if (s == CpuFlags.s) return;
  // Must precede the change of S, which selects the slot: going from user to supervisor, A7 is
  // saved in CpuUsp and then loaded from CpuSsp.
  CpuSaveActiveStack();
  CpuFlags.s = s;
  CpuRegs[REG_A7] = s ? CpuSsp : CpuUsp;
}

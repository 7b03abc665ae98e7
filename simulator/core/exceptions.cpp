/*
 * Performs exception entry, reset and interrupt requests, and packs the flag bytes into SR and CCR
 * and back. Exceptions and taken interrupts share EnterException, which stacks the old state in
 * supervisor mode and loads PC from the vector table. BusExceptionAccess is set around its memory
 * accesses so that the bus can recognise a double fault.
 */
#include "simulator/core/exceptions.h"

#include "simulator/core/breakpoint_list.h"
#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"

namespace {

constexpr uint16_t FRAME_STATUS_READ = 0x10;

uint32_t& StackPointer() { return CpuRegs[REG_A7]; }

// interruptLevel is 0 for every exception but a taken interrupt request.
void EnterException(int32_t vector, uint8_t interruptLevel) {
  ++CpuExceptionsTaken;
  // SR and the fault are copied before anything changes: the frame needs the old S, T and mask,
  // and the pushes below may latch a fault of their own.
  const uint16_t sr = CpuGetSr();
  const BusFaultLatch fault = BusFault;
  CpuSetSupervisor(1);
  if (interruptLevel) {
    CpuFlags.mask = interruptLevel;
    if (interruptLevel == 7) CpuNmiLatch = 1;
  }
  CpuFlags.t = 0;

  BusExceptionAccess = 1;
  StackPointer() -= 4;
  BusWriteLong(StackPointer(), CpuPc);
  // The push hit a double fault, and BusLatch has replaced the latch, so the address reported is
  // that of the second fault.
  if (CpuHalted) {
    BusExceptionAccess = 0;
    CpuStopReason = STOP_DOUBLE_FAULT;
    CpuStopDetail = static_cast<int32_t>(BusFault.address);
    CpuStop();
    return;
  }
  StackPointer() -= 2;
  BusWriteWord(StackPointer(), sr);
  // These two stack 14 bytes instead of 6: from an A7 of 0x1000 the frame ends at 0x0FF2,
  // otherwise at 0x0FFA.
  if (vector == VEC_BUS_ERROR || vector == VEC_ADDRESS_ERROR) {
    StackPointer() -= 2;
    BusWriteWord(StackPointer(), CpuOpcode);
    StackPointer() -= 4;
    BusWriteLong(StackPointer(), fault.address);
    StackPointer() -= 2;
    BusWriteWord(StackPointer(), fault.access == FAULT_READ ? FRAME_STATUS_READ : 0);
  }
  // Each vector is a long, so vector 32 takes its handler address from 0x80.
  CpuPc = BusReadLong(static_cast<uint32_t>(vector) * 4);
  BusExceptionAccess = 0;
  CpuHalted = 0;

  // Tested after PC is loaded, so the stop is at the handler's first instruction.
  if (BpIsExceptionBreak(vector) && CpuRunning) {
    CpuStopReason = STOP_EXCEPTION_BREAK;
    CpuStopDetail = vector;
    CpuStop();
  }
}

}  // namespace

void CpuException(int32_t vector) { EnterException(vector, 0); }

void CpuExceptionAtOpcode(int32_t vector) {
  // Steps back over the opcode word so that the frame holds the instruction's own address; PC must
  // be just past that word.
  CpuPc -= 2;
  CpuException(vector);
}

void CpuTakeInterrupt() { EnterException(CpuPendingInt.vector, CpuPendingInt.level); }

void CpuReset() {
  if (CpuRunning) CpuStop();
  if (CpuResetParams.useParams) {
    StackPointer() = CpuResetParams.ssp;
    CpuPc = CpuResetParams.pc;
  } else {
    StackPointer() = BusReadLong(0);
    CpuPc = BusReadLong(4);
  }
  CpuFlags.t = 0;
  CpuPendingInt.level = 0;
  CpuFlags.c = CpuFlags.n = CpuFlags.x = CpuFlags.v = CpuFlags.z = 0;
  CpuStopReason = STOP_NONE;
  CpuStopDetail = 0;
  CpuNmiLatch = 0;
  CpuHalted = 0;
  // Drops any fault from reading the reset vectors too.
  BusFault = {FAULT_NONE, 0, FAULT_READ};
  CpuSsp = StackPointer();
  CpuFlags.s = 1;
  CpuFlags.mask = 7;
}

int CpuRequestInterrupt(int32_t vector, uint8_t level) {
  if (level > 7 || vector < 0 || vector > 255) return 0;
  // A new request replaces the pending one, and level 0 withdraws it.
  CpuPendingInt = {level, vector};
  return 1;
}

void CpuSetResetMode(int32_t useParams) { CpuResetParams.useParams = useParams; }
void CpuSetResetPc(uint32_t pc) { CpuResetParams.pc = pc; }
void CpuSetResetSsp(uint32_t ssp) { CpuResetParams.ssp = ssp; }

uint16_t CpuGetCcr() {
  return static_cast<uint16_t>(CpuFlags.x << 4 | CpuFlags.n << 3 | CpuFlags.z << 2 | CpuFlags.v << 1 | CpuFlags.c);
}

// Bits above 4 are ignored, so CpuSetSr can pass the whole status word.
void CpuSetCcr(uint16_t value) {
  CpuFlags.c = value & 1;
  CpuFlags.v = value >> 1 & 1;
  CpuFlags.z = value >> 2 & 1;
  CpuFlags.n = value >> 3 & 1;
  CpuFlags.x = value >> 4 & 1;
}

// Supervisor mode with mask 7 and the other flags clear, as after a reset, gives 0x2700.
uint16_t CpuGetSr() {
  return static_cast<uint16_t>(CpuFlags.t << 15 | CpuFlags.s << 13 | CpuFlags.mask << 8 | CpuGetCcr());
}

void CpuSetSr(uint16_t value) {
  CpuSetCcr(value);
  CpuFlags.mask = value >> 8 & 7;
  CpuFlags.s = value >> 13 & 1;
  CpuFlags.t = value >> 15 & 1;
}

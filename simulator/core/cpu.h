#pragma once
// The one simulated MC68000: its state, run control and the instruction cycle.
// Handlers read and write this state directly.

#include <cstdint>

enum StopReason : int32_t {
  STOP_NONE = 0,
  STOP_BREAKPOINT = 1,       // detail: the breakpoint's address
  STOP_EXCEPTION_BREAK = 2,  // detail: the vector (nothing sets exception breaks)
  STOP_INSTRUCTION = 3,      // the STOP instruction
  STOP_DOUBLE_FAULT = 4,     // detail: the fault address; halted until reset
};

using StopCallback = void (*)(int reason, int detail);

enum RegIndex : int32_t {
  REG_D0 = 0,
  REG_D1,
  REG_D2,
  REG_D3,
  REG_D4,
  REG_D5,
  REG_D6,
  REG_D7,
  REG_A0 = 8,
  REG_A1,
  REG_A2,
  REG_A3,
  REG_A4,
  REG_A5,
  REG_A6,
  REG_A7,
  REG_PC = 16,
  REG_SSP = 17,
  REG_USP = 18,
};

// One byte per status bit; each of n, z, v, c, x, s and t holds 0 or 1.
struct CpuFlagBytes {
  uint8_t n, z, v, c, x;
  uint8_t mask;  // interrupt mask, 0 to 7
  uint8_t s, t;
};

struct CpuInterruptRequest {
  uint8_t level;  // 0: none
  int32_t vector;
};

struct CpuResetParameters {
  int32_t useParams;  // nonzero: reset takes PC and SSP from here, not the vectors
  uint32_t pc;
  uint32_t ssp;
};

// D0 to D7, then A0 to A7; A7 is always the active stack pointer.
extern uint32_t CpuRegs[16];
// The inactive stack pointer's slot holds its value; the active one's is
// refreshed from A7 only at a stop, after a step, at reset and when S changes.
extern uint32_t CpuSsp;
extern uint32_t CpuUsp;
extern uint32_t CpuPc;
extern CpuFlagBytes CpuFlags;
extern uint16_t CpuOpcode;
extern CpuInterruptRequest CpuPendingInt;
extern int32_t CpuNmiLatch;
extern int32_t CpuHalted;
extern int32_t CpuRunning;
extern int32_t CpuStopReason;
extern int32_t CpuStopDetail;
extern StopCallback CpuStopCallback;
extern CpuResetParameters CpuResetParams;
// Counts exception entries, so the cycle can tell that an instruction ended in one.
extern uint32_t CpuExceptionsTaken;

// Start-up of the whole core: opcode table, breakpoints, bus and RAM, reset
// parameters from the configuration, reset. Every processor field starts from
// zero, so a second CpuInit after CpuShutdown starts afresh.
void CpuInit();
void CpuShutdown();
void CpuSetStopCallback(StopCallback cb);
void CpuNotifyStop();
// Returns 0 and changes nothing while running or halted.
int CpuStart();
void CpuStop();
inline int CpuIsRunning() { return CpuRunning; }
void CpuGetStopStatus(int* reason, int* detail);
// One instruction of a run; nothing while no run is in progress.
void CpuRunStep();
// One instruction as a single step; nothing while running or halted.
void CpuStep();
// Runs the instruction a breakpoint covers, with PC already past its word; the
// caller finishes the two as one. A saved word that is itself a breakpoint
// word is an illegal instruction at the breakpoint's address, not another hit.
void CpuRunCovered(uint32_t address, uint16_t savedWord);

// Copies A7 into the slot of the active stack pointer.
void CpuSaveActiveStack();
// Changes S, exchanging A7 with the stack pointer slots when it really changes.
void CpuSetSupervisor(uint8_t s);

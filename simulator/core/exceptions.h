#pragma once
// Exception processing, processor reset, the interrupt request and the
// packing of the status register.

#include <cstdint>

enum ExceptionVector : int32_t {
  VEC_RESET_SSP = 0,
  VEC_RESET_PC = 1,
  VEC_BUS_ERROR = 2,
  VEC_ADDRESS_ERROR = 3,
  VEC_ILLEGAL = 4,
  VEC_ZERO_DIVIDE = 5,
  VEC_CHK = 6,
  VEC_TRAPV = 7,
  VEC_PRIVILEGE = 8,
  VEC_TRACE = 9,
  VEC_LINE_A = 10,
  VEC_LINE_F = 11,
  VEC_AUTOVECTOR_BASE = 24,  // + level 1 to 7
  VEC_TRAP_BASE = 32,        // + n for TRAP #n
};

// Stacks PC and SR (and for vectors 2 and 3 the fault frame) on the
// supervisor stack and jumps through the vector. PC is stacked as it stands.
void CpuException(int32_t vector);
// For exceptions that stack the instruction's own address (illegal, line A,
// line F, privilege): PC goes back to the instruction word first. Call it
// before reading any extension word.
void CpuExceptionAtOpcode(int32_t vector);
// Takes the pending request: as CpuException, with the mask raised to its
// level and, for level 7, the latch set.
void CpuTakeInterrupt();

void CpuReset();
// Makes (vector, level) the pending request. Refuses (returns 0) a level above
// 7 or a vector outside 0 to 255.
int CpuRequestInterrupt(int32_t vector, uint8_t level);
void CpuSetResetMode(int32_t useParams);
void CpuSetResetPc(uint32_t pc);
void CpuSetResetSsp(uint32_t ssp);

uint16_t CpuGetCcr();
void CpuSetCcr(uint16_t value);
uint16_t CpuGetSr();
// Does not exchange the stack pointers: see CpuSetSupervisor.
void CpuSetSr(uint16_t value);

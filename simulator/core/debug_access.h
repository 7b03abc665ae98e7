#pragma once
// The debugger's view of the machine: registers and status bits by index, the
// interrupt mask and level, and RAM by address. Nothing here goes through the
// bus or raises a fault, and only the built-in RAM is reached.

#include <cstdint>

#include "simulator/core/cpu.h"

enum FlagIndex : int32_t {
  FLAG_S = 0,
  FLAG_T = 1,
  FLAG_C = 2,
  FLAG_V = 3,
  FLAG_N = 4,
  FLAG_Z = 5,
  FLAG_X = 6,
};

// Out-of-range indexes read 0 and write nothing.
uint32_t CpuGetRegister(int32_t index);
void CpuSetRegister(int32_t index, uint32_t value);
int32_t CpuGetFlag(int32_t index);
// Any nonzero value sets the flag; FLAG_S exchanges the stack pointers.
void CpuSetFlag(int32_t index, int32_t value);
int32_t CpuGetIntMask();
// Clamped to 0 to 7.
void CpuSetIntMask(int32_t mask);
int32_t CpuGetIntLevel();

// Bytes at or above the end of RAM read 0 and are not written. Byte and word
// peeks show a breakpoint's saved word where memory holds the breakpoint opcode;
// long peeks show memory as stored.
uint8_t MemPeekByte(uint32_t address);
uint16_t MemPeekWord(uint32_t address);
uint32_t MemPeekLong(uint32_t address);
void MemPokeByte(uint32_t address, uint8_t value);
void MemPokeWord(uint32_t address, uint16_t value);
void MemPokeLong(uint32_t address, uint32_t value);

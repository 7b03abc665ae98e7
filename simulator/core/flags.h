#pragma once
// Condition codes from bit algebra on sized results. Every flag is a byte
// holding 0 or 1; a helper stores only the flags its name says.
#include <cstdint>

#include "simulator/core/cpu.h"
#include "simulator/core/operand.h"

// The sign bit of a sized value, as 0 or 1.
template <Size S>
constexpr uint8_t SignBit(uint32_t v) {
  return (v & SIZE_MSB<S>) != 0;
}

// N and Z from a result; V, C and X untouched.
template <Size S>
inline void FlagsSetNZ(uint32_t r) {
  CpuFlags.n = SignBit<S>(r);
  CpuFlags.z = (r & SIZE_MASK<S>) == 0;
}

// The moves and the logical operations: N and Z from the result, V and C
// cleared, X untouched.
template <Size S>
inline void FlagsSetLogic(uint32_t r) {
  FlagsSetNZ<S>(r);
  CpuFlags.v = 0;
  CpuFlags.c = 0;
}

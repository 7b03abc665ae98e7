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

// ---- addition and subtraction -------------------------------------------------

// How a sum or difference treats X and the flags. EXTEND adds or subtracts X
// too and only ever clears Z, so a multi-precision chain keeps Z from its
// first word; COMPARE stores N, Z, V and C and leaves X alone.
enum class ArithKind : uint8_t { PLAIN, EXTEND, COMPARE };

template <Size S, ArithKind K>
[[gnu::always_inline]] inline void FlagsStoreArith(uint32_t r, uint32_t carries, uint32_t overflow) {
  CpuFlags.n = SignBit<S>(r);
  if constexpr (K == ArithKind::EXTEND) {
    if (r & SIZE_MASK<S>) CpuFlags.z = 0;
  } else {
    CpuFlags.z = (r & SIZE_MASK<S>) == 0;
  }
  CpuFlags.v = SignBit<S>(overflow);
  CpuFlags.c = SignBit<S>(carries);
  if constexpr (K != ArithKind::COMPARE) CpuFlags.x = CpuFlags.c;
}

// dst + src (+ X), in the size, with every flag the kind changes.
template <Size S, ArithKind K>
[[gnu::always_inline]] inline uint32_t FlagsAdd(uint32_t dst, uint32_t src) {
  const uint32_t x = K == ArithKind::EXTEND ? CpuFlags.x : 0u;
  const uint32_t r = (dst + src + x) & SIZE_MASK<S>;
  // Carry out of the top bit: both operands had it, or one had it and the sum lost it.
  FlagsStoreArith<S, K>(r, (dst & src) | ((dst | src) & ~r), (dst ^ r) & (src ^ r));
  return r;
}

// dst - src (- X), in the size, with every flag the kind changes.
template <Size S, ArithKind K>
[[gnu::always_inline]] inline uint32_t FlagsSub(uint32_t dst, uint32_t src) {
  const uint32_t x = K == ArithKind::EXTEND ? CpuFlags.x : 0u;
  const uint32_t r = (dst - src - x) & SIZE_MASK<S>;
  // Borrow out of the top bit, and overflow when the operands' signs differ
  // and the result's sign is not the destination's.
  FlagsStoreArith<S, K>(r, (src & ~dst) | (r & ~dst) | (src & r), (src ^ dst) & (r ^ dst));
  return r;
}

#pragma once
// Condition codes from bit algebra on sized results. Every flag is a byte
// holding 0 or 1; a helper stores only the flags its name says.
#include <cstdint>
#include <type_traits>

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
[[gnu::always_inline]] inline void FlagsStoreArithBits(uint32_t r, bool carry, bool overflow) {
  CpuFlags.n = SignBit<S>(r);
  if constexpr (K == ArithKind::EXTEND) {
    if (r & SIZE_MASK<S>) CpuFlags.z = 0;
  } else {
    CpuFlags.z = (r & SIZE_MASK<S>) == 0;
  }
  CpuFlags.v = overflow;
  CpuFlags.c = carry;
  if constexpr (K != ArithKind::COMPARE) CpuFlags.x = carry;
}

// The same from the top bits of the carries and of the overflow term.
template <Size S, ArithKind K>
[[gnu::always_inline]] inline void FlagsStoreArith(uint32_t r, uint32_t carries, uint32_t overflow) {
  FlagsStoreArithBits<S, K>(r, SignBit<S>(carries), SignBit<S>(overflow));
}

// The host's add and subtract report carry and overflow themselves, so the
// plain and compare forms use them; the extended form adds three operands and
// takes both flags from bit algebra.
template <Size S>
using SizeUnsigned =
    std::conditional_t<S == Size::BYTE, uint8_t, std::conditional_t<S == Size::WORD, uint16_t, uint32_t>>;
template <Size S>
using SizeSigned = std::make_signed_t<SizeUnsigned<S>>;

// dst + src (+ X), in the size, with every flag the kind changes.
template <Size S, ArithKind K>
[[gnu::always_inline]] inline uint32_t FlagsAdd(uint32_t dst, uint32_t src) {
  if constexpr (K == ArithKind::EXTEND) {
    const uint32_t r = (dst + src + CpuFlags.x) & SIZE_MASK<S>;
    // Carry out of the top bit: both operands had it, or one had it and the sum lost it.
    FlagsStoreArith<S, K>(r, (dst & src) | ((dst | src) & ~r), (dst ^ r) & (src ^ r));
    return r;
  } else {
    SizeUnsigned<S> r;
    SizeSigned<S> signedSum;
    const bool carry = __builtin_add_overflow(static_cast<SizeUnsigned<S>>(dst), static_cast<SizeUnsigned<S>>(src), &r);
    const bool overflow =
        __builtin_add_overflow(static_cast<SizeSigned<S>>(dst), static_cast<SizeSigned<S>>(src), &signedSum);
    FlagsStoreArithBits<S, K>(r, carry, overflow);
    return r;
  }
}

// dst - src (- X), in the size, with every flag the kind changes.
template <Size S, ArithKind K>
[[gnu::always_inline]] inline uint32_t FlagsSub(uint32_t dst, uint32_t src) {
  if constexpr (K == ArithKind::EXTEND) {
    const uint32_t r = (dst - src - CpuFlags.x) & SIZE_MASK<S>;
    // Borrow out of the top bit, and overflow when the operands' signs differ
    // and the result's sign is not the destination's.
    FlagsStoreArith<S, K>(r, (src & ~dst) | (r & ~dst) | (src & r), (src ^ dst) & (r ^ dst));
    return r;
  } else {
    SizeUnsigned<S> r;
    SizeSigned<S> signedDifference;
    const bool borrow =
        __builtin_sub_overflow(static_cast<SizeUnsigned<S>>(dst), static_cast<SizeUnsigned<S>>(src), &r);
    const bool overflow =
        __builtin_sub_overflow(static_cast<SizeSigned<S>>(dst), static_cast<SizeSigned<S>>(src), &signedDifference);
    FlagsStoreArithBits<S, K>(r, borrow, overflow);
    return r;
  }
}

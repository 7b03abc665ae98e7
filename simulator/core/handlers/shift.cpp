// ASL, ASR, LSL, LSR, ROL, ROR, ROXL and ROXR on a data register by an
// immediate or register count, and on a memory word by one.
//
// Every shift is done on a 64-bit copy, so counts up to 63 never shift a host
// value by its own width or more.
#include <cstdint>

#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// In the order of the kind field, bits 3 and 4 (register forms) or 9 and 10
// (memory forms).
enum class ShiftKind : uint8_t { ARITHMETIC, LOGICAL, ROTATE_EXTEND, ROTATE };
enum class Direction : uint8_t { RIGHT, LEFT };

template <Size S>
inline constexpr unsigned SIZE_BITS = 8 * static_cast<unsigned>(S);

// v shifted n places, 1 <= n <= 63, with N, Z, V, C and, except for the plain
// rotates, X.
template <Size S, ShiftKind K, Direction D>
[[gnu::always_inline]] inline uint32_t Shift(uint32_t v, unsigned n) {
  constexpr unsigned BITS = SIZE_BITS<S>;
  const uint64_t wide = v;
  uint64_t r = 0;
  uint8_t c = 0;
  CpuFlags.v = 0;
  if constexpr (K == ShiftKind::ARITHMETIC || K == ShiftKind::LOGICAL) {
    if constexpr (D == Direction::LEFT) {
      r = wide << n;
      c = (r >> BITS) & 1;
      if constexpr (K == ShiftKind::ARITHMETIC) {
        // The sign changes at some step unless the top n + 1 bits are all
        // equal; the zeros below the operand count, so for n >= the width any
        // set bit does.
        const uint64_t top = wide << (64 - BITS);
        CpuFlags.v = static_cast<int64_t>(top << n) >> n != static_cast<int64_t>(top);
      }
    } else if constexpr (K == ShiftKind::ARITHMETIC) {
      const int64_t sv = static_cast<int32_t>(SignExtend<S>(v));
      r = static_cast<uint64_t>(sv >> n);
      c = (sv >> (n - 1)) & 1;
    } else {
      r = wide >> n;
      c = (wide >> (n - 1)) & 1;
    }
    CpuFlags.x = c;
  } else if constexpr (K == ShiftKind::ROTATE) {
    const unsigned k = n & (BITS - 1);
    if constexpr (D == Direction::LEFT) {
      r = (wide << k) | (wide >> (BITS - k));
      c = r & 1;
    } else {
      r = (wide >> k) | (wide << (BITS - k));
      c = SignBit<S>(static_cast<uint32_t>(r));
    }
  } else {
    // X sits above the operand's top bit and turns with it.
    const unsigned k = n % (BITS + 1);
    const uint64_t ring = (uint64_t{CpuFlags.x} << BITS) | wide;
    if constexpr (D == Direction::LEFT) r = (ring << k) | (ring >> (BITS + 1 - k));
    else r = (ring >> k) | (ring << (BITS + 1 - k));
    c = (r >> BITS) & 1;
    CpuFlags.x = c;
  }
  CpuFlags.c = c;
  const uint32_t result = static_cast<uint32_t>(r) & SIZE_MASK<S>;
  FlagsSetNZ<S>(result);
  return result;
}

// #count,Dy: a count field of 0 means 8.
template <Size S, ShiftKind K, Direction D>
void OpShiftByImmediate(uint16_t op) {
  const unsigned dy = EaRegister(op);
  DataRegWrite<S>(dy, Shift<S, K, D>(DataReg(dy) & SIZE_MASK<S>, QuickData(op)));
}

// Dx,Dy: Dx modulo 64, taken before Dy is written.
template <Size S, ShiftKind K, Direction D>
void OpShiftByRegister(uint16_t op) {
  const unsigned dy = EaRegister(op);
  const unsigned n = DataReg(OtherRegister(op)) & 63;
  const uint32_t v = DataReg(dy) & SIZE_MASK<S>;
  if (n == 0) {
    // Nothing moves; C shows X for the rotates through X, and X stays.
    FlagsSetLogic<S>(v);
    if constexpr (K == ShiftKind::ROTATE_EXTEND) CpuFlags.c = CpuFlags.x;
    return;
  }
  DataRegWrite<S>(dy, Shift<S, K, D>(v, n));
}

template <Mode M, ShiftKind K, Direction D>
void OpShiftMemory(uint16_t op) {
  EaModify<Size::WORD, M>(EaRegister(op), [](uint32_t v) { return Shift<Size::WORD, K, D>(v, 1); });
}

template <ShiftKind K, Direction D>
void AddShift(OpcodeDefList& defs) {
  const auto kind = static_cast<uint16_t>(K);
  const uint16_t direction = D == Direction::LEFT ? 0x0100 : 0;
  const uint16_t registerForm = 0xE000 | direction | static_cast<uint16_t>(kind << 3);
  constexpr uint16_t countAndRegister = OTHER_REGISTER_BITS | 07;
  ForEachSize([&](auto s) {
    OpcodeDefsAddForm<OpShiftByImmediate<s, K, D>>(defs, registerForm | SizeField(s), countAndRegister);
  });
  ForEachSize([&](auto s) {
    OpcodeDefsAddForm<OpShiftByRegister<s, K, D>>(defs, registerForm | 0x0020 | SizeField(s), countAndRegister);
  });
  ForEachMode(MemoryAlterableModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpShiftMemory<m, K, D>>(defs, 0xE0C0 | static_cast<uint16_t>(kind << 9) | direction | EaField(m),
                                              EaRegisterBits(m));
  });
}

}  // namespace

void ShiftHandlerDefs(OpcodeDefList& defs) {
  AddShift<ShiftKind::ARITHMETIC, Direction::RIGHT>(defs);
  AddShift<ShiftKind::ARITHMETIC, Direction::LEFT>(defs);
  AddShift<ShiftKind::LOGICAL, Direction::RIGHT>(defs);
  AddShift<ShiftKind::LOGICAL, Direction::LEFT>(defs);
  AddShift<ShiftKind::ROTATE, Direction::RIGHT>(defs);
  AddShift<ShiftKind::ROTATE, Direction::LEFT>(defs);
  AddShift<ShiftKind::ROTATE_EXTEND, Direction::RIGHT>(defs);
  AddShift<ShiftKind::ROTATE_EXTEND, Direction::LEFT>(defs);
}

// MULU, MULS, DIVU and DIVS: 16 by 16 to 32 bits, and 32 by 16 to a 16-bit
// quotient and remainder. The source is always one word.
#include "simulator/core/exceptions.h"
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

enum class Sign : uint8_t { UNSIGNED, SIGNED };

template <Mode M, Sign G>
void OpMultiply(uint16_t op) {
  const uint32_t src = EaReadOperand<Size::WORD, M>(EaRegister(op));
  uint32_t& dn = DataReg(OtherRegister(op));
  // Two signed words multiply within 32 signed bits, so no step overflows.
  const uint32_t product =
      G == Sign::UNSIGNED
          ? (dn & 0xFFFF) * src
          : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(dn)) * static_cast<int16_t>(src));
  dn = product;
  FlagsSetLogic<Size::LONG>(product);
}

// The division is done in 64 bits, where 0x80000000 / -1 is an ordinary
// quotient that only reports the overflow.
template <Mode M, Sign G>
void OpDivide(uint16_t op) {
  const uint32_t src = EaReadOperand<Size::WORD, M>(EaRegister(op));
  if (src == 0) {
    CpuFlags.c = 0;
    CpuException(VEC_ZERO_DIVIDE);
    return;
  }
  uint32_t& dn = DataReg(OtherRegister(op));
  int64_t quotient;
  int64_t remainder;
  bool overflow;
  if constexpr (G == Sign::UNSIGNED) {
    quotient = dn / src;
    remainder = dn % src;
    overflow = quotient > 0xFFFF;
  } else {
    const int64_t dividend = static_cast<int32_t>(dn);
    const int64_t divisor = static_cast<int16_t>(src);
    quotient = dividend / divisor;
    remainder = dividend % divisor;
    overflow = quotient < -0x8000 || quotient > 0x7FFF;
  }
  CpuFlags.c = 0;
  if (overflow) {
    CpuFlags.v = 1;
    CpuFlags.z = 0;
    CpuFlags.n = G == Sign::UNSIGNED ? SignBit<Size::LONG>(static_cast<uint32_t>(quotient)) : quotient < 0;
    return;
  }
  const uint32_t q = static_cast<uint32_t>(quotient) & 0xFFFF;
  dn = (static_cast<uint32_t>(remainder) & 0xFFFF) << 16 | q;
  FlagsSetLogic<Size::WORD>(q);
}

}  // namespace

void MultiplyDivideHandlerDefs(OpcodeDefList& defs) {
  ForEachMode(DataModes{}, [&](auto m) {
    const uint16_t free = OTHER_REGISTER_BITS | EaRegisterBits(m);
    OpcodeDefsAddForm<OpMultiply<m, Sign::UNSIGNED>>(defs, 0xC0C0 | EaField(m), free);
    OpcodeDefsAddForm<OpMultiply<m, Sign::SIGNED>>(defs, 0xC1C0 | EaField(m), free);
    OpcodeDefsAddForm<OpDivide<m, Sign::UNSIGNED>>(defs, 0x80C0 | EaField(m), free);
    OpcodeDefsAddForm<OpDivide<m, Sign::SIGNED>>(defs, 0x81C0 | EaField(m), free);
  });
}

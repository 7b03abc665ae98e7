// CMP, CMPA, CMPI and CMPM: a subtraction whose difference only sets N, Z, V
// and C.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

template <Size S, Mode M>
void OpCmp(uint16_t op) {
  const uint32_t src = EaReadOperand<S, M>(EaRegister(op));
  FlagsSub<S, ArithKind::COMPARE>(DataReg(OtherRegister(op)) & SIZE_MASK<S>, src);
}

// All 32 bits of An take part; a word source is sign-extended first.
template <Size S, Mode M>
void OpCmpa(uint16_t op) {
  const uint32_t src = SignExtend<S>(EaReadOperand<S, M>(EaRegister(op)));
  FlagsSub<Size::LONG, ArithKind::COMPARE>(AddrReg(OtherRegister(op)), src);
}

// The immediate is fetched before the destination for every mode.
template <Size S, Mode M>
void OpCmpi(uint16_t op) {
  const uint32_t src = EaReadOperand<S, Mode::IMM>(0);
  FlagsSub<S, ArithKind::COMPARE>(EaReadOperand<S, M>(EaRegister(op)), src);
}

// (Ay)+,(Ax)+: with Ax = Ay the source is at the register and the destination
// just above it.
template <Size S>
void OpCmpm(uint16_t op) {
  const uint32_t src = EaReadOperand<S, Mode::A_POSTINC>(EaRegister(op));
  FlagsSub<S, ArithKind::COMPARE>(EaReadOperand<S, Mode::A_POSTINC>(OtherRegister(op)), src);
}

}  // namespace

void CompareHandlerDefs(OpcodeDefList& defs) {
  constexpr uint16_t both = OTHER_REGISTER_BITS;
  ForEachSize([&](auto s) {
    auto cmp = [&](auto m) {
      OpcodeDefsAddForm<OpCmp<s, m>>(defs, 0xB000 | SizeField(s) | EaField(m), both | EaRegisterBits(m));
    };
    if constexpr (s == Size::BYTE) ForEachMode(DataModes{}, cmp);
    else ForEachMode(AllModes{}, cmp);
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpCmpi<s, m>>(defs, 0x0C00 | SizeField(s) | EaField(m), EaRegisterBits(m));
    });
    OpcodeDefsAddForm<OpCmpm<s>>(defs, 0xB108 | SizeField(s), both | 07);
  });
  ForEachMode(AllModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpCmpa<Size::WORD, m>>(defs, 0xB0C0 | EaField(m), both | EaRegisterBits(m));
    OpcodeDefsAddForm<OpCmpa<Size::LONG, m>>(defs, 0xB1C0 | EaField(m), both | EaRegisterBits(m));
  });
}

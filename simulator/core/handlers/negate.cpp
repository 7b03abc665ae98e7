// NEG, NEGX, CLR and EXT: the single-operand integer instructions.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

template <Size S, Mode M, ArithKind K>
void OpNeg(uint16_t op) {
  EaModify<S, M>(EaRegister(op), [](uint32_t v) { return FlagsSub<S, K>(0, v); });
}

// CLR writes without reading, so a device register sees one write only.
template <Size S, Mode M>
void OpClr(uint16_t op) {
  EaWriteOperand<S, M>(EaRegister(op), 0);
  FlagsSetLogic<S>(0);
}

// EXT.W widens the low byte into the low word, EXT.L the low word into all 32.
template <Size S>
void OpExt(uint16_t op) {
  constexpr Size FROM = S == Size::WORD ? Size::BYTE : Size::WORD;
  const unsigned dn = EaRegister(op);
  const uint32_t r = SignExtend<FROM>(DataReg(dn)) & SIZE_MASK<S>;
  DataRegWrite<S>(dn, r);
  FlagsSetLogic<S>(r);
}

}  // namespace

void NegateHandlerDefs(OpcodeDefList& defs) {
  ForEachSize([&](auto s) {
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      const uint16_t form = SizeField(s) | EaField(m);
      OpcodeDefsAddForm<OpNeg<s, m, ArithKind::EXTEND>>(defs, 0x4000 | form, EaRegisterBits(m));
      OpcodeDefsAddForm<OpClr<s, m>>(defs, 0x4200 | form, EaRegisterBits(m));
      OpcodeDefsAddForm<OpNeg<s, m, ArithKind::PLAIN>>(defs, 0x4400 | form, EaRegisterBits(m));
    });
  });
  OpcodeDefsAddForm<OpExt<Size::WORD>>(defs, 0x4880, 07);
  OpcodeDefsAddForm<OpExt<Size::LONG>>(defs, 0x48C0, 07);
}

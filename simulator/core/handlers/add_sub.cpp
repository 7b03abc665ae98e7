// ADD, ADDA, ADDI, ADDQ, ADDX and their subtracting twins. Each instruction is
// written once for both directions; FlagsAdd and FlagsSub hold the arithmetic.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

enum class Dir : uint8_t { ADD, SUB };

template <Size S, Dir D, ArithKind K>
[[gnu::always_inline]] inline uint32_t Arith(uint32_t dst, uint32_t src) {
  if constexpr (D == Dir::ADD) return FlagsAdd<S, K>(dst, src);
  else return FlagsSub<S, K>(dst, src);
}

// <ea>,Dn
template <Size S, Mode M, Dir D>
void OpToDataReg(uint16_t op) {
  const uint32_t src = EaReadOperand<S, M>(EaRegister(op));
  const unsigned dn = OtherRegister(op);
  DataRegWrite<S>(dn, Arith<S, D, ArithKind::PLAIN>(DataReg(dn) & SIZE_MASK<S>, src));
}

// Dn,<ea>
template <Size S, Mode M, Dir D>
void OpToMemory(uint16_t op) {
  const uint32_t src = DataReg(OtherRegister(op)) & SIZE_MASK<S>;
  EaModify<S, M>(EaRegister(op), [src](uint32_t dst) { return Arith<S, D, ArithKind::PLAIN>(dst, src); });
}

// ADDA, SUBA: the whole of An, a word source sign-extended; no flag changes.
// The source's own step comes first, so ADDA.L (A0)+,A0 adds to the raised A0.
template <Size S, Mode M, Dir D>
void OpAddress(uint16_t op) {
  const uint32_t src = SignExtend<S>(EaReadOperand<S, M>(EaRegister(op)));
  uint32_t& an = AddrReg(OtherRegister(op));
  an = D == Dir::ADD ? an + src : an - src;
}

// ADDI, SUBI. With (An), (An)+ and -(An) the destination is read before the
// immediate is fetched; with the other modes the immediate comes first.
template <Size S, Mode M, Dir D>
void OpImmediate(uint16_t op) {
  EaModifyByImmediate<S, M, IsPlainIndirectMode(M)>(
      EaRegister(op), [](uint32_t dst, uint32_t src) { return Arith<S, D, ArithKind::PLAIN>(dst, src); });
}

template <Size S, Mode M, Dir D>
void OpQuick(uint16_t op) {
  const uint32_t data = QuickData(op);
  EaModify<S, M>(EaRegister(op), [data](uint32_t dst) { return Arith<S, D, ArithKind::PLAIN>(dst, data); });
}

// ADDQ and SUBQ to An change all 32 bits whatever the size, and no flag.
template <Dir D>
void OpQuickAddress(uint16_t op) {
  uint32_t& an = AddrReg(EaRegister(op));
  an = D == Dir::ADD ? an + QuickData(op) : an - QuickData(op);
}

template <Size S, Dir D>
void OpExtendRegister(uint16_t op) {
  const unsigned dx = OtherRegister(op);
  const uint32_t src = DataReg(EaRegister(op)) & SIZE_MASK<S>;
  DataRegWrite<S>(dx, Arith<S, D, ArithKind::EXTEND>(DataReg(dx) & SIZE_MASK<S>, src));
}

// -(Ay),-(Ax): with Ax = Ay the source is the operand just below the register
// and the destination the one below that.
template <Size S, Dir D>
void OpExtendMemory(uint16_t op) {
  const uint32_t src = EaReadOperand<S, Mode::A_PREDEC>(EaRegister(op));
  EaModify<S, Mode::A_PREDEC>(OtherRegister(op),
                              [src](uint32_t dst) { return Arith<S, D, ArithKind::EXTEND>(dst, src); });
}

template <Dir D>
void AddDirection(OpcodeDefList& defs) {
  const uint16_t base = D == Dir::ADD ? 0xD000 : 0x9000;
  const uint16_t immediate = D == Dir::ADD ? 0x0600 : 0x0400;
  const uint16_t quick = D == Dir::ADD ? 0x5000 : 0x5100;
  constexpr uint16_t both = OTHER_REGISTER_BITS;

  ForEachSize([&](auto s) {
    auto toDataReg = [&](auto m) {
      OpcodeDefsAddForm<OpToDataReg<s, m, D>>(defs, base | SizeField(s) | EaField(m), both | EaRegisterBits(m));
    };
    if constexpr (s == Size::BYTE) ForEachMode(DataModes{}, toDataReg);
    else ForEachMode(AllModes{}, toDataReg);

    ForEachMode(MemoryAlterableModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpToMemory<s, m, D>>(defs, base | 0x0100 | SizeField(s) | EaField(m), both | EaRegisterBits(m));
    });
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpImmediate<s, m, D>>(defs, immediate | SizeField(s) | EaField(m), EaRegisterBits(m));
      OpcodeDefsAddForm<OpQuick<s, m, D>>(defs, quick | SizeField(s) | EaField(m), both | EaRegisterBits(m));
    });
    OpcodeDefsAddForm<OpExtendRegister<s, D>>(defs, base | 0x0100 | SizeField(s), both | 07);
    OpcodeDefsAddForm<OpExtendMemory<s, D>>(defs, base | 0x0108 | SizeField(s), both | 07);
  });

  ForEachMode(AllModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpAddress<Size::WORD, m, D>>(defs, base | 0x00C0 | EaField(m), both | EaRegisterBits(m));
    OpcodeDefsAddForm<OpAddress<Size::LONG, m, D>>(defs, base | 0x01C0 | EaField(m), both | EaRegisterBits(m));
  });
  // One handler serves ADDQ.W and ADDQ.L to An; there is no byte form.
  OpcodeDefsAddForm<OpQuickAddress<D>>(defs, quick | 0x0040 | EaField(Mode::A_REG), both | 07);
  OpcodeDefsAddForm<OpQuickAddress<D>>(defs, quick | 0x0080 | EaField(Mode::A_REG), both | 07);
}

}  // namespace

void AddSubHandlerDefs(OpcodeDefList& defs) {
  AddDirection<Dir::ADD>(defs);
  AddDirection<Dir::SUB>(defs);
}

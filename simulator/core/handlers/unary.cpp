// NOT, TST, TAS and SWAP: one operand, N and Z from it, V and C cleared, X kept.
#include <bit>

#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

template <Size S, Mode M>
void OpNot(uint16_t op) {
  FlagsSetLogic<S>(EaModify<S, M>(EaRegister(op), [](uint32_t v) { return ~v; }));
}

template <Size S, Mode M>
void OpTst(uint16_t op) {
  FlagsSetLogic<S>(EaReadOperand<S, M>(EaRegister(op)));
}

// The flags come from the byte before bit 7 is set. Read and write are two
// separate bus accesses: the simulated bus has no indivisible cycle.
template <Mode M>
void OpTas(uint16_t op) {
  EaModify<Size::BYTE, M>(EaRegister(op), [](uint32_t v) {
    FlagsSetLogic<Size::BYTE>(v);
    return v | 0x80;
  });
}

void OpSwap(uint16_t op) {
  uint32_t& dn = DataReg(EaRegister(op));
  dn = std::rotl(dn, 16);
  FlagsSetLogic<Size::LONG>(dn);
}

}  // namespace

void UnaryHandlerDefs(OpcodeDefList& defs) {
  ForEachSize([&](auto s) {
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpNot<s, m>>(defs, 0x4600 | SizeField(s) | EaField(m), EaRegisterBits(m));
    });
  });
  ForEachSize([&](auto s) {
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpTst<s, m>>(defs, 0x4A00 | SizeField(s) | EaField(m), EaRegisterBits(m));
    });
  });
  ForEachMode(DataAlterableModes{},
              [&](auto m) { OpcodeDefsAddForm<OpTas<m>>(defs, 0x4AC0 | EaField(m), EaRegisterBits(m)); });
  OpcodeDefsAddForm<OpSwap>(defs, 0x4840, 07);
}

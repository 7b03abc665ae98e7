// MOVEA, LEA and PEA: loading an address register and pushing an address.
// None of them touches a flag.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

template <Size S, Mode M>
void OpMovea(uint16_t op) {
  // The source's own step comes first, so MOVEA (An)+,An ends with the value read.
  const uint32_t v = EaReadOperand<S, M>(EaRegister(op));
  AddrReg(OtherRegister(op)) = SignExtend<S>(v);
}

template <Mode M>
void OpLea(uint16_t op) {
  AddrReg(OtherRegister(op)) = EaAddress<M>(EaRegister(op));
}

// The address is formed from the registers before A7 is lowered, so PEA (A7)
// pushes the stack pointer the instruction found.
template <Mode M>
void OpPea(uint16_t op) {
  const uint32_t address = EaAddress<M>(EaRegister(op));
  AddrReg(7) -= 4;
  BusWriteLong(AddrReg(7), address);
}

// MOVEA.L An,An is LEA (An),An, and MOVEA.L #imm,An is LEA abs.L,An: one
// handler serves each pair.
template <Mode M>
constexpr OpcodeHandler MoveaLongHandler() {
  if constexpr (M == Mode::A_REG) return OpLea<Mode::A_IND>;
  else return OpMovea<Size::LONG, M>;
}

template <Mode M>
constexpr OpcodeHandler LeaHandler() {
  if constexpr (M == Mode::ABS_L) return OpMovea<Size::LONG, Mode::IMM>;
  else return OpLea<M>;
}

}  // namespace

void AddressHandlerDefs(OpcodeDefList& defs) {
  ForEachMode(AllModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpMovea<Size::WORD, m>>(defs, 0x3040 | EaField(m), OTHER_REGISTER_BITS | EaRegisterBits(m));
  });
  ForEachMode(AllModes{}, [&](auto m) {
    OpcodeDefsAddForm<MoveaLongHandler<m>()>(defs, 0x2040 | EaField(m), OTHER_REGISTER_BITS | EaRegisterBits(m));
  });
  ForEachMode(ControlModes{}, [&](auto m) {
    OpcodeDefsAddForm<LeaHandler<m>()>(defs, 0x41C0 | EaField(m), OTHER_REGISTER_BITS | EaRegisterBits(m));
  });
  ForEachMode(ControlModes{},
              [&](auto m) { OpcodeDefsAddForm<OpPea<m>>(defs, 0x4840 | EaField(m), EaRegisterBits(m)); });
}

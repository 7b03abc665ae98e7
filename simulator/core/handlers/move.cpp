// MOVE.B, MOVE.W, MOVE.L between two effective addresses.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

template <Size S, Mode Src, Mode Dst>
void OpMove(uint16_t op) {
  const unsigned srcReg = EaRegister(op);
  const unsigned dstReg = OtherRegister(op);
  uint32_t v;
  if constexpr (Src == Mode::ABS_W && Dst == Mode::ABS_W) {
    // This form reads both extension words before its source operand.
    const Ea src = EaLocate<S, Src>(srcReg);
    const Ea dst = EaLocate<S, Dst>(dstReg);
    v = EaRead<S, Src>(src);
    EaWrite<S, Dst>(dst, v);
  } else {
    v = EaReadOperand<S, Src>(srcReg);
    EaWriteOperand<S, Dst>(dstReg, v);
  }
  FlagsSetLogic<S>(v);
}

// MOVE codes its size as 01 byte, 11 word, 10 long in bits 12 and 13.
constexpr uint16_t MoveSizeField(Size s) { return s == Size::BYTE ? 0x1000 : s == Size::WORD ? 0x3000 : 0x2000; }

// The destination field swaps mode and register: register in bits 9 to 11, mode in 6 to 8.
constexpr uint16_t MoveDestField(Mode m) {
  const uint16_t ea = EaField(m);
  return static_cast<uint16_t>(((ea & 07) << 9) | ((ea & 070) << 3));
}

}  // namespace

void MoveHandlerDefs(OpcodeDefList& defs) {
  ForEachSize([&](auto s) {
    using Sources = std::conditional_t<s == Size::BYTE, DataModes, AllModes>;
    ForEachMode(Sources{}, [&](auto src) {
      ForEachMode(DataAlterableModes{}, [&](auto dst) {
        OpcodeDefsAddForm<OpMove<s, src, dst>>(defs, MoveSizeField(s) | MoveDestField(dst) | EaField(src),
                                               EaRegisterBits(src) | static_cast<uint16_t>(EaRegisterBits(dst) << 9));
      });
    });
  });
}

// BTST, BCHG, BCLR and BSET: Z tells whether the bit was clear, then the bit
// is changed. A register holds 32 bits to choose from, memory one byte.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// BTST #n has no immediate destination: the number takes that extension word.
using DataModesBesideImmediate = ModeSet<Mode::D_REG, Mode::A_IND, Mode::A_POSTINC, Mode::A_PREDEC, Mode::A_DISP,
                                         Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L, Mode::PC_DISP, Mode::PC_INDEX>;

enum class BitOp : uint8_t { TEST, CHANGE, CLEAR, SET };

template <BitOp B>
[[gnu::always_inline]] inline uint32_t TestAndChange(uint32_t v, uint32_t bit) {
  CpuFlags.z = (v & bit) == 0;
  if constexpr (B == BitOp::CHANGE) return v ^ bit;
  else if constexpr (B == BitOp::CLEAR) return v & ~bit;
  else if constexpr (B == BitOp::SET) return v | bit;
  else return v;
}

// The bit number comes from Dn or from the first extension word, before the
// destination's own extension words; BCHG D0,D0 uses D0 as it was.
template <Mode M, BitOp B, bool IMMEDIATE_NUMBER>
void OpBit(uint16_t op) {
  const uint32_t number = IMMEDIATE_NUMBER ? EaFetchWord() : DataReg(OtherRegister(op));
  if constexpr (M == Mode::D_REG) {
    uint32_t& dn = DataReg(EaRegister(op));
    dn = TestAndChange<B>(dn, 1u << (number & 31));
  } else if constexpr (B == BitOp::TEST) {
    TestAndChange<B>(EaReadOperand<Size::BYTE, M>(EaRegister(op)), 1u << (number & 7));
  } else {
    EaModify<Size::BYTE, M>(EaRegister(op), [number](uint32_t v) { return TestAndChange<B>(v, 1u << (number & 7)); });
  }
}

template <BitOp B>
void AddBitOp(OpcodeDefList& defs, uint16_t dynamicForm, uint16_t staticForm) {
  auto dynamic = [&](auto m) {
    OpcodeDefsAddForm<OpBit<m, B, false>>(defs, dynamicForm | EaField(m), OTHER_REGISTER_BITS | EaRegisterBits(m));
  };
  auto fixed = [&](auto m) { OpcodeDefsAddForm<OpBit<m, B, true>>(defs, staticForm | EaField(m), EaRegisterBits(m)); };
  if constexpr (B == BitOp::TEST) {
    ForEachMode(DataModes{}, dynamic);
    ForEachMode(DataModesBesideImmediate{}, fixed);
  } else {
    ForEachMode(DataAlterableModes{}, dynamic);
    ForEachMode(DataAlterableModes{}, fixed);
  }
}

}  // namespace

void BitHandlerDefs(OpcodeDefList& defs) {
  AddBitOp<BitOp::TEST>(defs, 0x0100, 0x0800);
  AddBitOp<BitOp::CHANGE>(defs, 0x0140, 0x0840);
  AddBitOp<BitOp::CLEAR>(defs, 0x0180, 0x0880);
  AddBitOp<BitOp::SET>(defs, 0x01C0, 0x08C0);
}

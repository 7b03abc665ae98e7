// AND, OR, EOR and their immediate forms ANDI, ORI, EORI.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// Builds the handlers for the bitwise instructions and lists them by opcode pattern.
// LogicHandlerDefs calls AddLogic once per operation, which instantiates a handler for each size
// and addressing mode and adds it with its base opcode and a mask of the bits that vary. When run,
// a handler takes its registers from the opcode, merges the operands through Combine and sets the
// flags from the result.
enum class Logic : uint8_t { AND, OR, EOR };

template <Logic L>
[[gnu::always_inline]] inline uint32_t Combine(uint32_t dst, uint32_t src) {
  if constexpr (L == Logic::AND) return dst & src;
  else if constexpr (L == Logic::OR) return dst | src;
  else return dst ^ src;
}

// <ea>,Dn
template <Size S, Mode M, Logic L>
void OpToDataReg(uint16_t op) {
  const uint32_t src = EaReadOperand<S, M>(EaRegister(op));
  const unsigned dn = OtherRegister(op);
  // DataReg gives all 32 bits, so the mask keeps the upper ones out of the flags: OR.B of 0x0F
  // into 0x12345678 yields 0x7F.
  const uint32_t r = Combine<L>(DataReg(dn), src) & SIZE_MASK<S>;
  DataRegWrite<S>(dn, r);
  FlagsSetLogic<S>(r);
}

// Dn,<ea>; EOR Dx,Dy is the Dn destination of this form.
template <Size S, Mode M, Logic L>
void OpToEa(uint16_t op) {
  const uint32_t src = DataReg(OtherRegister(op));
  FlagsSetLogic<S>(EaModify<S, M>(EaRegister(op), [src](uint32_t dst) { return Combine<L>(dst, src); }));
}

// The byte forms on (An), (An)+ and -(An) read the destination before the
// immediate word; every other form fetches the immediate first.
template <Size S, Mode M, Logic L>
void OpImmediate(uint16_t op) {
  constexpr bool destinationFirst = S == Size::BYTE && IsPlainIndirectMode(M);
  FlagsSetLogic<S>(EaModifyByImmediate<S, M, destinationFirst>(
      EaRegister(op), [](uint32_t dst, uint32_t src) { return Combine<L>(dst, src); }));
}

template <Logic L>
void AddLogic(OpcodeDefList& defs, uint16_t base, uint16_t immediate) {
  constexpr uint16_t both = OTHER_REGISTER_BITS;
  ForEachSize([&](auto s) {
    if constexpr (L != Logic::EOR) {
      ForEachMode(DataModes{}, [&](auto m) {
        OpcodeDefsAddForm<OpToDataReg<s, m, L>>(defs, base | SizeField(s) | EaField(m), both | EaRegisterBits(m));
      });
      // Dn is no destination here, because those encodings belong to other instructions: 0xC140,
      // the would-be AND.W D0,D0, is EXG.
      ForEachMode(MemoryAlterableModes{}, [&](auto m) {
        OpcodeDefsAddForm<OpToEa<s, m, L>>(defs, base | 0x0100 | SizeField(s) | EaField(m), both | EaRegisterBits(m));
      });
    } else {
      ForEachMode(DataAlterableModes{}, [&](auto m) {
        OpcodeDefsAddForm<OpToEa<s, m, L>>(defs, base | 0x0100 | SizeField(s) | EaField(m), both | EaRegisterBits(m));
      });
    }
  });
  ForEachSize([&](auto s) {
    ForEachMode(DataAlterableModes{}, [&](auto m) {
      // Bits 9 to 11 select the operation here instead of a register, so only the <ea> register
      // bits vary.
      OpcodeDefsAddForm<OpImmediate<s, m, L>>(defs, immediate | SizeField(s) | EaField(m), EaRegisterBits(m));
    });
  });
}

}  // namespace

void LogicHandlerDefs(OpcodeDefList& defs) {
  AddLogic<Logic::AND>(defs, 0xC000, 0x0200);
  AddLogic<Logic::OR>(defs, 0x8000, 0x0000);
  AddLogic<Logic::EOR>(defs, 0xB000, 0x0A00);
}

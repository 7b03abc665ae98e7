// MOVEM: a list of registers to or from consecutive words or longs.
#include <bit>

#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// The list word is read twice at the same address, its upper byte from the
// first read and its lower byte from the second, as the processor's two byte
// fetches would see it.
[[gnu::always_inline]] inline uint16_t MovemFetchList() {
  const uint16_t upper = BusReadWord(CpuPc);
  const uint16_t lower = BusReadWord(CpuPc);
  CpuPc += 2;
  return static_cast<uint16_t>((upper & 0xFF00) | (lower & 0x00FF));
}

// Registers to memory. Nothing changes a register before the last store, so
// every register, -(An)'s own included, is stored as the instruction found it.
template <Size S, Mode M>
void OpMovemStore(uint16_t op) {
  constexpr uint32_t n = static_cast<uint32_t>(S);
  uint32_t list = MovemFetchList();
  const unsigned reg = EaRegister(op);
  if constexpr (M == Mode::A_PREDEC) {
    // The list is reversed here: bit 0 is A7, bit 15 is D0.
    uint32_t a = AddrReg(reg);
    for (; list; list &= list - 1) {
      a -= n;
      EaBusWrite<S>(a, CpuRegs[15 - std::countr_zero(list)]);
    }
    AddrReg(reg) = a;
  } else {
    uint32_t a = EaAddress<M>(reg);
    for (; list; list &= list - 1, a += n) EaBusWrite<S>(a, CpuRegs[std::countr_zero(list)]);
  }
}

// Memory to registers; words are sign-extended into the whole register. The
// address is formed once, so loading the base or index register changes no
// later address; with (An)+ the final address replaces a value loaded into An.
template <Size S, Mode M>
void OpMovemLoad(uint16_t op) {
  constexpr uint32_t n = static_cast<uint32_t>(S);
  uint32_t list = MovemFetchList();
  const unsigned reg = EaRegister(op);
  uint32_t a;
  if constexpr (M == Mode::A_POSTINC) a = AddrReg(reg);
  else a = EaAddress<M>(reg);
  for (; list; list &= list - 1, a += n) CpuRegs[std::countr_zero(list)] = SignExtend<S>(EaBusRead<S>(a));
  if constexpr (M == Mode::A_POSTINC) AddrReg(reg) = a;
}

using StoreModes = ModeSet<Mode::A_IND, Mode::A_PREDEC, Mode::A_DISP, Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L>;
using LoadModes = ModeSet<Mode::A_IND, Mode::A_POSTINC, Mode::A_DISP, Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L,
                          Mode::PC_DISP, Mode::PC_INDEX>;

constexpr uint16_t MovemSizeField(Size s) { return s == Size::WORD ? 0x0000 : 0x0040; }

}  // namespace

void MovemHandlerDefs(OpcodeDefList& defs) {
  const auto sizes = [](auto f) {
    f(SizeTag<Size::WORD>{});
    f(SizeTag<Size::LONG>{});
  };
  sizes([&](auto s) {
    ForEachMode(StoreModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpMovemStore<s, m>>(defs, 0x4880 | MovemSizeField(s) | EaField(m), EaRegisterBits(m));
    });
  });
  sizes([&](auto s) {
    ForEachMode(LoadModes{}, [&](auto m) {
      OpcodeDefsAddForm<OpMovemLoad<s, m>>(defs, 0x4C80 | MovemSizeField(s) | EaField(m), EaRegisterBits(m));
    });
  });
}

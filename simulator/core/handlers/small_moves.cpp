// MOVEP, EXG, LINK, UNLK and MOVEQ.
#include <utility>

#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// MOVEP moves Dx to or from every second byte, most significant byte at the
// lowest address. The reads come in a fixed order that is not the address
// order; byte accesses never make an address error, so the address may be odd.
template <Size S, bool TO_MEMORY>
void OpMovep(uint16_t op) {
  const uint32_t a = AddrReg(EaRegister(op)) + SignExtend<Size::WORD>(EaFetchWord());
  const unsigned dx = OtherRegister(op);
  if constexpr (TO_MEMORY) {
    const uint32_t v = DataReg(dx);
    if constexpr (S == Size::LONG) {
      BusWriteByte(a, static_cast<uint8_t>(v >> 24));
      BusWriteByte(a + 2, static_cast<uint8_t>(v >> 16));
      BusWriteByte(a + 4, static_cast<uint8_t>(v >> 8));
      BusWriteByte(a + 6, static_cast<uint8_t>(v));
    } else {
      BusWriteByte(a, static_cast<uint8_t>(v >> 8));
      BusWriteByte(a + 2, static_cast<uint8_t>(v));
    }
  } else if constexpr (S == Size::LONG) {
    const uint32_t b4 = BusReadByte(a + 4);
    const uint32_t b2 = BusReadByte(a + 2);
    const uint32_t b0 = BusReadByte(a);
    const uint32_t b6 = BusReadByte(a + 6);
    DataReg(dx) = b0 << 24 | b2 << 16 | b4 << 8 | b6;
  } else {
    const uint32_t b2 = BusReadByte(a + 2);
    const uint32_t b0 = BusReadByte(a);
    DataRegWrite<Size::WORD>(dx, b0 << 8 | b2);
  }
}

// X is bits 9 to 11 and Y bits 0 to 2; each base picks D0 (0) or A0 (8).
template <unsigned X_BASE, unsigned Y_BASE>
void OpExg(uint16_t op) {
  std::swap(CpuRegs[X_BASE + OtherRegister(op)], CpuRegs[Y_BASE + EaRegister(op)]);
}

// The displacement is fetched after the push, and LINK A7 pushes the lowered A7.
void OpLink(uint16_t op) {
  uint32_t& sp = AddrReg(7);
  uint32_t& an = AddrReg(EaRegister(op));
  sp -= 4;
  BusWriteLong(sp, an);
  an = sp;
  sp += SignExtend<Size::WORD>(EaFetchWord());
}

// UNLK A7 loads A7 from the frame and then raises what it loaded.
void OpUnlk(uint16_t op) {
  uint32_t& sp = AddrReg(7);
  uint32_t& an = AddrReg(EaRegister(op));
  sp = an;
  an = BusReadLong(sp);
  sp += 4;
}

void OpMoveq(uint16_t op) {
  const uint32_t v = SignExtend<Size::BYTE>(op);
  DataReg(OtherRegister(op)) = v;
  FlagsSetLogic<Size::LONG>(v);
}

}  // namespace

void SmallMovesHandlerDefs(OpcodeDefList& defs) {
  constexpr uint16_t both = OTHER_REGISTER_BITS | 07;
  OpcodeDefsAddForm<OpMovep<Size::WORD, false>>(defs, 0x0108, both);
  OpcodeDefsAddForm<OpMovep<Size::LONG, false>>(defs, 0x0148, both);
  OpcodeDefsAddForm<OpMovep<Size::WORD, true>>(defs, 0x0188, both);
  OpcodeDefsAddForm<OpMovep<Size::LONG, true>>(defs, 0x01C8, both);
  OpcodeDefsAddForm<OpExg<0, 0>>(defs, 0xC140, both);
  OpcodeDefsAddForm<OpExg<8, 8>>(defs, 0xC148, both);
  OpcodeDefsAddForm<OpExg<0, 8>>(defs, 0xC188, both);
  OpcodeDefsAddForm<OpLink>(defs, 0x4E50, 07);
  OpcodeDefsAddForm<OpUnlk>(defs, 0x4E58, 07);
  OpcodeDefsAddForm<OpMoveq>(defs, 0x7000, OTHER_REGISTER_BITS | 0x00FF);
}

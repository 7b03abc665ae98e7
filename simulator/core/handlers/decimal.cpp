// ABCD, SBCD and NBCD on packed decimal bytes. The digit corrections give a
// defined result for every byte, decimal digits or not. Z is only ever
// cleared, so a chain over a multi-byte number keeps it from the first byte.
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

void DecimalStoreFlags(uint32_t result, uint32_t carry) {
  if (result) CpuFlags.z = 0;
  CpuFlags.c = CpuFlags.x = static_cast<uint8_t>(carry);
}

uint32_t DecimalAdd(uint32_t d, uint32_t s) {
  uint32_t low = CpuFlags.x + (d & 0x0F) + (s & 0x0F);
  uint32_t high = (d & 0xF0) + (s & 0xF0);
  if (low > 9) low += 6, high += 0x10;
  if ((high & 0x1F0) > 0x90) high += 0x60;
  const uint32_t sum = (low & 0x0F) + high;
  DecimalStoreFlags(sum & 0xFF, (sum >> 8) & 1);
  return sum & 0xFF;
}

// Intermediates wrap in 16 bits, so a borrow compares as a large value.
uint32_t DecimalSub(uint32_t d, uint32_t s) {
  uint16_t low = static_cast<uint16_t>((d & 0x0F) - CpuFlags.x - (s & 0x0F));
  uint16_t high = static_cast<uint16_t>((d & 0xF0) - (s & 0xF0));
  if (low > 9) low = static_cast<uint16_t>(low - 6), high = static_cast<uint16_t>(high - 0x10);
  uint16_t diff = static_cast<uint16_t>((low & 0x0F) + high);
  if ((high & 0x1F0) > 0x90) diff = static_cast<uint16_t>(diff - 0x60);
  DecimalStoreFlags(diff & 0xFFu, (high >> 8) & 1u);
  return diff & 0xFFu;
}

using DecimalOp = uint32_t (*)(uint32_t d, uint32_t s);

template <DecimalOp F>
void OpDecimalRegister(uint16_t op) {
  const unsigned dx = OtherRegister(op);
  DataRegWrite<Size::BYTE>(dx, F(DataReg(dx) & 0xFF, DataReg(EaRegister(op)) & 0xFF));
}

// -(Ay),-(Ax): with Ax = Ay the source is the byte just below the register
// and the destination the one below that.
template <DecimalOp F>
void OpDecimalMemory(uint16_t op) {
  const uint32_t src = EaReadOperand<Size::BYTE, Mode::A_PREDEC>(EaRegister(op));
  EaModify<Size::BYTE, Mode::A_PREDEC>(OtherRegister(op), [src](uint32_t dst) { return F(dst, src); });
}

template <Mode M>
void OpNbcd(uint16_t op) {
  EaModify<Size::BYTE, M>(EaRegister(op), [](uint32_t v) { return DecimalSub(0, v); });
}

}  // namespace

void DecimalHandlerDefs(OpcodeDefList& defs) {
  constexpr uint16_t both = OTHER_REGISTER_BITS | 07;
  OpcodeDefsAddForm<OpDecimalRegister<DecimalAdd>>(defs, 0xC100, both);
  OpcodeDefsAddForm<OpDecimalMemory<DecimalAdd>>(defs, 0xC108, both);
  OpcodeDefsAddForm<OpDecimalRegister<DecimalSub>>(defs, 0x8100, both);
  OpcodeDefsAddForm<OpDecimalMemory<DecimalSub>>(defs, 0x8108, both);
  ForEachMode(DataAlterableModes{},
              [&](auto m) { OpcodeDefsAddForm<OpNbcd<m>>(defs, 0x4800 | EaField(m), EaRegisterBits(m)); });
}

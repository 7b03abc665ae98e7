/*
 * Gives a debugger indexed access to registers and flags, and direct access to RAM without the
 * bus. Register and flag writes keep A7 and the stack pointer slots in step, while byte and word
 * peeks hide planted breakpoint opcodes by looking up the saved word.
 */
#include "simulator/core/debug_access.h"

#include "simulator/core/breakpoint_list.h"
#include "simulator/core/ram.h"

namespace {

uint8_t* FlagByte(int32_t index) {
  switch (index) {
    case FLAG_T: return &CpuFlags.t;
    case FLAG_C: return &CpuFlags.c;
    case FLAG_V: return &CpuFlags.v;
    case FLAG_N: return &CpuFlags.n;
    case FLAG_Z: return &CpuFlags.z;
    case FLAG_X: return &CpuFlags.x;
    case FLAG_S: return &CpuFlags.s;
    default: return nullptr;
  }
}

}  // namespace

uint32_t CpuGetRegister(int32_t index) {
  if (index >= REG_D0 && index <= REG_A7) return CpuRegs[index];
  switch (index) {
    case REG_PC: return CpuPc;
    case REG_SSP: return CpuSsp;
    case REG_USP: return CpuUsp;
    default: return 0;
  }
}

void CpuSetRegister(int32_t index, uint32_t value) {
  if (index >= REG_D0 && index < REG_A7) {
    CpuRegs[index] = value;
  } else if (index == REG_A7) {
    CpuRegs[REG_A7] = value;
    // The active slot has to follow A7, or a read of SSP or USP would still give the old value.
    CpuSaveActiveStack();
  } else if (index == REG_PC) {
    CpuPc = value;
  } else if (index == REG_SSP) {
    CpuSsp = value;
    // When this slot is the active one, A7 must change too; the next CpuSaveActiveStack would
    // otherwise overwrite the new value with the old A7.
    if (CpuFlags.s) CpuRegs[REG_A7] = value;
  } else if (index == REG_USP) {
    CpuUsp = value;
    if (!CpuFlags.s) CpuRegs[REG_A7] = value;
  }
}

int32_t CpuGetFlag(int32_t index) {
  const uint8_t* flag = FlagByte(index);
  return flag ? *flag : 0;
}

void CpuSetFlag(int32_t index, int32_t value) {
  const uint8_t bit = value ? 1 : 0;
  // S goes through CpuSetSupervisor because storing the byte alone would leave A7 on the wrong
  // stack.
  if (index == FLAG_S) CpuSetSupervisor(bit);
  else if (uint8_t* flag = FlagByte(index)) *flag = bit;
}

int32_t CpuGetIntMask() { return CpuFlags.mask; }

// A mask of 9 becomes 7 and -3 becomes 0; a larger value would spill past the three mask bits that
// CpuGetSr packs.
void CpuSetIntMask(int32_t mask) { CpuFlags.mask = static_cast<uint8_t>(mask < 0 ? 0 : mask > 7 ? 7 : mask); }

int32_t CpuGetIntLevel() { return CpuPendingInt.level; }

uint8_t MemPeekByte(uint32_t address) {
  const uint8_t b = RamByteAt(address);
  const uint32_t word = address & ~1u;
  uint16_t saved = 0;
  // The cheap byte test comes first, so most peeks skip the list lookup. With a saved word of
  // 0x4E71, the even address gives 0x4E and the odd one 0x71.
  if (b == (BREAKPOINT_OPCODE & 0xFF) && RamWordAt(word) == BREAKPOINT_OPCODE && BpGetSavedWord(word, &saved) == BP_OK)
    return static_cast<uint8_t>(address & 1 ? saved : saved >> 8);
  return b;
}

uint16_t MemPeekWord(uint32_t address) {
  const uint16_t w = RamWordAt(address);
  uint16_t saved = 0;
  // The opcode alone proves nothing, since a program may contain that word itself; without a list
  // entry it is shown as stored.
  if (w == BREAKPOINT_OPCODE && BpGetSavedWord(address, &saved) == BP_OK) return saved;
  return w;
}

uint32_t MemPeekLong(uint32_t address) { return RamLongAt(address); }
void MemPokeByte(uint32_t address, uint8_t value) { RamStoreByteAt(address, value); }
void MemPokeWord(uint32_t address, uint16_t value) { RamStoreWordAt(address, value); }
void MemPokeLong(uint32_t address, uint32_t value) { RamStoreLongAt(address, value); }

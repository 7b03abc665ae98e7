// The status register and the processor's mode: ANDI, ORI, EORI to CCR and
// SR, MOVE to and from CCR and SR, MOVE USP, RESET, STOP, RTE; and the
// instructions that raise an exception: CHK, TRAP, TRAPV, ILLEGAL, line A,
// line F. And NOP.
#include <functional>

#include "simulator/core/exceptions.h"
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

// In user mode a privileged instruction does nothing but raise the violation,
// with its own address stacked and before any extension word is read.
[[gnu::always_inline]] inline bool PrivilegeViolated() {
  if (CpuFlags.s) return false;
  CpuExceptionAtOpcode(VEC_PRIVILEGE);
  return true;
}

// Loads SR from a privileged instruction. Leaving supervisor mode exchanges
// the stack pointers, which CpuSetSr alone does not.
void LoadSr(uint16_t sr) {
  CpuSetSr(static_cast<uint16_t>((sr & ~0x2000u) | CpuFlags.s << 13));
  CpuSetSupervisor(sr >> 13 & 1);
}

// Op is std::bit_and, std::bit_or or std::bit_xor.
template <class Op>
void OpLogicToCcr(uint16_t) {
  CpuSetCcr(static_cast<uint16_t>(Op{}(EaFetchWord(), CpuGetCcr())));
}

template <class Op>
void OpLogicToSr(uint16_t) {
  if (PrivilegeViolated()) return;
  LoadSr(static_cast<uint16_t>(Op{}(EaFetchWord(), CpuGetSr())));
}

// The destination is written, never read.
template <Mode M>
void OpMoveFromCcr(uint16_t op) {
  EaWriteOperand<Size::WORD, M>(EaRegister(op), CpuGetCcr());
}

template <Mode M>
void OpMoveFromSr(uint16_t op) {
  EaWriteOperand<Size::WORD, M>(EaRegister(op), CpuGetSr());
}

template <Mode M>
void OpMoveToCcr(uint16_t op) {
  CpuSetCcr(static_cast<uint16_t>(EaReadOperand<Size::WORD, M>(EaRegister(op))));
}

template <Mode M>
void OpMoveToSr(uint16_t op) {
  if (PrivilegeViolated()) return;
  LoadSr(static_cast<uint16_t>(EaReadOperand<Size::WORD, M>(EaRegister(op))));
}

// In supervisor mode the USP slot holds the user stack pointer.
void OpMoveToUsp(uint16_t op) {
  if (PrivilegeViolated()) return;
  CpuUsp = AddrReg(EaRegister(op));
}

void OpMoveFromUsp(uint16_t op) {
  if (PrivilegeViolated()) return;
  AddrReg(EaRegister(op)) = CpuUsp;
}

// Devices are not reset and no processor state changes.
void OpReset(uint16_t) { PrivilegeViolated(); }

// The processor does not wait: the run ends, PC is past the instruction, and
// a pending interrupt above the new mask or T is taken at once.
void OpStop(uint16_t) {
  if (PrivilegeViolated()) return;
  LoadSr(EaFetchWord());
  CpuStopReason = STOP_INSTRUCTION;
  CpuStopDetail = 0;
  CpuStop();
}

// Always a 6-byte frame: a bus or address error handler removes the rest itself.
void OpRte(uint16_t) {
  if (PrivilegeViolated()) return;
  const uint16_t sr = BusReadWord(AddrReg(7));
  AddrReg(7) += 2;
  CpuPc = BusReadLong(AddrReg(7));
  AddrReg(7) += 4;
  LoadSr(sr);
  CpuNmiLatch = 0;
}

// Only N is defined by the exception; Z, V and C stay as they were.
template <Mode M>
void OpChk(uint16_t op) {
  const auto bound = static_cast<int16_t>(EaReadOperand<Size::WORD, M>(EaRegister(op)));
  const auto value = static_cast<int16_t>(DataReg(OtherRegister(op)));
  if (value < 0) {
    CpuFlags.n = 1;
    CpuException(VEC_CHK);
  } else if (value > bound) {
    CpuFlags.n = 0;
    CpuException(VEC_CHK);
  }
}

void OpTrap(uint16_t op) { CpuException(VEC_TRAP_BASE + (op & 15)); }

void OpTrapv(uint16_t) {
  if (CpuFlags.v) CpuException(VEC_TRAPV);
}

void OpLineA(uint16_t) { CpuExceptionAtOpcode(VEC_LINE_A); }

void OpLineF(uint16_t) { CpuExceptionAtOpcode(VEC_LINE_F); }

void OpNop(uint16_t) {}

}  // namespace

void SystemHandlerDefs(OpcodeDefList& defs) {
  OpcodeDefsAddForm<OpLogicToCcr<std::bit_and<>>>(defs, 0x023C, 0);
  OpcodeDefsAddForm<OpLogicToCcr<std::bit_or<>>>(defs, 0x003C, 0);
  OpcodeDefsAddForm<OpLogicToCcr<std::bit_xor<>>>(defs, 0x0A3C, 0);
  OpcodeDefsAddForm<OpLogicToSr<std::bit_and<>>>(defs, 0x027C, 0);
  OpcodeDefsAddForm<OpLogicToSr<std::bit_or<>>>(defs, 0x007C, 0);
  OpcodeDefsAddForm<OpLogicToSr<std::bit_xor<>>>(defs, 0x0A7C, 0);
  ForEachMode(DataAlterableModes{},
              [&](auto m) { OpcodeDefsAddForm<OpMoveFromCcr<m>>(defs, 0x42C0 | EaField(m), EaRegisterBits(m)); });
  ForEachMode(DataModes{},
              [&](auto m) { OpcodeDefsAddForm<OpMoveToCcr<m>>(defs, 0x44C0 | EaField(m), EaRegisterBits(m)); });
  ForEachMode(DataAlterableModes{},
              [&](auto m) { OpcodeDefsAddForm<OpMoveFromSr<m>>(defs, 0x40C0 | EaField(m), EaRegisterBits(m)); });
  ForEachMode(DataModes{},
              [&](auto m) { OpcodeDefsAddForm<OpMoveToSr<m>>(defs, 0x46C0 | EaField(m), EaRegisterBits(m)); });
  OpcodeDefsAddForm<OpMoveToUsp>(defs, 0x4E60, 07);
  OpcodeDefsAddForm<OpMoveFromUsp>(defs, 0x4E68, 07);
  OpcodeDefsAddForm<OpReset>(defs, 0x4E70, 0);
  OpcodeDefsAddForm<OpStop>(defs, 0x4E72, 0);
  OpcodeDefsAddForm<OpRte>(defs, 0x4E73, 0);
  ForEachMode(DataModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpChk<m>>(defs, 0x4180 | EaField(m), OTHER_REGISTER_BITS | EaRegisterBits(m));
  });
  OpcodeDefsAddForm<OpTrap>(defs, 0x4E40, 0x000F);
  OpcodeDefsAddForm<OpTrapv>(defs, 0x4E76, 0);
  OpcodeDefsAddForm<OpLineA>(defs, 0xA000, 0x0FFF);
  OpcodeDefsAddForm<OpLineF>(defs, 0xF000, 0x0FFF);
  OpcodeDefsAddForm<OpIllegal>(defs, 0x4AFC, 0);
  OpcodeDefsAddForm<OpNop>(defs, 0x4E71, 0);
}

// Program flow: JMP, JSR, BRA, BSR, RTS, RTR, Bcc, DBcc and Scc.
// Only RTR changes flags.
#include <utility>

#include "simulator/core/condition.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/handlers/family.h"
#include "simulator/core/opcode_families.h"

namespace {

uint8_t ConditionField(uint16_t op) { return static_cast<uint8_t>(op >> 8 & 15); }

// A branch's target. The short form's displacement is the low byte of the
// instruction word; the word form's is the extension word, which PC then passes.
template <Size S>
[[gnu::always_inline]] inline uint32_t BranchTarget(uint16_t op) {
  if constexpr (S == Size::BYTE) {
    return CpuPc + SignExtend<Size::BYTE>(op);
  } else {
    // PC is read again after the fetch, so nothing is held across a slow bus call.
    const uint32_t d16 = SignExtend<Size::WORD>(EaFetchWord());
    return CpuPc - 2 + d16;
  }
}

void PushLong(uint32_t v) {
  AddrReg(7) -= 4;
  BusWriteLong(AddrReg(7), v);
}

uint32_t PopLong() {
  const uint32_t v = BusReadLong(AddrReg(7));
  AddrReg(7) += 4;
  return v;
}

template <Mode M>
void OpJmp(uint16_t op) {
  CpuPc = EaAddress<M>(EaRegister(op));
}

// The target comes from the registers before the push, so JSR (A7) jumps to
// the stack pointer the instruction found.
template <Mode M>
void OpJsr(uint16_t op) {
  const uint32_t target = EaAddress<M>(EaRegister(op));
  PushLong(CpuPc);
  CpuPc = target;
}

// BRA is the branch whose condition always holds. A word branch that is not
// taken skips its displacement without reading it.
template <Size S, uint8_t CC>
void OpBranch(uint16_t op) {
  if (CpuConditionHolds<CC>()) CpuPc = BranchTarget<S>(op);
  else if constexpr (S == Size::WORD) CpuPc += 2;
}

template <Size S>
void OpBsr(uint16_t op) {
  const uint32_t target = BranchTarget<S>(op);
  PushLong(CpuPc);
  CpuPc = target;
}

void OpRts(uint16_t) { CpuPc = PopLong(); }

void OpRtr(uint16_t) {
  CpuSetCcr(BusReadWord(AddrReg(7)));
  AddrReg(7) += 2;
  CpuPc = PopLong();
}

// The count is the low word of Dn; the branch falls through when it passes 0
// to -1.
template <uint8_t CC>
void OpDbcc(uint16_t op) {
  if (CpuConditionHolds<CC>()) {
    CpuPc += 2;
    return;
  }
  const unsigned n = EaRegister(op);
  const uint32_t count = (DataReg(n) - 1) & 0xFFFF;
  DataRegWrite<Size::WORD>(n, count);
  if (count != 0xFFFF) CpuPc = BranchTarget<Size::WORD>(op);
  else CpuPc += 2;
}

// The destination is written, never read.
template <Mode M>
void OpScc(uint16_t op) {
  EaWriteOperand<Size::BYTE, M>(EaRegister(op), CpuTestCondition(ConditionField(op)) ? 0xFF : 0x00);
}

// JMP (d16,PC) computes exactly what BRA.W does, so that handler serves it.
template <Mode M>
constexpr OpcodeHandler JmpHandler() {
  if constexpr (M == Mode::PC_DISP) return OpBranch<Size::WORD, CC_T>;
  else return OpJmp<M>;
}

constexpr uint16_t CONDITION_BITS = 0x0F00;

// f is called with each condition code 0 to 15 as a compile-time constant.
template <class F>
void ForEachCondition(F&& f) {
  [&]<uint8_t... C>(std::integer_sequence<uint8_t, C...>) { (f(std::integral_constant<uint8_t, C>{}), ...); }
  (std::make_integer_sequence<uint8_t, 16>{});
}

// A short branch serves every low byte but 0x00, which marks the word form:
// the blocks 0x01, 0x02-0x03, 0x04-0x07, ... 0x80-0xFF.
template <OpcodeHandler H>
void AddShortBranch(OpcodeDefList& defs, uint16_t match, uint16_t otherFreeBits) {
  for (uint16_t block = 1; block < 0x100; block <<= 1)
    OpcodeDefsAddForm<H>(defs, match | block, otherFreeBits | static_cast<uint16_t>(block - 1));
}

}  // namespace

void FlowHandlerDefs(OpcodeDefList& defs) {
  ForEachMode(ControlModes{},
              [&](auto m) { OpcodeDefsAddForm<JmpHandler<m>()>(defs, 0x4EC0 | EaField(m), EaRegisterBits(m)); });
  ForEachMode(ControlModes{},
              [&](auto m) { OpcodeDefsAddForm<OpJsr<m>>(defs, 0x4E80 | EaField(m), EaRegisterBits(m)); });
  AddShortBranch<OpBranch<Size::BYTE, CC_T>>(defs, 0x6000, 0);
  OpcodeDefsAddForm<OpBranch<Size::WORD, CC_T>>(defs, 0x6000, 0);
  AddShortBranch<OpBsr<Size::BYTE>>(defs, 0x6100, 0);
  OpcodeDefsAddForm<OpBsr<Size::WORD>>(defs, 0x6100, 0);
  OpcodeDefsAddForm<OpRts>(defs, 0x4E75, 0);
  OpcodeDefsAddForm<OpRtr>(defs, 0x4E77, 0);
  // One handler per condition, so each tests only its own flags. Bcc serves
  // conditions 2 to 15; 0 and 1 are BRA and BSR.
  ForEachCondition([&](auto cc) {
    const auto field = static_cast<uint16_t>(cc << 8);
    if constexpr (cc >= CC_HI) {
      AddShortBranch<OpBranch<Size::BYTE, cc>>(defs, 0x6000 | field, 0);
      OpcodeDefsAddForm<OpBranch<Size::WORD, cc>>(defs, 0x6000 | field, 0);
    }
    OpcodeDefsAddForm<OpDbcc<cc>>(defs, 0x50C8 | field, EaRegisterBits(Mode::D_REG));
  });
  ForEachMode(DataAlterableModes{}, [&](auto m) {
    OpcodeDefsAddForm<OpScc<m>>(defs, 0x50C0 | EaField(m), CONDITION_BITS | EaRegisterBits(m));
  });
}

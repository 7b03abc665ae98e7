#pragma once
// The operand engine shared by every instruction handler.
//
// A handler is a template over operand size and addressing mode, so each form
// is compiled with its mode fixed and nothing here decodes a mode at run time.
// An operand is reached in up to four steps, which a handler may interleave
// with the other operand's to get the access order its instruction needs:
//
//   Ea ea = EaLocate<S, M>(reg);   // extension words at PC; -(An) lowers An
//   uint32_t v = EaRead<S, M>(ea); // one bus read (or the register / immediate)
//   EaWrite<S, M>(ea, r);          // one bus write to the same place
//   EaFinish<S, M>(ea);            // (An)+ raises An after the last access
//
// EaReadOperand, EaWriteOperand and EaModify bundle the usual sequences.
// Values travel as uint32_t holding only the low bytes of the size.
// Everything here is forced inline: a handler compiles to its own straight
// line of register and RAM accesses.
//
// Faults: the bus latches the first fault of an instruction; a faulted read
// gives 0 and a faulted write is dropped. Nothing here checks for faults, so a
// handler always runs to its end with its register steps and flags.
#include <cstdint>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"

enum class Size : uint8_t { BYTE = 1, WORD = 2, LONG = 4 };

// In the member order of every mode set.
enum class Mode : uint8_t {
  D_REG,      // Dn
  A_REG,      // An
  A_IND,      // (An)
  A_POSTINC,  // (An)+
  A_PREDEC,   // -(An)
  A_DISP,     // (d16,An)
  A_INDEX,    // (d8,An,Xn)
  ABS_W,      // abs.W
  ABS_L,      // abs.L
  IMM,        // #imm
  PC_DISP,    // (d16,PC)
  PC_INDEX,   // (d8,PC,Xn)
};

// ---- sizes ----------------------------------------------------------------

template <Size S>
inline constexpr uint32_t SIZE_MASK = S == Size::BYTE   ? 0xFFu
                                      : S == Size::WORD ? 0xFFFFu
                                                        : 0xFFFFFFFFu;

template <Size S>
inline constexpr uint32_t SIZE_MSB = S == Size::BYTE   ? 0x80u
                                     : S == Size::WORD ? 0x8000u
                                                       : 0x80000000u;

template <Size S>
constexpr uint32_t SignExtend(uint32_t v) {
  if constexpr (S == Size::BYTE) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
  else if constexpr (S == Size::WORD) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
  else return v;
}

// (An)+ and -(An) step by the size; a byte step of A7 is 2 so the stack stays even.
inline constexpr uint8_t BYTE_STEP_TABLE[8] = {1, 1, 1, 1, 1, 1, 1, 2};

template <Size S>
constexpr uint32_t EaStep(unsigned reg) {
  if constexpr (S == Size::BYTE) return BYTE_STEP_TABLE[reg];
  else return static_cast<uint32_t>(S);
}

// ---- registers ------------------------------------------------------------

// The register of the effective address, bits 0 to 2 of the instruction word.
constexpr unsigned EaRegister(uint16_t op) { return op & 7u; }
// The other register of a two-operand instruction (Dn, An, Ax), bits 9 to 11.
constexpr unsigned OtherRegister(uint16_t op) { return (op >> 9) & 7u; }

// Quick data and immediate shift counts in bits 9 to 11: a field of 0 means 8.
inline constexpr uint8_t QUICK_DATA_TABLE[8] = {8, 1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t QuickData(uint16_t op) { return QUICK_DATA_TABLE[OtherRegister(op)]; }

inline uint32_t& DataReg(unsigned n) { return CpuRegs[n]; }
inline uint32_t& AddrReg(unsigned n) { return CpuRegs[8 + n]; }

// A byte or word result replaces only the low bytes of Dn.
template <Size S>
[[gnu::always_inline]] inline void DataRegWrite(unsigned n, uint32_t v) {
  CpuRegs[n] = (CpuRegs[n] & ~SIZE_MASK<S>) | (v & SIZE_MASK<S>);
}

// ---- the instruction stream -------------------------------------------------

[[gnu::always_inline]] inline uint16_t EaFetchWord() {
  const uint16_t w = BusReadWord(CpuPc);
  CpuPc += 2;
  return w;
}

[[gnu::always_inline]] inline uint32_t EaFetchLong() {
  const uint32_t l = BusReadLong(CpuPc);
  CpuPc += 4;
  return l;
}

// The address of an indexed operand from its brief extension word.
inline uint32_t EaIndexAddress(uint32_t base, uint16_t ext) {
  const uint32_t d8 = SignExtend<Size::BYTE>(ext);
  const uint32_t xn = CpuRegs[(ext >> 12) & 15];  // bit 15 picks An over Dn
  const uint32_t index = (ext & 0x0800) ? xn : SignExtend<Size::WORD>(xn);
  return base + d8 + index;
}

// ---- mode properties --------------------------------------------------------

constexpr bool IsAlterableMode(Mode m) { return m <= Mode::ABS_L; }

// ---- operand access ---------------------------------------------------------

// A located operand: a register number, a memory address or an immediate.
struct Ea {
  uint32_t address;    // memory modes
  uint32_t immediate;  // #imm, already masked to the size
  uint8_t reg;         // register modes and (An)+
};

// Reads the operand's extension words and computes where it is. -(An) lowers
// An here, before the operand's first access. Registers are read as they stand,
// so a second operand sees the steps of the first.
template <Size S, Mode M>
[[gnu::always_inline]] inline Ea EaLocate(unsigned reg) {
  static_assert(!(M == Mode::A_REG && S == Size::BYTE), "An has no byte operand");
  Ea ea{0, 0, static_cast<uint8_t>(reg)};
  if constexpr (M == Mode::A_IND || M == Mode::A_POSTINC) {
    ea.address = AddrReg(reg);
  } else if constexpr (M == Mode::A_PREDEC) {
    AddrReg(reg) -= EaStep<S>(reg);
    ea.address = AddrReg(reg);
  } else if constexpr (M == Mode::A_DISP) {
    ea.address = AddrReg(reg) + SignExtend<Size::WORD>(EaFetchWord());
  } else if constexpr (M == Mode::A_INDEX) {
    ea.address = EaIndexAddress(AddrReg(reg), EaFetchWord());
  } else if constexpr (M == Mode::ABS_W) {
    ea.address = SignExtend<Size::WORD>(EaFetchWord());
  } else if constexpr (M == Mode::ABS_L) {
    ea.address = EaFetchLong();
  } else if constexpr (M == Mode::IMM) {
    ea.immediate = S == Size::LONG ? EaFetchLong() : EaFetchWord() & SIZE_MASK<S>;
  } else if constexpr (M == Mode::PC_DISP) {
    const uint32_t base = CpuPc;
    ea.address = base + SignExtend<Size::WORD>(EaFetchWord());
  } else if constexpr (M == Mode::PC_INDEX) {
    const uint32_t base = CpuPc;
    ea.address = EaIndexAddress(base, EaFetchWord());
  }
  return ea;
}

template <Size S>
[[gnu::always_inline]] inline uint32_t EaBusRead(uint32_t address) {
  if constexpr (S == Size::BYTE) return BusReadByte(address);
  else if constexpr (S == Size::WORD) return BusReadWord(address);
  else return BusReadLong(address);
}

template <Size S>
[[gnu::always_inline]] inline void EaBusWrite(uint32_t address, uint32_t v) {
  if constexpr (S == Size::BYTE) BusWriteByte(address, static_cast<uint8_t>(v));
  else if constexpr (S == Size::WORD) BusWriteWord(address, static_cast<uint16_t>(v));
  else BusWriteLong(address, v);
}

// An as a word operand is its low word; Dn gives the low bytes of the size.
template <Size S, Mode M>
[[gnu::always_inline]] inline uint32_t EaRead(const Ea& ea) {
  if constexpr (M == Mode::D_REG) return DataReg(ea.reg) & SIZE_MASK<S>;
  else if constexpr (M == Mode::A_REG) return AddrReg(ea.reg) & SIZE_MASK<S>;
  else if constexpr (M == Mode::IMM) return ea.immediate;
  else return EaBusRead<S>(ea.address);
}

// What An receives differs by instruction, so An is no destination here:
// families write it through AddrReg.
template <Size S, Mode M>
[[gnu::always_inline]] inline void EaWrite(const Ea& ea, uint32_t v) {
  static_assert(M != Mode::A_REG, "families write An themselves");
  static_assert(IsAlterableMode(M), "not an alterable mode");
  if constexpr (M == Mode::D_REG) DataRegWrite<S>(ea.reg, v);
  else EaBusWrite<S>(ea.address, v);
}

template <Size S, Mode M>
[[gnu::always_inline]] inline void EaFinish(const Ea& ea) {
  if constexpr (M == Mode::A_POSTINC) AddrReg(ea.reg) += EaStep<S>(ea.reg);
}

// A source operand: extension words, read, then the (An)+ step. The step is
// made before the read here: the address is already known and nothing can
// see An in between, and the register is then dead across a slow bus call.
template <Size S, Mode M>
[[gnu::always_inline]] inline uint32_t EaReadOperand(unsigned reg) {
  const Ea ea = EaLocate<S, M>(reg);
  EaFinish<S, M>(ea);
  return EaRead<S, M>(ea);
}

// A destination that is only written: extension words, write, (An)+ step.
template <Size S, Mode M>
[[gnu::always_inline]] inline void EaWriteOperand(unsigned reg, uint32_t v) {
  const Ea ea = EaLocate<S, M>(reg);
  EaWrite<S, M>(ea, v);
  EaFinish<S, M>(ea);
}

// Read-modify-write: the result goes to the address that was read, and (An)+
// steps after the write. op(old) returns the result and may set flags.
template <Size S, Mode M, class Op>
[[gnu::always_inline]] inline uint32_t EaModify(unsigned reg, Op op) {
  const Ea ea = EaLocate<S, M>(reg);
  const uint32_t r = op(EaRead<S, M>(ea)) & SIZE_MASK<S>;
  EaWrite<S, M>(ea, r);
  EaFinish<S, M>(ea);
  return r;
}

// (An), (An)+ and -(An): the modes in which some immediate forms read their
// destination before fetching the immediate.
constexpr bool IsPlainIndirectMode(Mode m) { return m == Mode::A_IND || m == Mode::A_POSTINC || m == Mode::A_PREDEC; }

// Read-modify-write with an immediate source: op(dst, imm). The immediate is
// fetched before the destination's extension words, or, with DestinationFirst,
// after the destination's read.
template <Size S, Mode M, bool DestinationFirst, class Op>
[[gnu::always_inline]] inline uint32_t EaModifyByImmediate(unsigned reg, Op op) {
  uint32_t src = 0;
  if constexpr (!DestinationFirst) src = EaReadOperand<S, Mode::IMM>(0);
  const Ea ea = EaLocate<S, M>(reg);
  const uint32_t dst = EaRead<S, M>(ea);
  if constexpr (DestinationFirst) src = EaReadOperand<S, Mode::IMM>(0);
  const uint32_t r = op(dst, src) & SIZE_MASK<S>;
  EaWrite<S, M>(ea, r);
  EaFinish<S, M>(ea);
  return r;
}

// The address of a control-mode operand (LEA, PEA, JMP, JSR, MOVEM).
template <Mode M>
[[gnu::always_inline]] inline uint32_t EaAddress(unsigned reg) {
  static_assert(M == Mode::A_IND || M == Mode::A_DISP || M == Mode::A_INDEX || M == Mode::ABS_W || M == Mode::ABS_L ||
                    M == Mode::PC_DISP || M == Mode::PC_INDEX,
                "not a control mode");
  return EaLocate<Size::LONG, M>(reg).address;
}

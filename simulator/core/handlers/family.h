#pragma once
// What a handler family file needs: the operand engine, the flag helpers and
// the compile-time walks that turn a family's size and mode lists into
// handlers and dispatch records.
//
// A family writes each instruction once as a template over size and mode, and
// one registration function that instantiates it per form and says which
// instruction words each form serves:
//
//   template <Size S, Mode M>
//   void OpNot(uint16_t op) {
//     const uint32_t r = EaModify<S, M>(op & 7, [](uint32_t v) { return ~v; });
//     FlagsSetLogic<S>(r);
//   }
//
//   void NotHandlerDefs(OpcodeDefList& defs) {
//     ForEachSize([&](auto s) {
//       ForEachMode(DataAlterableModes{}, [&](auto m) {
//         OpcodeDefsAddForm<OpNot<s, m>>(defs, 0x4600 | SizeField(s) | EaField(m), EaRegisterBits(m));
//       });
//     });
//   }
//
// The registration function is declared in opcode_families.h and listed in
// opcode_families.cpp.
#include <cstdint>
#include <type_traits>

#include "simulator/core/flags.h"
#include "simulator/core/opcode_table.h"
#include "simulator/core/operand.h"

// ---- compile-time walks over sizes and mode sets ------------------------------

template <Mode... Ms>
struct ModeSet {};

using AllModes = ModeSet<Mode::D_REG, Mode::A_REG, Mode::A_IND, Mode::A_POSTINC, Mode::A_PREDEC, Mode::A_DISP,
                         Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L, Mode::IMM, Mode::PC_DISP, Mode::PC_INDEX>;
using DataModes = ModeSet<Mode::D_REG, Mode::A_IND, Mode::A_POSTINC, Mode::A_PREDEC, Mode::A_DISP, Mode::A_INDEX,
                          Mode::ABS_W, Mode::ABS_L, Mode::IMM, Mode::PC_DISP, Mode::PC_INDEX>;
using DataAlterableModes = ModeSet<Mode::D_REG, Mode::A_IND, Mode::A_POSTINC, Mode::A_PREDEC, Mode::A_DISP,
                                   Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L>;
using MemoryAlterableModes =
    ModeSet<Mode::A_IND, Mode::A_POSTINC, Mode::A_PREDEC, Mode::A_DISP, Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L>;
using ControlModes =
    ModeSet<Mode::A_IND, Mode::A_DISP, Mode::A_INDEX, Mode::ABS_W, Mode::ABS_L, Mode::PC_DISP, Mode::PC_INDEX>;

template <Mode M>
using ModeTag = std::integral_constant<Mode, M>;
template <Size S>
using SizeTag = std::integral_constant<Size, S>;

// f is called with a ModeTag per member, in member order. A tag stands for its
// Mode wherever a constant is wanted: OpX<m>, if constexpr (m == Mode::IMM).
template <Mode... Ms, class F>
void ForEachMode(ModeSet<Ms...>, F&& f) {
  (f(ModeTag<Ms>{}), ...);
}

// Byte, word, long, as SizeTags.
template <class F>
void ForEachSize(F&& f) {
  f(SizeTag<Size::BYTE>{});
  f(SizeTag<Size::WORD>{});
  f(SizeTag<Size::LONG>{});
}

// ---- instruction word fields ------------------------------------------------

// Bits 0 to 5 of an effective address: the mode field, and for mode field 7
// the register field that picks the mode; register 0 otherwise.
constexpr uint16_t EaField(Mode m) {
  switch (m) {
    case Mode::ABS_W: return 070;
    case Mode::ABS_L: return 071;
    case Mode::PC_DISP: return 072;
    case Mode::PC_INDEX: return 073;
    case Mode::IMM: return 074;
    default: return static_cast<uint16_t>(static_cast<uint16_t>(m) << 3);
  }
}

// The register bits 0 to 2 when the mode takes any register; mode field 7
// fixes them.
constexpr uint16_t EaRegisterBits(Mode m) { return m < Mode::ABS_W ? 07 : 0; }

// The other register's field, bits 9 to 11, when the handler serves all eight.
constexpr uint16_t OTHER_REGISTER_BITS = 0x0E00;

// The usual size field in bits 6 and 7: 00 byte, 01 word, 10 long.
constexpr uint16_t SizeField(Size s) { return s == Size::BYTE ? 0x0000 : s == Size::WORD ? 0x0040 : 0x0080; }

// Serves every word match | (any combination of freeBits).
template <OpcodeHandler H>
void OpcodeDefsAddForm(OpcodeDefList& defs, uint16_t match, uint16_t freeBits) {
  OpcodeDefsAddMatch(defs, OpcodeEntry<H>, static_cast<uint16_t>(~freeBits), match);
}

/*
 * Decodes one 68000 instruction by looking its first word up in a table built at compile time,
 * then letting the matching row's formatter write the operands. The formatters share one Operands
 * record: they append to its text and move next over the extension words they read, so they must
 * read in the order the words lie in memory. Whatever next holds at the end is the address
 * returned to the caller. The table joins hand-written rows with generated families, and its order
 * decides which of several matching rows is used. The line is assembled by column in a string and
 * copied to the caller's buffer last, cut to fit.
 */
#include "simulator/tools/disasm/disassembler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "simulator/core/debug_access.h"
#include "simulator/tools/disasm/disasm_operands.h"

namespace {

// What an operand writer gets: the instruction word, the address of the next
// word to read (advanced over every extension word), and the line's operand
// text so far. Branch targets go to the target column.
struct Operands {
  uint16_t word;
  // Address of the first word itself. Short branches count from here, while word displacements
  // count from the extension word.
  uint32_t instruction;
  uint32_t next;
  std::string text;
  std::string target;
};

using Formatter = void (*)(Operands&);

// A row matches when the instruction word ANDed with mask equals value, so value may have no bit
// set outside mask, or the row could not match at all.
struct DisasmPattern {
  uint16_t value;
  uint16_t mask;
  // Room for seven characters and the NUL, as in ILLEGAL or MOVEP.W. It is read as a C string when
  // the line is built, so the NUL has to be there.
  char mnemonic[8];
  // Null for an instruction without operands; its line then ends right after the mnemonic.
  Formatter formatter;
};

// X reads the register field in bits 9 to 11 and Y the one in bits 0 to 2, both as a character '0'
// to '7' ready to append. For 0xC38A, X gives '1' and Y gives '2'.
char X(uint16_t w) { return static_cast<char>('0' + ((w >> 9) & 7)); }
char Y(uint16_t w) { return static_cast<char>('0' + (w & 7)); }
// The cast relies on DisasmSize numbering byte, word and long 0, 1 and 2 like the size field. The
// rows whose formatters call this fix the field to one of those three; the value 3 belongs to
// other instructions.
DisasmSize SizeBits(uint16_t w) { return static_cast<DisasmSize>((w >> 6) & 3); }
DisasmSize WordOrLongBit8(uint16_t w) { return (w & 0x0100) ? DISASM_LONG : DISASM_WORD; }

// Formats the operand in the low six bits, mode and register, and moves next past its extension
// words. The size matters for an immediate operand: a long one takes two extension words, a byte
// or word one takes one.
void Ea(Operands& o, DisasmSize size) { FormatEffectiveAddress(o.text, o.word & 0x3F, &o.next, size); }
void Reg(Operands& o, char kind, char n) {
  o.text += kind;
  o.text += n;
}
void Digit(Operands& o, uint32_t v) { FormatHex(o.text, v, 1); }

// A branch-style offset "*+$nnnn" and the target beside it.
void Offset(Operands& o, int32_t shown, int digits, uint32_t target) {
  // The sign is written by hand and the magnitude passed on, so -126 comes out as *-$7E. Zero
  // counts as positive: a branch to itself prints *+$00.
  o.text += shown < 0 ? "*-$" : "*+$";
  FormatHex(o.text, static_cast<uint32_t>(shown < 0 ? -shown : shown), digits);
  o.target = ";$";
  FormatHex(o.target, target, 8);
}

void FormatDataRegister(Operands& o) { Reg(o, 'D', Y(o.word)); }
void FormatAddressRegister(Operands& o) { Reg(o, 'A', Y(o.word)); }
void FormatTrapVector(Operands& o) {
  o.text += "#$";
  Digit(o, o.word & 0xF);
}
void FormatMoveUsp(Operands& o) {
  if (o.word & 8) {
    o.text += "USP,";
    Reg(o, 'A', Y(o.word));
  } else {
    Reg(o, 'A', Y(o.word));
    o.text += ",USP";
  }
}
// Bits 3 to 7 tell the three forms apart: 0x40 is two data registers, 0x48 two address registers,
// and 0x88 a data register with an address register. Thus 0xC38A gives 0x88 and prints D1,A2.
void FormatExg(Operands& o) {
  const uint16_t kind = o.word & 0xF8;
  Reg(o, kind == 0x48 ? 'A' : 'D', X(o.word));
  o.text += ',';
  Reg(o, kind == 0x40 ? 'D' : 'A', Y(o.word));
}
void QuickDigit(Operands& o) {
  // The three-bit field holds 1 to 7 directly, and 0 stands for 8: 0x5048 has a zero field and
  // prints #$8.
  const uint16_t n = (o.word >> 9) & 7;
  o.text += "#$";
  Digit(o, n ? n : 8);
}
void FormatShiftCount(Operands& o) {
  QuickDigit(o);
  o.text += ',';
  Reg(o, 'D', Y(o.word));
}
// The count register sits in bits 9 to 11 and the shifted register in bits 0 to 2, so 0xE360
// prints D1,D0.
void FormatShiftRegister(Operands& o) {
  Reg(o, 'D', X(o.word));
  o.text += ',';
  Reg(o, 'D', Y(o.word));
}
void FormatStop(Operands& o) { FormatImmediate(o.text, &o.next, DISASM_WORD); }
void FormatLink(Operands& o) {
  Reg(o, 'A', Y(o.word));
  o.text += ',';
  FormatImmediate(o.text, &o.next, DISASM_WORD);
}
void FormatDbcc(Operands& o) {
  Reg(o, 'D', Y(o.word));
  o.text += ',';
  // Kept before next moves on, because the displacement counts from the address of the extension
  // word. DBF at 0x1000 with 0xFFFE has its extension at 0x1002 and so targets 0x1000.
  const uint32_t extension = o.next;
  const int16_t displacement = static_cast<int16_t>(MemPeekWord(extension));
  o.next += 2;
  // Widening to int32_t first extends the sign; the unsigned sum then wraps to the right address
  // for a backward jump.
  Offset(o, displacement, 4, extension + static_cast<uint32_t>(static_cast<int32_t>(displacement)));
}
// Handles both branch lengths, since the low byte alone tells them apart: nonzero is the
// displacement itself, zero means a displacement word follows.
void FormatBranch(Operands& o) {
  const int8_t d8 = static_cast<int8_t>(o.word & 0xFF);
  if (d8 == 0) {
    const uint32_t extension = o.next;
    const int16_t displacement = static_cast<int16_t>(MemPeekWord(extension));
    o.next += 2;
    Offset(o, displacement, 4, extension + static_cast<uint32_t>(static_cast<int32_t>(displacement)));
  } else {
    // The processor counts from the instruction's address plus 2, but the text counts from the
    // instruction, hence the added 2. For 0x6780 at 0x1000, d8 is -128: the text is *-$7E and the
    // target 0x1002 - 128 = 0xF82.
    Offset(o, d8 + 2, 2, o.instruction + 2 + static_cast<uint32_t>(static_cast<int32_t>(d8)));
  }
}
void FormatMoveq(Operands& o) {
  o.text += "#$";
  // The byte is printed as it is stored, without extending its sign to the 32 bits the instruction
  // loads: 0x76FF shows #$FF, not a negative number.
  FormatHex(o.text, o.word & 0xFF, 2);
  o.text += ',';
  Reg(o, 'D', X(o.word));
}
void FormatImmediateToEa(Operands& o) {
  // The immediate's words come before those of the destination address, so it has to be read
  // first.
  FormatImmediate(o.text, &o.next, SizeBits(o.word));
  o.text += ',';
  const uint16_t low = o.word & 0xFF;
  // Size and address field together name the status registers: 0x3C is a byte operation on CCR,
  // 0x7C a word operation on SR. The test is made here, so 0x003C prints the same whether the
  // 0xFFC0 or the 0xFFFF row matched it.
  if (low == 0x3C) o.text += "CCR";
  else if (low == 0x7C) o.text += "SR";
  else Ea(o, DISASM_BYTE);
}
void FormatBitDynamic(Operands& o) {
  Reg(o, 'D', X(o.word));
  o.text += ',';
  Ea(o, DISASM_BYTE);
}
// The bit number takes a whole extension word although only a byte of it is shown: 0x0810 with
// 0x0007 prints #$07,(A0).
void FormatBitStatic(Operands& o) {
  FormatImmediate(o.text, &o.next, DISASM_BYTE);
  o.text += ',';
  Ea(o, DISASM_BYTE);
}
void FormatImmediateArith(Operands& o) {
  FormatImmediate(o.text, &o.next, SizeBits(o.word));
  o.text += ',';
  Ea(o, DISASM_BYTE);
}
// MOVE has its own size code in the top four bits, 1 for byte, 3 for word and 2 for long, so
// SizeBits cannot be used on it. The rows that lead here allow just these three.
DisasmSize MoveSize(uint16_t w) {
  const uint16_t bits = w & 0xF000;
  return bits == 0x1000 ? DISASM_BYTE : bits == 0x3000 ? DISASM_WORD : DISASM_LONG;
}
void FormatMove(Operands& o) {
  const DisasmSize size = MoveSize(o.word);
  // The source goes first in memory as well as in the text; formatting the destination first would
  // take the source's extension words for its own.
  Ea(o, size);
  o.text += ',';
  // The destination field stores register before mode, the reverse of the source, so the two are
  // swapped into the usual order. 0x23C8 has mode 7 and register 1 there, giving octal 71, an
  // absolute long address.
  const uint16_t destination = static_cast<uint16_t>(((o.word >> 3) & 070) | ((o.word >> 9) & 7));
  FormatEffectiveAddress(o.text, destination, &o.next, size);
}
void FormatMovea(Operands& o) {
  Ea(o, MoveSize(o.word));
  o.text += ',';
  Reg(o, 'A', X(o.word));
}
void FormatMovep(Operands& o) {
  // The word carries only an address register number. Octal 50 adds mode 5, address register with
  // displacement, which is the one mode MOVEP has.
  const uint16_t displacement = static_cast<uint16_t>(050 | (o.word & 7));
  // Bit 7 set means register to memory: 0x0189 prints D0,$0004(A1), while 0x0149 reads from memory
  // and puts D0 last.
  if (o.word & 0x80) {
    Reg(o, 'D', X(o.word));
    o.text += ',';
    FormatEffectiveAddress(o.text, displacement, &o.next, DISASM_WORD);
  } else {
    FormatEffectiveAddress(o.text, displacement, &o.next, DISASM_WORD);
    o.text += ',';
    Reg(o, 'D', X(o.word));
  }
}
// Passes the byte size for every row, the .W and .L ones included. The 68000 allows none of these
// instructions an immediate operand, the case where the size decides how many words are read.
void FormatSingleEa(Operands& o) { Ea(o, DISASM_BYTE); }
void FormatMemoryShift(Operands& o) { Ea(o, DISASM_WORD); }
void FormatMoveSr(Operands& o) {
  // Both directions share this formatter. 0x46C0 has bits 9 and 10 set and writes SR; 0x40C0 has
  // neither and reads it.
  if (o.word & 0x0600) {
    Ea(o, DISASM_WORD);
    o.text += ",SR";
  } else {
    o.text += "SR,";
    Ea(o, DISASM_WORD);
  }
}
void FormatMoveCcr(Operands& o) {
  // Bit 9 is set in 0x42C0, which reads CCR, and clear in 0x44C0, which writes it.
  if (o.word & 0x0200) {
    o.text += "CCR,";
    Ea(o, DISASM_BYTE);
  } else {
    Ea(o, DISASM_BYTE);
    o.text += ",CCR";
  }
}
// The shared shape of the instructions whose result or comparison is in the register of bits 9 to
// 11. The caller picks the size because the size field differs between them.
void EaThenRegister(Operands& o, DisasmSize size, char kind) {
  Ea(o, size);
  o.text += ',';
  Reg(o, kind, X(o.word));
}
void FormatChk(Operands& o) { EaThenRegister(o, DISASM_WORD, 'D'); }
void FormatMulDiv(Operands& o) { EaThenRegister(o, DISASM_WORD, 'D'); }
void FormatLea(Operands& o) { EaThenRegister(o, DISASM_LONG, 'A'); }
void FormatCmp(Operands& o) { EaThenRegister(o, SizeBits(o.word), 'D'); }
// CMPA, SUBA and ADDA: bit 8 gives the size.
void FormatAddressArith(Operands& o) { EaThenRegister(o, WordOrLongBit8(o.word), 'A'); }
void FormatQuick(Operands& o) {
  QuickDigit(o);
  o.text += ',';
  Ea(o, DISASM_BYTE);
}
// Bit 3 chooses between predecremented memory and data registers. The source is the low register
// field and prints first, so 0xD348 gives -(A0),-(A1).
void FormatTwoRegisterForm(Operands& o) {
  if (o.word & 8) {
    o.text += "-(A";
    o.text += Y(o.word);
    o.text += "),-(A";
    o.text += X(o.word);
    o.text += ')';
  } else {
    Reg(o, 'D', Y(o.word));
    o.text += ',';
    Reg(o, 'D', X(o.word));
  }
}
void FormatEor(Operands& o) {
  Reg(o, 'D', X(o.word));
  o.text += ',';
  Ea(o, SizeBits(o.word));
}
void FormatCmpm(Operands& o) {
  o.text += "(A";
  o.text += Y(o.word);
  o.text += ")+,(A";
  o.text += X(o.word);
  o.text += ")+";
}
// SUB, OR, AND and ADD: bit 8 set puts Dn first.
void FormatRegisterOrEa(Operands& o) {
  // Bit 8 set sends 0x9150 to D0,(A0), and bit 8 clear sends 0x9050 to (A0),D0. SUBX and ADDX also
  // have bit 8 set and fit the SUB and ADD masks, so their rows must stay ahead in the table.
  if (o.word & 0x0100) FormatEor(o);
  else FormatCmp(o);
}
void FormatMovem(Operands& o) {
  // The register mask is the first extension word, ahead of any the address needs. It is fetched
  // before the direction is looked at, even where the list prints last.
  const uint16_t mask = MemPeekWord(o.next);
  o.next += 2;
  if (o.word & 0x0400) {
    Ea(o, (o.word & 0x40) ? DISASM_LONG : DISASM_WORD);
    o.text += ',';
    FormatRegisterList(o.text, o.word, mask);
  } else {
    FormatRegisterList(o.text, o.word, mask);
    o.text += ',';
    Ea(o, (o.word & 0x40) ? DISASM_LONG : DISASM_WORD);
  }
}

// The condition field of Bcc, DBcc and Scc, in its own order. Conditions 0
// and 1 are "always" and "never", which the branches spell RA and SR.
constexpr std::string_view CONDITIONS[16] = {"T",  "F",  "HI", "LS", "CC", "CS", "NE", "EQ",
                                             "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
constexpr std::string_view BRANCH_CONDITIONS[2] = {"RA", "SR"};

// The shift and rotate kinds by their type field, in the order the table
// lists them.
struct ShiftKind {
  std::string_view name;
  uint16_t type;
};
// The position in this array is not the field value: RO is type 3 and ROX type 2, so code must use
// type and not the index.
constexpr ShiftKind SHIFTS[4] = {{"AS", 0}, {"LS", 1}, {"RO", 3}, {"ROX", 2}};
// Indexed by the size field. Its fourth value, 3, has no suffix here because it marks the memory
// shifts.
constexpr std::string_view SIZE_SUFFIXES[3] = {".B", ".W", ".L"};

template <size_t N>
using Rows = std::array<DisasmPattern, N>;

// Builds a table row at compile time with its mnemonic pasted from parts, so that "DB" and "EQ"
// with an empty suffix give DBEQ.
constexpr DisasmPattern Row(uint16_t value, uint16_t mask, std::initializer_list<std::string_view> name,
                            Formatter formatter) {
  // The empty braces zero the whole mnemonic, which leaves the terminating NUL behind a name of up
  // to seven characters.
  DisasmPattern row{value, mask, {}, formatter};
  size_t n = 0;
  for (std::string_view part : name)
    for (char c : part) row.mnemonic[n++] = c;  // a name too long stops the build here
  return row;
}

// One row per condition: value | condition << 8.
constexpr Rows<16> ConditionRows(uint16_t value, uint16_t mask, std::string_view prefix, bool branch,
                                 std::string_view suffix, Formatter formatter) {
  Rows<16> rows{};
  for (uint16_t c = 0; c < 16; ++c) {
    // Only the first two conditions are renamed, and only for branches: 0x6100 becomes BSR, while
    // 0x51C8 stays DBF and 0x51C0 stays SF.
    const std::string_view condition = branch && c < 2 ? BRANCH_CONDITIONS[c] : CONDITIONS[c];
    rows[c] = Row(static_cast<uint16_t>(value | c << 8), mask, {prefix, condition, suffix}, formatter);
  }
  return rows;
}

// Shifts of a data register: each kind, each size, right (bit 8 clear) then
// left. bits is 0x00 for an immediate count and 0x20 for a register count.
constexpr Rows<24> RegisterShiftRows(uint16_t bits, Formatter formatter) {
  // Four kinds, three sizes and two directions fill the 24 rows exactly. For LS, long and left
  // with an immediate count the value is 0xE000 + 0x100 + 0x80 + 0x08 = 0xE188, named LSL.L; the
  // mask leaves both register fields open.
  Rows<24> rows{};
  size_t n = 0;
  for (const ShiftKind& kind : SHIFTS)
    for (uint16_t size = 0; size < 3; ++size)
      for (uint16_t left = 0; left < 2; ++left)
        rows[n++] = Row(static_cast<uint16_t>(0xE000 | left << 8 | size << 6 | bits | kind.type << 3), 0xF1F8,
                        {kind.name, left ? "L" : "R", SIZE_SUFFIXES[size]}, formatter);
  return rows;
}

// Shifts of a memory word by one: the type sits in bits 9 and 10.
constexpr Rows<8> MemoryShiftRows() {
  // Four kinds in two directions make eight rows. Bits 6 and 7 are both set in 0xE0C0, the size
  // value the register shifts leave free, so the two families cannot match the same word. ROX to
  // the right gives 0xE4C0.
  Rows<8> rows{};
  size_t n = 0;
  for (const ShiftKind& kind : SHIFTS)
    for (uint16_t left = 0; left < 2; ++left)
      rows[n++] = Row(static_cast<uint16_t>(0xE0C0 | kind.type << 9 | left << 8), 0xFFC0,
                      {kind.name, left ? "L" : "R", ".W"}, FormatMemoryShift);
  return rows;
}

// Copies the parts one behind the other into a single array whose size is the sum of theirs. The
// fold over the comma runs left to right, so the order of the arguments is the order of the
// search.
template <size_t... N>
constexpr Rows<(N + ...)> Join(const Rows<N>&... parts) {
  Rows<(N + ...)> all{};
  size_t n = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(n)), n += N), ...);
  return all;
}

// Written out: the rows before the condition families.
constexpr DisasmPattern LEADING_ROWS[] = {
    {0x0000, 0xFFC0, "ORI.B", FormatImmediateToEa},
    {0x0040, 0xFFC0, "ORI.W", FormatImmediateToEa},
    {0x0080, 0xFFC0, "ORI.L", FormatImmediateToEa},
    {0x003C, 0xFFFF, "ORI.B", FormatImmediateToEa},
    {0x007C, 0xFFFF, "ORI.W", FormatImmediateToEa},
    {0x0200, 0xFFC0, "ANDI.B", FormatImmediateToEa},
    {0x0240, 0xFFC0, "ANDI.W", FormatImmediateToEa},
    {0x0280, 0xFFC0, "ANDI.L", FormatImmediateToEa},
    {0x023C, 0xFFFF, "ANDI.B", FormatImmediateToEa},
    {0x027C, 0xFFFF, "ANDI.W", FormatImmediateToEa},
    {0x0A00, 0xFFC0, "EORI.B", FormatImmediateToEa},
    {0x0A40, 0xFFC0, "EORI.W", FormatImmediateToEa},
    {0x0A80, 0xFFC0, "EORI.L", FormatImmediateToEa},
    {0x0A3C, 0xFFFF, "EORI.B", FormatImmediateToEa},
    {0x0A7C, 0xFFFF, "EORI.W", FormatImmediateToEa},
    {0x0108, 0xF1F8, "MOVEP.W", FormatMovep},
    {0x0148, 0xF1F8, "MOVEP.L", FormatMovep},
    {0x0188, 0xF1F8, "MOVEP.W", FormatMovep},
    {0x01C8, 0xF1F8, "MOVEP.L", FormatMovep},
    {0x0100, 0xF1C0, "BTST", FormatBitDynamic},
    {0x0180, 0xF1C0, "BCLR", FormatBitDynamic},
    {0x0140, 0xF1C0, "BCHG", FormatBitDynamic},
    {0x01C0, 0xF1C0, "BSET", FormatBitDynamic},
    {0x0800, 0xFFC0, "BTST", FormatBitStatic},
    {0x0880, 0xFFC0, "BCLR", FormatBitStatic},
    {0x0840, 0xFFC0, "BCHG", FormatBitStatic},
    {0x08C0, 0xFFC0, "BSET", FormatBitStatic},
    {0x4AFC, 0xFFFF, "ILLEGAL", nullptr},
    {0x4E70, 0xFFFF, "RESET", nullptr},
    {0x4E71, 0xFFFF, "NOP", nullptr},
    {0x4E72, 0xFFFF, "STOP", FormatStop},
    {0x4E73, 0xFFFF, "RTE", nullptr},
    {0x4E75, 0xFFFF, "RTS", nullptr},
    {0x4E76, 0xFFFF, "TRAPV", nullptr},
    {0x4E77, 0xFFFF, "RTR", nullptr},
    {0x3040, 0xF1C0, "MOVEA.W", FormatMovea},
    {0x2040, 0xF1C0, "MOVEA.L", FormatMovea},
    {0x1000, 0xF000, "MOVE.B", FormatMove},
    {0x2000, 0xF000, "MOVE.L", FormatMove},
    {0x3000, 0xF000, "MOVE.W", FormatMove},
    {0x0600, 0xFFC0, "ADDI.B", FormatImmediateArith},
    {0x0640, 0xFFC0, "ADDI.W", FormatImmediateArith},
    {0x0680, 0xFFC0, "ADDI.L", FormatImmediateArith},
    {0x0400, 0xFFC0, "SUBI.B", FormatImmediateArith},
    {0x0440, 0xFFC0, "SUBI.W", FormatImmediateArith},
    {0x0480, 0xFFC0, "SUBI.L", FormatImmediateArith},
    {0x0C00, 0xFFC0, "CMPI.B", FormatImmediateArith},
    {0x0C40, 0xFFC0, "CMPI.W", FormatImmediateArith},
    {0x0C80, 0xFFC0, "CMPI.L", FormatImmediateArith},
    {0x4000, 0xFFC0, "NEGX.B", FormatSingleEa},
    {0x4040, 0xFFC0, "NEGX.W", FormatSingleEa},
    {0x4080, 0xFFC0, "NEGX.L", FormatSingleEa},
    {0x4200, 0xFFC0, "CLR.B", FormatSingleEa},
    {0x4240, 0xFFC0, "CLR.W", FormatSingleEa},
    {0x4280, 0xFFC0, "CLR.L", FormatSingleEa},
    {0x4400, 0xFFC0, "NEG.B", FormatSingleEa},
    {0x4440, 0xFFC0, "NEG.W", FormatSingleEa},
    {0x4480, 0xFFC0, "NEG.L", FormatSingleEa},
    {0x4600, 0xFFC0, "NOT.B", FormatSingleEa},
    {0x4640, 0xFFC0, "NOT.W", FormatSingleEa},
    {0x4680, 0xFFC0, "NOT.L", FormatSingleEa},
    {0x4800, 0xFFC0, "NBCD", FormatSingleEa},
    {0x4840, 0xFFF8, "SWAP", FormatDataRegister},
    {0x4840, 0xFFC0, "PEA", FormatSingleEa},
    {0x4880, 0xFFF8, "EXT.W", FormatDataRegister},
    {0x48C0, 0xFFF8, "EXT.L", FormatDataRegister},
    {0x4A00, 0xFFC0, "TST.B", FormatSingleEa},
    {0x4A40, 0xFFC0, "TST.W", FormatSingleEa},
    {0x4A80, 0xFFC0, "TST.L", FormatSingleEa},
    {0x4AC0, 0xFFC0, "TAS", FormatSingleEa},
    {0x4E40, 0xFFF0, "TRAP", FormatTrapVector},
    {0x4E50, 0xFFF8, "LINK", FormatLink},
    {0x4E58, 0xFFF8, "UNLK", FormatAddressRegister},
    {0x4E80, 0xFFC0, "JSR", FormatSingleEa},
    {0x4EC0, 0xFFC0, "JMP", FormatSingleEa},
    {0x40C0, 0xFFC0, "MOVE", FormatMoveSr},
    {0x46C0, 0xFFC0, "MOVE", FormatMoveSr},
    {0x42C0, 0xFFC0, "MOVE", FormatMoveCcr},
    {0x44C0, 0xFFC0, "MOVE", FormatMoveCcr},
    {0x4E60, 0xFFF8, "MOVE", FormatMoveUsp},
    {0x4E68, 0xFFF8, "MOVE", FormatMoveUsp},
    {0x4180, 0xF1C0, "CHK.W", FormatChk},
    {0x41C0, 0xF1C0, "LEA", FormatLea},
    {0x5000, 0xF1C0, "ADDQ.B", FormatQuick},
    {0x5040, 0xF1C0, "ADDQ.W", FormatQuick},
    {0x5080, 0xF1C0, "ADDQ.L", FormatQuick},
    {0x5100, 0xF1C0, "SUBQ.B", FormatQuick},
    {0x5140, 0xF1C0, "SUBQ.W", FormatQuick},
    {0x5180, 0xF1C0, "SUBQ.L", FormatQuick},
};

// Written out: the rows between the branches and the shifts.
constexpr DisasmPattern MIDDLE_ROWS[] = {
    {0x7000, 0xF100, "MOVEQ", FormatMoveq},
    {0x8108, 0xF1F8, "SBCD", FormatTwoRegisterForm},
    {0x8100, 0xF1F8, "SBCD", FormatTwoRegisterForm},
    {0xC108, 0xF1F8, "ABCD", FormatTwoRegisterForm},
    {0xC100, 0xF1F8, "ABCD", FormatTwoRegisterForm},
    {0x8000, 0xF0C0, "OR.B", FormatRegisterOrEa},
    {0x8040, 0xF0C0, "OR.W", FormatRegisterOrEa},
    {0x8080, 0xF0C0, "OR.L", FormatRegisterOrEa},
    {0xC140, 0xF1F8, "EXG", FormatExg},
    {0xC148, 0xF1F8, "EXG", FormatExg},
    {0xC188, 0xF1F8, "EXG", FormatExg},
    {0xC000, 0xF0C0, "AND.B", FormatRegisterOrEa},
    {0xC040, 0xF0C0, "AND.W", FormatRegisterOrEa},
    {0xC080, 0xF0C0, "AND.L", FormatRegisterOrEa},
    {0xB108, 0xF1F8, "CMPM.B", FormatCmpm},
    {0xB148, 0xF1F8, "CMPM.W", FormatCmpm},
    {0xB188, 0xF1F8, "CMPM.L", FormatCmpm},
    {0xB100, 0xF1C0, "EOR.B", FormatEor},
    {0xB140, 0xF1C0, "EOR.W", FormatEor},
    {0xB180, 0xF1C0, "EOR.L", FormatEor},
    {0xB000, 0xF0C0, "CMP.B", FormatCmp},
    {0xB040, 0xF0C0, "CMP.W", FormatCmp},
    {0xB080, 0xF0C0, "CMP.L", FormatCmp},
    {0xB0C0, 0xF1C0, "CMPA.W", FormatAddressArith},
    {0xB1C0, 0xF1C0, "CMPA.L", FormatAddressArith},
    {0x80C0, 0xF1C0, "DIVU.W", FormatMulDiv},
    {0x81C0, 0xF1C0, "DIVS.W", FormatMulDiv},
    {0xC0C0, 0xF1C0, "MULU.W", FormatMulDiv},
    {0xC1C0, 0xF1C0, "MULS.W", FormatMulDiv},
    {0x9108, 0xF1F8, "SUBX.B", FormatTwoRegisterForm},
    {0x9148, 0xF1F8, "SUBX.W", FormatTwoRegisterForm},
    {0x9188, 0xF1F8, "SUBX.L", FormatTwoRegisterForm},
    {0x9100, 0xF1F8, "SUBX.B", FormatTwoRegisterForm},
    {0x9140, 0xF1F8, "SUBX.W", FormatTwoRegisterForm},
    {0x9180, 0xF1F8, "SUBX.L", FormatTwoRegisterForm},
    {0xD108, 0xF1F8, "ADDX.B", FormatTwoRegisterForm},
    {0xD148, 0xF1F8, "ADDX.W", FormatTwoRegisterForm},
    {0xD188, 0xF1F8, "ADDX.L", FormatTwoRegisterForm},
    {0xD100, 0xF1F8, "ADDX.B", FormatTwoRegisterForm},
    {0xD140, 0xF1F8, "ADDX.W", FormatTwoRegisterForm},
    {0xD180, 0xF1F8, "ADDX.L", FormatTwoRegisterForm},
    {0x9000, 0xF0C0, "SUB.B", FormatRegisterOrEa},
    {0x9040, 0xF0C0, "SUB.W", FormatRegisterOrEa},
    {0x9080, 0xF0C0, "SUB.L", FormatRegisterOrEa},
    {0x90C0, 0xF1C0, "SUBA.W", FormatAddressArith},
    {0x91C0, 0xF1C0, "SUBA.L", FormatAddressArith},
    {0xD000, 0xF0C0, "ADD.B", FormatRegisterOrEa},
    {0xD040, 0xF0C0, "ADD.W", FormatRegisterOrEa},
    {0xD080, 0xF0C0, "ADD.L", FormatRegisterOrEa},
    {0xD0C0, 0xF1C0, "ADDA.W", FormatAddressArith},
    {0xD1C0, 0xF1C0, "ADDA.L", FormatAddressArith},
    {0x4880, 0xFBC0, "MOVEM.W", FormatMovem},
    {0x48C0, 0xFBC0, "MOVEM.L", FormatMovem},
};

// Scanned in order; the first match wins, so the narrower entries stand
// before the wider ones that would also match them (the branches with a word
// displacement before their short forms, for one).
constexpr auto DisasmPatternTable =
    Join(std::to_array(LEADING_ROWS), ConditionRows(0x50C8, 0xFFF8, "DB", false, "", FormatDbcc),
         ConditionRows(0x50C0, 0xFFC0, "S", false, "", FormatSingleEa),
         ConditionRows(0x6000, 0xFFFF, "B", true, "", FormatBranch),
         ConditionRows(0x6000, 0xFF00, "B", true, ".S", FormatBranch), std::to_array(MIDDLE_ROWS),
         RegisterShiftRows(0x00, FormatShiftCount), RegisterShiftRows(0x20, FormatShiftRegister), MemoryShiftRows());
// The generated families give 4 x 16 + 2 x 24 + 8 = 120 rows and the two written lists 142. Adding
// or removing a row means changing this number too.
static_assert(DisasmPatternTable.size() == 262);

// Returns the first row that fits, or null for a word that is no known instruction. The pointer
// leads into the static table and stays valid.
const DisasmPattern* FindPattern(uint16_t word) {
  for (const DisasmPattern& p : DisasmPatternTable)
    if ((word & p.mask) == p.value) return &p;
  return nullptr;
}

// Pads with blanks up to the column and then appends. Text that already reaches the column is not
// cut, so a long operand pushes the target to the right with no gap. An empty part still pads.
void Place(std::string& text, size_t column, const std::string& part) {
  if (text.size() < column) text.resize(column, ' ');
  text += part;
}

}  // namespace

// Decoding does not depend on the buffer: with a null line, a null length or a length of 0 nothing
// is written, yet the address of the next instruction is still returned.
uint32_t DisassembleInstruction(uint32_t address, char* line, uint32_t* length) {
  const uint16_t word = MemPeekWord(address);
  std::string text;
  FormatHex(text, address, 8);
  text += ':';

  // next starts just behind the first word, which is already the right result for an instruction
  // without extension words and for a DC.W line.
  Operands o{word, address, address + 2, {}, {}};
  if (const DisasmPattern* p = FindPattern(word)) {
    Place(text, DISASM_MNEMONIC_COLUMN, p->mnemonic);
    if (p->formatter) {
      // Must run before the text is placed and before next is returned, as it fills in both.
      p->formatter(o);
      Place(text, DISASM_OPERAND_COLUMN, o.text);
      if (!o.target.empty()) Place(text, DISASM_TARGET_COLUMN, o.target);
    }
  } else {
    // A word with no row is shown as data and counts for two bytes, so a caller stepping through
    // memory always moves on.
    Place(text, DISASM_MNEMONIC_COLUMN, "DC.W");
    std::string data = "$";
    FormatHex(data, word, 4);
    Place(text, DISASM_OPERAND_COLUMN, data);
  }

  // The caller's size bounds every write, the terminator included.
  if (line && length && *length > 0) {
    const size_t size = *length;
    // Blanks the whole buffer first, so that everything behind the terminator is blank and not
    // left over from an earlier line.
    std::memset(line, ' ', size);
    // One character is kept back for the NUL: a size of 20 shows at most 19 characters, and a size
    // of 1 gives an empty string.
    const size_t shown = std::min(text.size(), size - 1);
    std::memcpy(line, text.data(), shown);
    line[shown] = '\0';
    *length = static_cast<uint32_t>(shown);
  }
  return o.next;
}

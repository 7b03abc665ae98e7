/*
 * Turns the operand fields of an instruction into assembler text, appended to the caller's string.
 * Extension words are read from simulated memory through the MemPeek functions at *address, which
 * moves past each one. A caller must therefore format operands in the order their extension words
 * lie in memory.
 */
#include "simulator/tools/disasm/disasm_operands.h"

#include <cstdlib>

#include "simulator/core/debug_access.h"

namespace {

uint16_t NextWord(uint32_t* address) {
  const uint16_t w = MemPeekWord(*address);
  *address += 2;
  return w;
}

// Writes a sign and magnitude, so -4 with four digits becomes "-$0004". The callers pass widened
// 8- or 16-bit values, for which abs cannot overflow.
void FormatSigned(std::string& out, int32_t value, int digits) {
  if (value < 0) out += '-';
  out += '$';
  FormatHex(out, static_cast<uint32_t>(std::abs(value)), digits);
}

// "$d8(base,Xn.s)" from a brief extension word.
void FormatIndexed(std::string& out, const char* base, uint16_t ext) {
  // Example: 0x98F8 with base "A0" gives "-$08(A0,A1.L)". The low byte F8 is -8, bit 15 selects A,
  // bits 12 to 14 hold 1 and bit 11 means long.
  FormatSigned(out, static_cast<int8_t>(ext & 0xFF), 2);
  out += '(';
  out += base;
  out += ',';
  out += (ext & 0x8000) ? 'A' : 'D';
  out += static_cast<char>('0' + ((ext >> 12) & 7));
  out += (ext & 0x0800) ? ".L)" : ".W)";
}

}  // namespace

// Writes exactly the given number of digits, with leading zeros, and drops higher ones: 0x1234
// with two digits gives "34".
void FormatHex(std::string& out, uint32_t value, int digits) {
  static const char HEX[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) out += HEX[(value >> (4 * i)) & 0xF];
}

void FormatImmediate(std::string& out, uint32_t* address, DisasmSize size) {
  out += "#$";
  if (size == DISASM_BYTE) {
    // A byte immediate sits in the low half of a full extension word, hence the read at +1 and the
    // advance by 2.
    FormatHex(out, MemPeekByte(*address + 1), 2);
    *address += 2;
  } else if (size == DISASM_WORD) {
    FormatHex(out, NextWord(address), 4);
  } else {
    FormatHex(out, MemPeekLong(*address), 8);
    *address += 4;
  }
}

void FormatEffectiveAddress(std::string& out, uint16_t eaField, uint32_t* address, DisasmSize size) {
  const int reg = eaField & 7;
  const char r = static_cast<char>('0' + reg);
  switch ((eaField >> 3) & 7) {
    case 0:
      out += 'D';
      out += r;
      return;
    case 1:
      out += 'A';
      out += r;
      return;
    case 2:
      out += "(A";
      out += r;
      out += ')';
      return;
    case 3:
      out += "(A";
      out += r;
      out += ")+";
      return;
    case 4:
      out += "-(A";
      out += r;
      out += ')';
      return;
    case 5:
      FormatSigned(out, static_cast<int16_t>(NextWord(address)), 4);
      out += "(A";
      out += r;
      out += ')';
      return;
    case 6: {
      const char base[] = {'A', r, '\0'};
      FormatIndexed(out, base, NextWord(address));
      return;
    }
  }
  // Modes 0 to 6 have all returned, so this is mode 7, where the register field selects the form.
  switch (reg) {
    case 0:
      out += '$';
      FormatHex(out, NextWord(address), 4);
      return;
    case 1:
      out += '$';
      FormatHex(out, MemPeekLong(*address), 8);
      *address += 4;
      return;
    case 2:
      // Shown as the offset from the instruction word, which is the extension
      // word's address minus 2.
      FormatSigned(out, static_cast<int16_t>(static_cast<uint16_t>(NextWord(address) + 2)), 4);
      out += "(PC)";
      return;
    case 3: FormatIndexed(out, "PC", NextWord(address)); return;
    case 4: FormatImmediate(out, address, size); return;
    // Register fields 5 to 7 add no text and leave *address where it is.
    default: return;
  }
}

void FormatRegisterList(std::string& out, uint16_t word, uint16_t mask) {
  const bool predecrement = ((word >> 3) & 7) == 4;
  // Maps n, 0 to 7 for D and 8 to 15 for A, to its mask bit. With predecrement the order is
  // reversed, so 0x8000 means D0 there and A7 otherwise.
  auto has = [&](int n) { return ((predecrement ? mask >> (15 - n) : mask >> n) & 1) != 0; };
  const size_t start = out.size();
  // D and A registers are scanned apart, so no range crosses from D7 to A0: 0x03C0 in normal order
  // gives "D6-D7/A0-A1".
  for (int kind = 0; kind < 2; ++kind) {
    for (int n = 0; n < 8;) {
      if (!has(8 * kind + n)) {
        ++n;
        continue;
      }
      int last = n;
      while (last + 1 < 8 && has(8 * kind + last + 1)) ++last;
      // Measured from start because out may already hold text; the first item of this list gets no
      // slash.
      if (out.size() > start) out += '/';
      out += kind ? 'A' : 'D';
      out += static_cast<char>('0' + n);
      if (last != n) {
        out += '-';
        out += kind ? 'A' : 'D';
        out += static_cast<char>('0' + last);
      }
      n = last + 1;
    }
  }
}

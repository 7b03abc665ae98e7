/*
 * Carries out the assembler's directives: setting the location, defining symbols, and emitting or
 * reserving data. The handlers share one signature, report problems through the line's code, and
 * work on AsmRun, whose location carries the address from line to line. They run in both passes,
 * so whatever moves the location must come out the same each time; that is why origins and block
 * counts must be known when met, while data values may refer forward.
 */
#include "simulator/tools/asm/asm_directives.h"

#include "simulator/tools/asm/asm_expr.h"
#include "simulator/tools/asm/asm_operand.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

namespace {

// Only reports the suffix; the directive still goes on to do its work.
void NoSizeAllowed(AsmSize size, uint32_t* code) {
  if (size != ASM_SIZE_NONE) OfferCode(code, ASM_INVALID_SIZE);
}

// The unit of DC, DCB and DS: no suffix and ".S" (with 513) are words.
int DataUnit(AsmSize size, uint32_t* code) {
  if (size == ASM_SIZE_S) OfferCode(code, ASM_INVALID_SIZE);
  if (size == ASM_SIZE_B) return 1;
  if (size == ASM_SIZE_L) return 4;
  return 2;
}

// Aligns before defining the label, so the label names the data and not the padding: at $1001 a
// DC.W label becomes $1002. Longs also align to 2, not 4. Callers do this before reading operands,
// so the label is defined even if they are bad.
void AlignAndLabel(int unit, const char* label, uint32_t* code) {
  if (unit > 1 && (AsmRun.location & 1)) MoveLocation(AsmRun.location + 1);
  if (label != nullptr) DefineSymbol(label, static_cast<int32_t>(AsmRun.location), AsmRun.pass2, code);
}

// Always returns false, so a caller can report and fail in one statement.
bool Syntax(uint32_t* code) {
  OfferCode(code, ASM_INVALID_SYNTAX);
  return false;
}

// An expression that must be known, free of codes from 768 up and followed by
// white space or the end: the operand of ORG, EQU and SET.
bool KnownOperand(const char* operands, int32_t* value, uint32_t* code) {
  if (*operands == '\0') return Syntax(code);
  bool known = false;
  // Kept apart from the line's code so that an earlier complaint, such as a bad size, does not
  // reject a good value.
  uint32_t own = 0;
  const char* p = EvaluateExpression(operands, value, &known, &own);
  OfferCode(code, own);
  if (p == nullptr) return false;
  if (!known) {
    OfferCode(code, ASM_FORWARD_REFERENCE);
    return false;
  }
  // Lower codes are passed on, but the value is still used.
  if (own >= 768) return false;
  if (!IsEnd(*p)) return Syntax(code);
  return true;
}

// The count of DCB or DS: known, followed by the rest of the line.
bool BlockCount(const char* operands, const char** after, int32_t* count, uint32_t* code) {
  bool known = false;
  *after = EvaluateExpression(operands, count, &known, code);
  // Tests the line's whole code, not just what this expression added.
  if (*after == nullptr || *code > 1024) return false;
  if (!known) {
    OfferCode(code, ASM_FORWARD_REFERENCE);
    return false;
  }
  return true;
}

// A block must end within the address space, and one that is written must
// fit in what the run may still emit; an empty one moves nothing.
bool BlockLength(int32_t count, int unit, bool written, uint64_t* length, uint32_t* code) {
  // Computed in 64 bits, since 2147483647 longs come to 8589934588 bytes, which would wrap in 32.
  // A negative count is taken as 0 here and refused below.
  const uint64_t bytes = static_cast<uint64_t>(count < 0 ? 0 : count) * static_cast<uint64_t>(unit);
  const bool fits = AsmRun.location + bytes <= ASM_ADDRESS_SPACE_SIZE && (!written || EmitFits(bytes));
  // The same code reports a negative count and a block that does not fit.
  if (count < 0 || (bytes > 0 && !fits)) {
    OfferCode(code, ASM_NEGATIVE_BLOCK_LENGTH);
    return false;
  }
  *length = bytes;
  return true;
}

void DefineSetSymbol(const char* label, int32_t value, uint32_t* code) {
  SymbolNode* node = SymbolFind(label);
  // A symbol made by SET may be given a new value any number of times. The table survives between
  // the passes, so pass 2 starts with the last value from pass 1 and each SET line assigns its own
  // again.
  if (node != nullptr && (node->flags & SYMBOL_SET)) {
    node->value = value;
    if (AsmRun.pass2) node->flags |= SYMBOL_DEFINED_PASS2;
    return;
  }
  uint32_t own = 0;
  node = DefineSymbol(label, value, AsmRun.pass2, &own);
  OfferCode(code, own);
  // Marked in pass 1 only, and only after a definition without any code, so a name already taken
  // by a label or EQU is not turned into a SET symbol by a failed attempt.
  if (!AsmRun.pass2 && own == 0) node->flags |= SYMBOL_SET;
}

}  // namespace

const char* CopyQuotedString(const char* p, char* buffer, int capacity, int* length) {
  int n = 0;
  while (*p != '\0' && *p != '\n') {
    if (*p == '\'') {
      // A lone quote closes the string; of a pair, the first is skipped and the second copied, so
      // it''s' yields it's.
      if (p[1] != '\'') {
        ++p;
        break;
      }
      ++p;
    }
    // Characters beyond the limit are dropped but still scanned, so the returned position is right
    // even then. The limit leaves room for the four zeros.
    if (n < capacity - 4) buffer[n++] = *p;
    ++p;
  }
  *length = n;
  for (int i = 0; i < 4; ++i) buffer[n + i] = '\0';
  return p;
}

void DirectiveOrg(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  NoSizeAllowed(size, code);
  int32_t value = 0;
  if (!KnownOperand(operands, &value, code)) return;
  auto location = static_cast<uint32_t>(value);
  // An odd origin is reported and raised to the next even address, $1001 to $1002, and the label
  // gets the raised one.
  if (location & 1) {
    OfferCode(code, ASM_ODD_ORIGIN);
    ++location;
  }
  MoveLocation(location);
  if (label != nullptr) DefineSymbol(label, static_cast<int32_t>(location), AsmRun.pass2, code);
}

void DirectiveEnd(AsmSize size, const char*, const char*, uint32_t* code) {
  NoSizeAllowed(size, code);
  // RunPass stops after this line. It resets AsmRun at the start of each pass, so pass 2 is not
  // cut short by pass 1's END.
  AsmRun.ended = true;
}

namespace {

// The common part of EQU and SET: the value, and a label to give it to.
bool EquateOperand(AsmSize size, const char* label, const char* operands, int32_t* value, uint32_t* code) {
  NoSizeAllowed(size, code);
  if (!KnownOperand(operands, value, code)) return false;
  if (label == nullptr) {
    OfferCode(code, ASM_LABEL_REQUIRED);
    return false;
  }
  return true;
}

}  // namespace

void DirectiveEqu(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  int32_t value = 0;
  if (!EquateOperand(size, label, operands, &value, code)) return;
  DefineSymbol(label, value, AsmRun.pass2, code);
  // Unlike SET, EQU shows no value once the line's code reaches 512.
  if (*code < 512) EmitEquate(static_cast<uint32_t>(value));
}

void DirectiveSet(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  int32_t value = 0;
  if (!EquateOperand(size, label, operands, &value, code)) return;
  DefineSetSymbol(label, value, code);
  EmitEquate(static_cast<uint32_t>(value));
}

void DirectiveDc(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  const int unit = DataUnit(size, code);
  AlignAndLabel(unit, label, code);
  if (*operands == '\0') {
    Syntax(code);
    return;
  }
  const char* p = operands;
  // Items are emitted as they are parsed, so those before a bad one have already been output and
  // have moved the location.
  for (;;) {
    if (*p == '\'') {
      char text[ASM_LINE_MAX + 8];
      int length = 0;
      p = CopyQuotedString(p + 1, text, static_cast<int>(sizeof text), &length);
      // Each string is padded with zeros to a whole unit, taken from the four that
      // CopyQuotedString appends: DC.L 'ABCDE' gives $41424344 and $45000000.
      for (int i = 0; i < length; i += unit) {
        uint32_t value = 0;
        // The first character ends up in the highest byte. The unsigned cast keeps characters from
        // $80 up from setting the bits above them.
        for (int b = 0; b < unit; ++b) value = value << 8 | static_cast<unsigned char>(text[i + b]);
        EmitAndAdvance(value, unit);
      }
    } else {
      int32_t value = 0;
      bool known = false;
      p = EvaluateExpression(p, &value, &known, code);
      if (p == nullptr || *code > 1024) return;
      // Signed and unsigned readings are both accepted, so -1 and 255 each give $FF. A value out
      // of range is reported but still emitted, which keeps later addresses in place.
      if (unit == 1 && (value < -128 || value > 255)) OfferCode(code, ASM_IMMEDIATE_BYTE_RANGE);
      if (unit == 2 && (value < -32768 || value > 65535)) OfferCode(code, ASM_IMMEDIATE_WORD_RANGE);
      EmitAndAdvance(static_cast<uint32_t>(value), unit);
    }
    if (*p == ',') {
      ++p;
    } else if (IsEnd(*p)) {
      return;
    } else {
      Syntax(code);
      return;
    }
  }
}

void DirectiveDcb(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  const int unit = DataUnit(size, code);
  AlignAndLabel(unit, label, code);
  const char* p = nullptr;
  int32_t count = 0;
  if (!BlockCount(operands, &p, &count, code)) return;
  if (*p != ',') {
    Syntax(code);
    return;
  }
  uint64_t length = 0;
  // Checked before the fill value is read, so an oversized block is refused whatever its value.
  if (!BlockLength(count, unit, true, &length, code)) return;
  int32_t value = 0;
  bool known = false;
  p = EvaluateExpression(p + 1, &value, &known, code);
  if (p == nullptr || *code >= 1024) return;
  if (!IsEnd(*p)) {
    Syntax(code);
    return;
  }
  // Dividing by the unit gives back the checked count: DCB.W 3,0 has length 6 and emits 3 words.
  EmitBlock(static_cast<uint32_t>(value), unit, static_cast<uint32_t>(length / static_cast<uint64_t>(unit)));
}

void DirectiveDs(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  const int unit = DataUnit(size, code);
  AlignAndLabel(unit, label, code);
  const char* p = nullptr;
  int32_t count = 0;
  if (!BlockCount(operands, &p, &count, code)) return;
  if (!IsEnd(*p)) {
    Syntax(code);
    return;
  }
  uint64_t length = 0;
  if (!BlockLength(count, unit, false, &length, code)) return;
  // Reserves space without emitting bytes. DS.W 0 adds nothing here, yet AlignAndLabel has already
  // made the location even.
  AsmRun.location += static_cast<uint32_t>(length);
}

void DirectiveReg(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  NoSizeAllowed(size, code);
  if (*operands == '\0') {
    Syntax(code);
    return;
  }
  uint16_t mask = 0;
  if (ParseRegisterList(operands, &mask, code) == nullptr || *code >= 1024) return;
  if (label == nullptr) {
    OfferCode(code, ASM_LABEL_REQUIRED);
    return;
  }
  uint32_t own = 0;
  // The 16-bit register mask is stored as the symbol's value; the flag set below is what tells it
  // from an ordinary number.
  SymbolNode* node = DefineSymbol(label, mask, AsmRun.pass2, &own);
  OfferCode(code, own);
  if (node != nullptr && own < 768) node->flags |= SYMBOL_REGISTER_LIST;
}

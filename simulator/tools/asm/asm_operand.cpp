/*
 * Reads operand text into an addressing mode with its registers and value, or into a register
 * mask. ParseEffectiveAddress tries the fixed spellings first and takes what is left as an
 * expression, which is either an absolute address or the displacement before a parenthesis.
 * ParseRegisterList takes a literal list or a symbol that names one. The parsers return the text
 * after what they read, or null once a code has been offered, so callers can chain them.
 */
#include "simulator/tools/asm/asm_operand.h"

#include <cstring>

#include "simulator/tools/asm/asm_expr.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

namespace {

bool IsRegisterDigit(char c) { return c >= '0' && c <= '7'; }

// "An" or "SP": the text after it, or none.
const char* AddressRegister(const char* p, uint8_t* reg) {
  if (p[0] == 'A' && IsRegisterDigit(p[1])) {
    *reg = static_cast<uint8_t>(p[1] - '0');
    return p + 2;
  }
  if (p[0] == 'S' && p[1] == 'P') {
    *reg = 7;
    return p + 2;
  }
  return nullptr;
}

// "Dn" or "An" numbered 0-15.
const char* AnyRegister(const char* p, uint8_t* reg) {
  // SP is not accepted here, so an index or a list must name it as A7.
  if ((p[0] == 'D' || p[0] == 'A') && IsRegisterDigit(p[1])) {
    *reg = static_cast<uint8_t>(p[1] - '0' + (p[0] == 'A' ? 8 : 0));
    return p + 2;
  }
  return nullptr;
}

// Gives the null result itself, so that a parser can report and fail in one return.
const char* Syntax(uint32_t* code) {
  OfferCode(code, ASM_INVALID_SYNTAX);
  return nullptr;
}

// The index part after "(An," or "(PC,".
const char* IndexPart(const char* p, ParsedOperand* op, uint32_t* code) {
  p = AnyRegister(p, &op->indexReg);
  if (p == nullptr) return Syntax(code);
  if (*p == '.' && (p[1] == 'W' || p[1] == 'L')) {
    op->indexSize = p[1] == 'L' ? 4 : 2;
    // The closing parenthesis is taken as read.
    return p[2] == '\0' ? p + 2 : p + 3;
  }
  // An index without a suffix is used as a word.
  if (*p == ')') {
    op->indexSize = 2;
    return p + 1;
  }
  return Syntax(code);
}

// "(An)", "(An,Xn)", "(PC)" or "(PC,Xn)" after a displacement expression.
const char* DisplacementBase(const char* p, ParsedOperand* op, uint32_t* code) {
  // The opening parenthesis is already consumed, and op->value may hold the displacement read
  // before it; only the mode and registers are filled in here.
  const char* q = AddressRegister(p, &op->reg);
  if (q != nullptr) {
    if (*q == ')') {
      op->mode = AM_DISP;
      return q + 1;
    }
    if (*q == ',') {
      op->mode = AM_INDEX;
      return IndexPart(q + 1, op, code);
    }
    return Syntax(code);
  }
  if (p[0] == 'P' && p[1] == 'C') {
    if (p[2] == ')') {
      op->mode = AM_PC_DISP;
      return p + 3;
    }
    if (p[2] == ',') {
      op->mode = AM_PC_INDEX;
      return IndexPart(p + 3, op, code);
    }
  }
  return Syntax(code);
}

struct SpecialRegister {
  const char* name;
  uint32_t mode;
};

constexpr SpecialRegister SPECIAL_REGISTERS[] = {
    {"SR", AM_SR}, {"CCR", AM_CCR}, {"USP", AM_USP}, {"SFC", AM_SFC}, {"DFC", AM_DFC}, {"VBR", AM_VBR},
};

}  // namespace

const char* ParseEffectiveAddress(const char* p, ParsedOperand* op, uint32_t* code) {
  *op = ParsedOperand{};
  // Operands without an expression count as known; EvaluateExpression may change this for the
  // others.
  op->known = true;
  op->indexSize = 2;

  if (*p == '#') {
    const char* q = EvaluateExpression(p + 1, &op->value, &op->known, code);
    if (q == nullptr) return nullptr;
    if (!IsOperandEnd(*q)) return Syntax(code);
    op->mode = AM_IMM;
    return q;
  }
  // The check for the operand's end keeps a longer name that begins like a register, such as D1X,
  // for the expression below.
  if ((p[0] == 'D' || p[0] == 'A') && IsRegisterDigit(p[1]) && IsOperandEnd(p[2])) {
    op->mode = p[0] == 'D' ? AM_DN : AM_AN;
    op->reg = static_cast<uint8_t>(p[1] - '0');
    return p + 2;
  }
  if (p[0] == 'S' && p[1] == 'P' && IsOperandEnd(p[2])) {
    op->mode = AM_AN;
    op->reg = 7;
    return p + 2;
  }
  // A parenthesis that opens none of these forms is left to the expression evaluator further down.
  if (p[0] == '(') {
    const char* q = AddressRegister(p + 1, &op->reg);
    if (q != nullptr) {
      if (q[0] == ')' && q[1] == '+') {
        op->mode = AM_POSTINC;
        return q + 2;
      }
      if (q[0] == ')' && IsOperandEnd(q[1])) {
        op->mode = AM_IND;
        return q + 1;
      }
      if (q[0] == ',') {
        op->mode = AM_INDEX;
        return IndexPart(q + 1, op, code);
      }
    } else if (p[1] == 'P' && p[2] == 'C' && (p[3] == ')' || p[3] == ',')) {
      // Set only here, where no expression came first. In "8(PC)" the 8 is evaluated first and the
      // flag stays false, so the encoder can tell the two apart.
      op->pcDisplacement = true;
      return DisplacementBase(p + 1, op, code);
    }
  }
  // A minus before anything but an address register in parentheses falls through and is read as
  // part of an expression.
  if (p[0] == '-' && p[1] == '(') {
    const char* q = AddressRegister(p + 2, &op->reg);
    if (q != nullptr && *q == ')') {
      op->mode = AM_PREDEC;
      return q + 1;
    }
  }
  for (const SpecialRegister& s : SPECIAL_REGISTERS) {
    const size_t n = std::strlen(s.name);
    // The name must fill the whole operand, or a symbol such as SRC would be taken for SR.
    if (std::strncmp(p, s.name, n) == 0 && IsOperandEnd(p[n])) {
      op->mode = s.mode;
      return p + n;
    }
  }

  const char* q = EvaluateExpression(p, &op->value, &op->known, code);
  if (q == nullptr) return nullptr;
  if (IsOperandEnd(*q)) {
    // The short form is sign-extended by the processor, hence the signed range: 32767 is short,
    // 32768 long. An unknown value takes the long form, which can hold whatever it turns out to
    // be.
    op->mode = op->known && op->value >= -32768 && op->value <= 32767 ? AM_ABS_W : AM_ABS_L;
    return q;
  }
  // The expression was a displacement: "8(A0)" leaves 8 in op->value, and the base sets AM_DISP
  // with register 0.
  if (*q == '(') return DisplacementBase(q + 1, op, code);
  return Syntax(code);
}

namespace {

// A register of a list: "An" or "Dn" followed by one of the given characters,
// white space or the end.
const char* ListRegister(const char* p, uint8_t* reg, const char* followers) {
  const char* q = AnyRegister(p, reg);
  if (q == nullptr) return nullptr;
  if (IsEnd(*q) || (*q != '\0' && std::strchr(followers, *q) != nullptr)) return q;
  return nullptr;
}

}  // namespace

const char* ParseRegisterList(const char* p, uint16_t* mask, uint32_t* code) {
  uint8_t first = 0;
  // This first look only decides between a literal list and a symbol. DATA or D0X fails it and is
  // looked up as a name.
  if (ListRegister(p, &first, ",/-") != nullptr) {
    uint16_t bits = 0;
    for (;;) {
      const char* q = ListRegister(p, &first, ",/-");
      if (q == nullptr) return Syntax(code);
      uint8_t last = first;
      if (*q == '-') {
        // A hyphen may not follow the end of a range, so "D0-D3-D5" is a syntax error.
        q = ListRegister(q + 1, &last, ",/");
        if (q == nullptr) return Syntax(code);
      }
      // A range may be written either way round; D3-D0 equals D0-D3.
      const int low = first < last ? first : last;
      const int high = first < last ? last : first;
      // Groups add up in one mask: "D0-D2/A0" sets bits 0 to 2 and bit 8, giving 0x0107.
      for (int r = low; r <= high; ++r) bits = static_cast<uint16_t>(bits | (1u << r));
      if (*q != '/') {
        *mask = bits;
        return q;
      }
      p = q + 1;
    }
  }

  if (!(IsLetter(*p) || *p == '.')) return Syntax(code);
  char name[SYMBOL_NAME_MAX + 1];
  const char* q = ReadSymbolName(p, name);
  if (!IsOperandEnd(*q)) return Syntax(code);
  const SymbolNode* node = SymbolLookup(name, false, code);
  // The lookup has already offered its code. Returning the text lets the caller go on, with the
  // mask as the caller set it.
  if (node == nullptr) return q;
  // Pass 1 leaves every symbol in the table, so in pass 2 the flag tells whether the definition
  // comes before this line.
  if (AsmRun.pass2 && !(node->flags & SYMBOL_DEFINED_PASS2)) {
    OfferCode(code, ASM_REGISTER_LIST_UNDEFINED);
  } else if (node->flags & SYMBOL_REGISTER_LIST) {
    *mask = static_cast<uint16_t>(node->value);
  } else {
    OfferCode(code, ASM_NOT_REGISTER_LIST);
    *mask = 0x1234;
  }
  return q;
}

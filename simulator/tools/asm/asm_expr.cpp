/*
 * Evaluates assembler expressions in one pass over the text, with a small stack of values and one
 * of operators. EvaluateExpression reads a term, looks at the operator after it, and applies
 * pending operators that bind at least as tightly before going on; EvaluateTerm calls back into it
 * for parentheses. Next to the value travels a known flag, which lets encoders choose the same
 * instruction length in both passes. Parsers return the position after what they read, or null
 * when reading cannot go on.
 */
#include "simulator/tools/asm/asm_expr.h"

#include <cstdint>

#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

namespace {

// Operators are kept as one character; the shifts use '<' and '>'.
constexpr int MAX_PENDING = 8;

// 99 is above every base in use, so one comparison with the base rejects non-digits too.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

const char* HexNumber(const char* p, uint32_t* value, uint32_t* code) {
  uint32_t v = 0;
  while (DigitValue(*p) < 16) {
    // Tested before the multiplication: any of the top four bits set would be shifted out. Reading
    // goes on to the end of the digits.
    if (v > 0x0FFFFFFFu) OfferCode(code, ASM_NUMBER_TOO_LARGE);
    v = v * 16 + static_cast<uint32_t>(DigitValue(*p));
    ++p;
  }
  *value = v;
  return p;
}

// Needs at least one digit. A digit too large for the base ends the number, so %102 stops at the
// 2, which EvaluateExpression then rejects.
const char* BaseNumber(const char* p, int base, uint32_t* value, uint32_t* code) {
  if (DigitValue(*p) >= base) {
    OfferCode(code, ASM_INVALID_SYNTAX);
    return nullptr;
  }
  uint32_t v = 0;
  while (DigitValue(*p) < base) {
    // The 64-bit product exposes an overflow that 32-bit arithmetic would hide.
    uint64_t next = uint64_t{v} * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
    if (next > 0xFFFFFFFFu) OfferCode(code, ASM_NUMBER_TOO_LARGE);
    v = static_cast<uint32_t>(next);
    ++p;
  }
  *value = v;
  return p;
}

// Starts after the opening quote and packs characters from the high end down. A doubled quote
// stands for one quote character.
const char* AsciiConstant(const char* p, uint32_t* value, uint32_t* code) {
  uint32_t v = 0;
  int count = 0;
  for (;;) {
    if (*p == '\0' || *p == '\n') {
      OfferCode(code, ASM_INVALID_SYNTAX);
      return nullptr;
    }
    if (*p == '\'') {
      if (p[1] != '\'') break;
      ++p;
    }
    v = (v << 8) | static_cast<unsigned char>(*p);
    ++count;
    ++p;
  }
  if (count == 0) {
    OfferCode(code, ASM_INVALID_SYNTAX);
    return nullptr;
  }
  // Three characters are moved up to fill a long: 'ABC' gives 0x41424300, while 'AB' stays 0x4142.
  if (count == 3) v <<= 8;
  if (count > 4) OfferCode(code, ASM_ASCII_CONSTANT_TOO_LONG);
  *value = v;
  return p + 1;
}

// In pass 1 a symbol is known once it is in the table. In pass 2 it is known only after its
// definition has been met again, so a forward reference has its real value but still counts as
// unknown, just as in pass 1.
const char* SymbolTerm(const char* p, uint32_t* value, bool* known, uint32_t* code) {
  char name[SYMBOL_NAME_MAX + 1];
  p = ReadSymbolName(p, name);
  const SymbolNode* node = SymbolFind(name);
  if (node == nullptr) {
    OfferCode(code, AsmRun.pass2 ? ASM_UNDEFINED_SYMBOL : ASM_EXPRESSION_INCOMPLETE);
    *value = 0;
    *known = false;
    return p;
  }
  if (node->flags & SYMBOL_REGISTER_LIST) {
    OfferCode(code, ASM_REGISTER_LIST_IN_EXPRESSION);
    *value = 0;
  } else {
    *value = static_cast<uint32_t>(node->value);
  }
  *known = !AsmRun.pass2 || (node->flags & SYMBOL_DEFINED_PASS2) != 0;
  return p;
}

bool IsOperator(const char* p, char* op, int* length) {
  switch (*p) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '&':
    case '!':
      *op = *p;
      *length = 1;
      return true;
    case '<':
    // A lone '<' or '>' is reported as an operator of length 0, which the caller turns into a
    // syntax fault.
    case '>':
      *op = *p;
      *length = p[1] == *p ? 2 : 0;
      return true;
    default: return false;
  }
}

}  // namespace

// & and ! bind tighter than multiplication: 2*3&1 is 2*(3&1) = 2. Text that is no operator gets 0,
// below all levels.
int OperatorPrecedence(char op) {
  switch (op) {
    case '+':
    case '-': return 1;
    case '*':
    case '/':
    case '\\': return 2;
    case '&':
    case '!': return 3;
    case '<':
    case '>': return 4;
    default: return 0;
  }
}

uint32_t ApplyOperator(uint32_t left, uint32_t right, char op, uint32_t* result) {
  const auto l = static_cast<int32_t>(left);
  const auto r = static_cast<int32_t>(right);
  switch (op) {
    case '+': *result = left + right; break;
    case '-': *result = left - right; break;
    case '*': *result = left * right; break;
    case '/':
    case '\\':
      // The result is left untouched here, so the caller must preset it.
      if (r == 0) return ASM_DIVISION_BY_ZERO;
      // INT_MIN / -1 does not fit: the quotient wraps to INT_MIN, the remainder is 0.
      if (r == -1) {
        *result = op == '/' ? 0u - left : 0u;
      } else {
        *result = static_cast<uint32_t>(op == '/' ? l / r : l % r);
      }
      break;
    case '&': *result = left & right; break;
    case '!': *result = left | right; break;
    // The mask keeps the count within 0 to 31, as C++ leaves larger shifts undefined; a count of
    // 33 shifts by 1.
    case '<': *result = left << (right & 31); break;
    case '>': *result = static_cast<uint32_t>(l >> (right & 31)); break;
    default: *result = 0; break;
  }
  return 0;
}

const char* EvaluateTerm(const char* p, uint32_t* value, bool* known, uint32_t* code) {
  *known = true;
  *value = 0;
  const char c = *p;
  // Where a term is due, '*' is the current location, not multiplication: at 0x1000, **2 gives
  // 0x2000.
  if (c == '*') {
    *value = AsmRun.location;
    return p + 1;
  }
  // The sign applies to a single term, so it binds tighter than the binary operators.
  if (c == '-' || c == '~') {
    const char* q = EvaluateTerm(p + 1, value, known, code);
    if (q != nullptr) *value = c == '-' ? 0u - *value : ~*value;
    return q;
  }
  if (c == '(') {
    int32_t v = 0;
    const char* q = EvaluateExpression(p + 1, &v, known, code);
    if (q == nullptr) return nullptr;
    if (*q != ')') {
      OfferCode(code, ASM_INVALID_SYNTAX);
      return nullptr;
    }
    *value = static_cast<uint32_t>(v);
    return q + 1;
  }
  if (c == '$' && DigitValue(p[1]) < 16) return HexNumber(p + 1, value, code);
  if (c == '%') return BaseNumber(p + 1, 2, value, code);
  if (c == '@') return BaseNumber(p + 1, 8, value, code);
  if (IsDigit(c)) return BaseNumber(p, 10, value, code);
  if (c == '\'') return AsciiConstant(p + 1, value, code);
  if (IsLetter(c) || c == '.') return SymbolTerm(p, value, known, code);
  OfferCode(code, ASM_INVALID_SYNTAX);
  return nullptr;
}

const char* EvaluateExpression(const char* p, int32_t* value, bool* known, uint32_t* code) {
  // Operators left pending have strictly rising precedence, so with four levels at most four
  // operators and five values wait here. More levels would need this bound checked again.
  uint32_t values[MAX_PENDING];
  char ops[MAX_PENDING];
  int valueCount = 0;
  int opCount = 0;
  bool invalid = false;
  bool allKnown = true;
  for (;;) {
    uint32_t termCode = 0;
    uint32_t termValue = 0;
    bool termKnown = true;
    p = EvaluateTerm(p, &termValue, &termKnown, &termCode);
    OfferCode(code, termCode);
    if (p == nullptr) return nullptr;
    // An unresolved term does not stop the parse: the rest is still read so that the caller gets
    // the end position, and the result becomes 0.
    if (!termKnown && (termCode == ASM_EXPRESSION_INCOMPLETE || termCode > 768)) {
      invalid = true;
    } else if (termCode > 1024) {
      return nullptr;
    }
    allKnown = allKnown && termKnown;
    values[valueCount++] = termValue;

    char op = 0;
    int length = 0;
    const bool isOperator = IsOperator(p, &op, &length);
    if (isOperator && length == 0) {
      OfferCode(code, ASM_INVALID_SYNTAX);
      return nullptr;
    }
    const int precedence = isOperator ? OperatorPrecedence(op) : 0;
    // Equal precedence is applied at once, which makes operators group to the left: 8-3-2 is 3.
    // The end of the expression has precedence 0 and so empties the stack; 2+3*4 keeps the +
    // waiting until 12 is ready.
    while (opCount > 0 && OperatorPrecedence(ops[opCount - 1]) >= precedence) {
      uint32_t result = 0;
      const uint32_t failure = ApplyOperator(values[valueCount - 2], values[valueCount - 1], ops[opCount - 1], &result);
      if (failure != 0) {
        invalid = true;
        // In pass 1 the divisor may be 0 only because a symbol is still undefined, so the final
        // fault waits for pass 2.
        OfferCode(code, AsmRun.pass2 ? ASM_DIVISION_BY_ZERO : ASM_EXPRESSION_INCOMPLETE);
      }
      --opCount;
      --valueCount;
      values[valueCount - 1] = result;
    }
    if (!isOperator) {
      const char c = *p;
      // An opening parenthesis ends an expression too, as in 8(A0), where 8 is the displacement.
      if (!(IsEnd(c) || c == '(' || c == ')' || c == ',')) {
        OfferCode(code, ASM_INVALID_SYNTAX);
        return nullptr;
      }
      *value = invalid ? 0 : static_cast<int32_t>(values[0]);
      *known = allKnown && !invalid;
      return p;
    }
    ops[opCount++] = op;
    p += length;
  }
}

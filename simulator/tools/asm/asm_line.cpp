/*
 * Splits a source line into label, mnemonic, size and operands, and passes it on. Instructions go
 * through StartInstruction, which aligns the location and defines the label, and then to
 * AssembleInstruction; other entries get the label and the operand text in their own handler. A
 * code above 1024 stops the line.
 */
#include "simulator/tools/asm/asm_line.h"

#include "simulator/tools/asm/asm_encode.h"
#include "simulator/tools/asm/asm_symbols.h"
#include "simulator/tools/asm/assembler.h"

namespace {

constexpr int MNEMONIC_SIGNIFICANT = 7;

AsmSize SizeOfLetter(char c) {
  switch (c) {
    case 'B': return ASM_SIZE_B;
    case 'W': return ASM_SIZE_W;
    case 'L': return ASM_SIZE_L;
    case 'S': return ASM_SIZE_S;
    default: return ASM_SIZE_NONE;
  }
}

}  // namespace

const char* SkipBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

// A doubled quote inside a string flips the state twice, so the text after it stays untouched.
void UpcaseOutsideQuotes(char* out, const char* in) {
  bool quoted = false;
  for (; *in != '\0'; ++in, ++out) {
    const char c = *in;
    *out = !quoted && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (c == '\'') quoted = !quoted;
  }
  *out = '\0';
}

const char* LookupMnemonic(const char* p, const MnemonicEntry** entry, AsmSize* size, uint32_t* code) {
  char name[MNEMONIC_SIGNIFICANT + 1];
  int n = 0;
  if (*p != '\0') {
    name[n++] = *p++;
    while (IsLetter(*p)) {
      // Further letters are skipped, so long names match on their first seven characters.
      if (n < MNEMONIC_SIGNIFICANT) name[n++] = *p;
      ++p;
    }
  }
  name[n] = '\0';

  *size = ASM_SIZE_NONE;
  if (*p == '.') {
    ++p;
    *size = SizeOfLetter(*p);
    if (*size == ASM_SIZE_NONE) OfferCode(code, ASM_INVALID_SIZE);
    if (*p != '\0') ++p;
  }
  if (!IsEnd(*p)) {
    OfferCode(code, ASM_INVALID_SYNTAX);
    return nullptr;
  }
  *entry = FindMnemonic(name);
  if (*entry == nullptr) {
    OfferCode(code, ASM_INVALID_OPCODE);
    return nullptr;
  }
  return p;
}

bool StartInstruction(const char* label, uint32_t* code) {
  // Instructions need an even address. Aligning first makes the label name the instruction and not
  // the odd byte before it.
  if (AsmRun.location & 1) MoveLocation(AsmRun.location + 1);
  if (label != nullptr) DefineSymbol(label, static_cast<int32_t>(AsmRun.location), AsmRun.pass2, code);
  return *code <= 1024;
}

void AssembleLine(const char* line, uint32_t* code) {
  const char* p = SkipBlanks(line);
  if (*p == '\0' || *p == '*' || *p == ';') return;

  char labelText[SYMBOL_NAME_MAX + 1];
  const char* label = nullptr;
  const char* afterToken = ReadSymbolName(p, labelText);
  if (*afterToken == ':') {
    label = labelText;
    p = afterToken + 1;
  } else if (p == line && IsEnd(*afterToken)) {
    label = labelText;
    p = afterToken;
  }
  if (label != nullptr) {
    p = SkipBlanks(p);
    if (*p == '\0' || *p == '*') {
      // A label alone on its line takes the location as it is, without alignment.
      DefineSymbol(label, static_cast<int32_t>(AsmRun.location), AsmRun.pass2, code);
      return;
    }
  }

  const MnemonicEntry* entry = nullptr;
  AsmSize size = ASM_SIZE_NONE;
  p = LookupMnemonic(p, &entry, &size, code);
  if (p == nullptr || *code > 1024) return;
  p = SkipBlanks(p);

  if (!entry->isInstruction) {
    // The handler receives the label undefined, and the location has not been aligned.
    entry->handler(size, label, p, code);
    return;
  }
  if (StartInstruction(label, code)) AssembleInstruction(*entry, size, p, code);
}

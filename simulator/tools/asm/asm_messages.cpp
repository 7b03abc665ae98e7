/*
 * Turns message codes into text and keeps the messages of a run in a fixed array. AsmStoreMessage
 * formats the text at once through FormatAsmMessage, which looks the code up in a table and falls
 * back on its numeric range. GetAsmMessage then hands out copies by index, in the order of
 * storing.
 */
#include "simulator/tools/asm/asm_messages.h"

#include <cstdio>

#include "simulator/tools/asm/assembler.h"

namespace {

struct MessageText {
  uint32_t code;
  const char* text;
};

// Searched from the top by code, so the order of the rows carries no meaning. A code without a row
// gets the fallback text of FormatAsmMessage.
constexpr MessageText MESSAGE_TEXTS[] = {
    {ASM_ASCII_CONSTANT_TOO_LONG, "ASCII constant exceeds 4 characters"},
    {ASM_NUMBER_TOO_LARGE, "Numeric constant exceeds 32 bits"},
    {ASM_EXPRESSION_INCOMPLETE, "Evaluation of expression could not be completed"},
    {ASM_INVALID_SIZE, "Invalid size code"},
    {ASM_MOVEQ_RANGE, "MOVEQ instruction constant out of range"},
    {ASM_INVALID_VECTOR, "Invalid vector number"},
    {ASM_BRANCH_RANGE, "Branch instruction displacement is out of range or invalid"},
    {ASM_DISPLACEMENT_RANGE, "Displacement out of range"},
    {ASM_ABSOLUTE_WORD_RANGE, "Absolute address exceeds 16 bits"},
    {ASM_IMMEDIATE_BYTE_RANGE, "Immediate data exceeds 8 bits"},
    {ASM_IMMEDIATE_WORD_RANGE, "Immediate data exceeds 16 bits"},
    {ASM_ODD_ORIGIN, "Origin value is odd (Location counter set to next highest address)"},
    {ASM_NOT_REGISTER_LIST, "The symbol specified is not a register list symbol"},
    {ASM_REGISTER_LIST_IN_EXPRESSION, "Register list symbol used in an expression"},
    {ASM_SHIFT_COUNT, "Invalid constant shift count"},
    {ASM_UNDEFINED_SYMBOL, "Undefined symbol"},
    {ASM_DIVISION_BY_ZERO, "Division by zero attempted"},
    {ASM_MULTIPLY_DEFINED, "Symbol multiply defined"},
    {ASM_REGISTER_LIST_UNDEFINED, "Register list symbol not previously defined"},
    {ASM_FORWARD_REFERENCE, "Forward references not allowed with this directive"},
    {ASM_NEGATIVE_BLOCK_LENGTH, "Block length is less that zero"},
    {ASM_INVALID_SYNTAX, "Invalid syntax"},
    {ASM_INVALID_OPCODE, "Invalid opcode"},
    {ASM_INVALID_ADDRESSING_MODE, "Invalid addressing mode"},
    {ASM_LABEL_REQUIRED, "Label required with this directive"},
    {ASM_PHASE_ERROR, "Symbol value differs between first and second pass"},
    {ASM_SOURCE_TOO_LARGE, "Source file exceeds 16 MB, the whole address space"},
};

AsmMessage Messages[ASM_MAX_MESSAGES];
int MessageCount = 0;

// For codes with a text, this list alone decides between WARNING and ERROR; their numeric range is
// not looked at. A new warning in the table must be added here too, or it is shown as an error.
bool IsWarningPrefix(int code) {
  return code == ASM_ASCII_CONSTANT_TOO_LONG || code == ASM_NUMBER_TOO_LARGE || code == ASM_EXPRESSION_INCOMPLETE ||
         code == ASM_INVALID_SIZE;
}

}  // namespace

void FormatAsmMessage(char out[256], int code, int line) {
  char where[32] = "";
  // A negative line number stands for a message that belongs to no line, and the place is left
  // out.
  if (line >= 0) std::snprintf(where, sizeof where, " in line %d", line);
  for (const MessageText& m : MESSAGE_TEXTS) {
    if (static_cast<int>(m.code) == code) {
      std::snprintf(out, 256, "%s%s: %s", IsWarningPrefix(code) ? "WARNING" : "ERROR", where, m.text);
      return;
    }
  }
  // Without a text the range decides: 769 and up is an error, 257 to 768 a warning, and a lower
  // code writes nothing to out.
  if (code > 768) {
    std::snprintf(out, 256, "ERROR%s: No message defined", where);
  } else if (code > 256) {
    std::snprintf(out, 256, "WARNING%s: No message defined", where);
  }
}

bool GetAsmMessage(int index, AsmMessage* out) {
  if (index < 0 || index >= MessageCount || out == nullptr) return false;
  *out = Messages[index];
  return true;
}

// Old entries stay in the array but are out of reach, since GetAsmMessage checks the index against
// the count.
void AsmClearMessages() { MessageCount = 0; }

void AsmStoreMessage(int32_t line, uint32_t code) {
  // When the array is full the earliest messages are kept and later ones dropped.
  if (MessageCount >= ASM_MAX_MESSAGES) return;
  AsmMessage& m = Messages[MessageCount++];
  m.line = line;
  m.code = static_cast<int32_t>(code);
  FormatAsmMessage(m.text, static_cast<int>(code), line);
}

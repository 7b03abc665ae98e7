/*
 * Encodes MOVEM by trying its two operand orders in turn. MovemToMemory reads a register list and
 * then a destination; if that reading fails before anything is emitted, MovemFromMemory reads the
 * same text as a source and then a list. Both emit the instruction word, the register mask and the
 * address extension, in that order.
 */
#include "simulator/tools/asm/asm_movem.h"

#include "simulator/tools/asm/asm_encode.h"
#include "simulator/tools/asm/asm_line.h"
#include "simulator/tools/asm/asm_operand.h"
#include "simulator/tools/asm/assembler.h"

namespace {

constexpr uint32_t MOVEM_TO_MEMORY = AM_IND | AM_PREDEC | AM_DISP | AM_INDEX | AM_ABS_W | AM_ABS_L;
constexpr uint32_t MOVEM_FROM_MEMORY =
    AM_IND | AM_POSTINC | AM_DISP | AM_INDEX | AM_ABS_W | AM_ABS_L | AM_PC_DISP | AM_PC_INDEX;

// Bit n moves to bit 15 - n: 0x0003, which is D0 and D1, becomes 0xC000.
uint16_t ReverseBits(uint16_t mask) {
  uint16_t reversed = 0;
  for (int i = 0; i < 16; ++i) {
    if (mask & (1u << i)) reversed = static_cast<uint16_t>(reversed | (1u << (15 - i)));
  }
  return reversed;
}

// Register list first: returns false when the field must be read the other way round.
bool MovemToMemory(uint16_t word, AsmSize size, const char* operands, uint32_t* code) {
  uint16_t mask = 0;
  uint32_t listCode = 0;
  const char* p = ParseRegisterList(operands, &mask, &listCode);
  // The list's code stays local because a failed reading is no error yet. In "TABLE,D0-D3" with
  // TABLE an ordinary label, the lookup sets listCode, and the text is then read as a load from
  // memory.
  if (p == nullptr || listCode != 0 || *p != ',') return false;
  ParsedOperand dest{};
  uint32_t destCode = 0;
  const char* after = ParseEffectiveAddress(p + 1, &dest, &destCode);
  if (destCode >= 768) return false;
  OfferCode(code, destCode);
  if (!IsEnd(*after)) {
    OfferCode(code, ASM_INVALID_SYNTAX);
    return true;
  }
  if ((dest.mode & MOVEM_TO_MEMORY) == 0) {
    OfferCode(code, ASM_INVALID_ADDRESSING_MODE);
    return true;
  }
  EmitAndAdvance(word | EncodeEaField(dest), 2);
  // With predecrement the processor expects the mask mirrored, A7 in bit 0 and D0 in bit 15, as it
  // stores the registers from A7 down.
  EmitAndAdvance(dest.mode == AM_PREDEC ? ReverseBits(mask) : mask, 2);
  EmitEaExtension(dest, size, code);
  return true;
}

void MovemFromMemory(uint16_t word, AsmSize size, const char* operands, uint32_t* code) {
  ParsedOperand source{};
  uint32_t sourceCode = 0;
  const char* p = ParseEffectiveAddress(operands, &source, &sourceCode);
  OfferCode(code, sourceCode);
  // Codes below 768 are warnings and let the encoding go on.
  if (p == nullptr || sourceCode >= 768) return;
  if (*p != ',') {
    OfferCode(code, ASM_INVALID_SYNTAX);
    return;
  }
  uint16_t mask = 0;
  if (ParseRegisterList(p + 1, &mask, code) == nullptr) return;
  if ((source.mode & MOVEM_FROM_MEMORY) == 0) {
    OfferCode(code, ASM_INVALID_ADDRESSING_MODE);
    return;
  }
  // 0x0400 is the direction bit, memory to registers: 0x4880 becomes 0x4C80.
  EmitAndAdvance(word | 0x0400 | EncodeEaField(source), 2);
  EmitAndAdvance(mask, 2);
  EmitEaExtension(source, size, code);
}

}  // namespace

void EncodeMovem(AsmSize size, const char* label, const char* operands, uint32_t* code) {
  uint16_t word = 0x4880;
  if (size == ASM_SIZE_L) word = 0x48C0;
  // A wrong size is reported, but the line is still encoded as a word transfer and so keeps its
  // length.
  if (size == ASM_SIZE_B || size == ASM_SIZE_S) OfferCode(code, ASM_INVALID_SIZE);
  if (!StartInstruction(label, code)) return;
  if (!MovemToMemory(word, size, operands, code)) MovemFromMemory(word, size, operands, code);
}

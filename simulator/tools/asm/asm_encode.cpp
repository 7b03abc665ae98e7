/*
 * Turns parsed operands into 68000 machine words. AssembleInstruction walks the forms of a
 * mnemonic in table order, parses an operand at most once, and hands the first form that fits to
 * its encoder with the opcode word for the size. The encoder merges register and mode bits into
 * that word and emits it, then a fixed second word if the instruction has one, then the extension
 * words. Emission advances AsmRun.location and PC-relative distances are taken from it, so the
 * order of emission affects the result. Encoders offer a range fault through OfferCode and still
 * emit their words.
 */
#include "simulator/tools/asm/asm_encode.h"

#include <initializer_list>

#include "simulator/tools/asm/assembler.h"

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

void CheckRange(int32_t value, int32_t low, int32_t high, uint32_t offered, uint32_t* code) {
  if (!InRange(value, low, high)) OfferCode(code, offered);
}

// Distance from the current location to a PC-relative target.
int32_t PcDisplacement(const ParsedOperand& op) {
  // With the flag set, the value already is the distance and the location plays no part.
  if (op.pcDisplacement) return op.value;
  // The instruction word is out by now, so the location is that of the extension word: target
  // 0x1010 with the extension at 0x1002 gives 0x0E. Unsigned subtraction wraps where a signed one
  // could overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(op.value) - AsmRun.location);
}

// Packs the index register into bits 12 to 15, the long-index flag into bit 11 and the
// displacement into the low byte. Register 3 as a long index with displacement -2 gives 0x3000 |
// 0x0800 | 0xFE = 0x38FE.
uint16_t IndexWord(const ParsedOperand& op, int32_t displacement) {
  return static_cast<uint16_t>(op.indexReg << 12 | (op.indexSize == 4 ? 0x0800 : 0) |
                               (static_cast<uint32_t>(displacement) & 0xFF));
}

uint16_t Reg9(const ParsedOperand& op) { return static_cast<uint16_t>(op.reg << 9); }

void EmitInstructionWord(uint32_t word) { EmitAndAdvance(word, 2); }

}  // namespace

// Gives the six-bit field with the mode in bits 3 to 5 and the register in bits 0 to 2; d16(A2) is
// 0x28 + 2 = 0x2A. The modes from 0x38 up use the register bits to tell themselves apart, so
// op.reg is left out there.
uint16_t EncodeEaField(const ParsedOperand& op) {
  switch (op.mode) {
    case AM_DN: return op.reg;
    case AM_AN: return static_cast<uint16_t>(0x08 + op.reg);
    case AM_IND: return static_cast<uint16_t>(0x10 + op.reg);
    case AM_POSTINC: return static_cast<uint16_t>(0x18 + op.reg);
    case AM_PREDEC: return static_cast<uint16_t>(0x20 + op.reg);
    case AM_DISP: return static_cast<uint16_t>(0x28 + op.reg);
    case AM_INDEX: return static_cast<uint16_t>(0x30 + op.reg);
    case AM_ABS_W: return 0x38;
    case AM_ABS_L: return 0x39;
    case AM_PC_DISP: return 0x3A;
    case AM_PC_INDEX: return 0x3B;
    case AM_IMM: return 0x3C;
    default: return 0;
  }
}

// Emits the words that follow the instruction word for one operand. Ranges are checked in pass 2
// only, because in pass 1 a forward symbol still counts as 0. The number of bytes depends on mode
// and size alone, never on the value, so an operand of the same mode takes the same room in both
// passes.
void EmitEaExtension(const ParsedOperand& op, AsmSize size, uint32_t* code) {
  const bool check = AsmRun.pass2;
  uint32_t offered = 0;
  switch (op.mode) {
    case AM_DISP:
      if (check) CheckRange(op.value, -32768, 32767, ASM_DISPLACEMENT_RANGE, &offered);
      EmitAndAdvance(static_cast<uint32_t>(op.value), 2);
      break;
    case AM_PC_DISP: {
      const int32_t d = PcDisplacement(op);
      if (check) CheckRange(d, -32768, 32767, ASM_DISPLACEMENT_RANGE, &offered);
      EmitAndAdvance(static_cast<uint32_t>(d), 2);
      break;
    }
    case AM_INDEX:
      if (check) CheckRange(op.value, -128, 127, ASM_DISPLACEMENT_RANGE, &offered);
      EmitAndAdvance(IndexWord(op, op.value), 2);
      break;
    case AM_PC_INDEX: {
      const int32_t d = PcDisplacement(op);
      if (check) CheckRange(d, -128, 127, ASM_DISPLACEMENT_RANGE, &offered);
      EmitAndAdvance(IndexWord(op, d), 2);
      break;
    }
    case AM_ABS_W:
      // The processor sign-extends a short address, so the range is signed: 0xFFFF8000 is -32768
      // and passes, 0x8000 is 32768 and does not.
      if (check) CheckRange(op.value, -32768, 32767, ASM_ABSOLUTE_WORD_RANGE, &offered);
      EmitAndAdvance(static_cast<uint32_t>(op.value), 2);
      break;
    case AM_ABS_L: EmitAndAdvance(static_cast<uint32_t>(op.value), 4); break;
    case AM_IMM:
      if (size == ASM_SIZE_L) {
        EmitAndAdvance(static_cast<uint32_t>(op.value), 4);
      } else if (size == ASM_SIZE_B) {
        // Both the signed and the unsigned reading of a byte are accepted: -1 and 255 each give
        // the word 0x00FF.
        if (check) CheckRange(op.value, -128, 255, ASM_IMMEDIATE_BYTE_RANGE, &offered);
        EmitAndAdvance(static_cast<uint32_t>(op.value) & 0xFF, 2);
      } else {
        // ".S" is not a size of data: its line already carries 513 and takes the word.
        if (check) CheckRange(op.value, -32768, 65535, ASM_IMMEDIATE_WORD_RANGE, &offered);
        EmitAndAdvance(static_cast<uint32_t>(op.value), 2);
      }
      break;
    // Register and plain indirect modes are complete in the instruction word and need no
    // extension.
    default: break;
  }
  OfferCode(code, offered);
}

// Picks the opcode word of a form for a size. No size at all means the word form, and .S shares
// the byte slot. A size outside the form's mask is reported but still yields wordW, so the caller
// has something to encode.
uint16_t SelectOpcodeBySize(AsmSize size, const OpcodeVariant& form, uint32_t* code) {
  if (size != ASM_SIZE_NONE && (form.sizes & size) == 0) {
    OfferCode(code, ASM_INVALID_SIZE);
    return form.wordW;
  }
  if (size == ASM_SIZE_B || size == ASM_SIZE_S) return form.wordB;
  if (size == ASM_SIZE_L) return form.wordL;
  return form.wordW;
}

// The first matching form wins, so the order of entry.forms matters. A form with a destination
// demands a comma before its source mode is even tested; a one-operand form must therefore stand
// ahead of two-operand forms in the same entry, or its lines would end in a syntax fault.
void AssembleInstruction(const MnemonicEntry& entry, AsmSize size, const char* operands, uint32_t* code) {
  ParsedOperand source{};
  ParsedOperand dest{};
  // Null also means that the source has not been parsed yet; later forms reuse the first result.
  const char* afterSource = nullptr;
  bool haveDest = false;
  for (int i = 0; i < entry.formCount; ++i) {
    const OpcodeVariant& form = entry.forms[i];
    // A form without source modes matches at once, and the operand text is not looked at.
    if (form.sourceModes == 0) {
      form.encoder(SelectOpcodeBySize(size, form, code), size, source, dest, code);
      return;
    }
    if (afterSource == nullptr) {
      afterSource = ParseEffectiveAddress(operands, &source, code);
      if (afterSource == nullptr || *code > 1024) return;
    }
    if (form.destModes != 0 && !haveDest) {
      if (*afterSource != ',') {
        OfferCode(code, ASM_INVALID_SYNTAX);
        return;
      }
      const char* afterDest = ParseEffectiveAddress(afterSource + 1, &dest, code);
      if (afterDest == nullptr || *code > 1024) return;
      if (!IsEnd(*afterDest)) {
        OfferCode(code, ASM_INVALID_SYNTAX);
        return;
      }
      haveDest = true;
    }
    if ((form.sourceModes & source.mode) == 0) continue;
    if (form.destModes == 0) {
      // Once the source fits a one-operand form, further text is an error and no later form is
      // tried.
      if (!IsEnd(*afterSource)) {
        OfferCode(code, ASM_INVALID_SYNTAX);
        return;
      }
      form.encoder(SelectOpcodeBySize(size, form, code), size, source, dest, code);
      return;
    }
    if (form.destModes & dest.mode) {
      form.encoder(SelectOpcodeBySize(size, form, code), size, source, dest, code);
      return;
    }
  }
  // Reached when the operands parsed well but no form accepts their modes.
  OfferCode(code, ASM_INVALID_ADDRESSING_MODE);
}

void EncodeNoOperand(uint16_t word, AsmSize, ParsedOperand&, ParsedOperand&, uint32_t*) { EmitInstructionWord(word); }

void EncodeSingleEa(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand&, uint32_t* code) {
  // The instruction word must go out before the extension, since that moves the location to where
  // PC-relative distances start.
  EmitInstructionWord(word | EncodeEaField(src));
  EmitEaExtension(src, size, code);
}

void EncodeEaToRegister(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  // The destination register goes to bits 9 to 11 and the source fills the low six bits: 0xD040
  // with (A1) and D2 becomes 0xD040 | 0x11 | 0x0400 = 0xD451.
  EmitInstructionWord(word | EncodeEaField(src) | Reg9(dst));
  EmitEaExtension(src, size, code);
}

// Mirror image of EncodeEaToRegister: the source is the register, and the destination supplies the
// mode field and the extension.
void EncodeRegisterToEa(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  EmitInstructionWord(word | EncodeEaField(dst) | Reg9(src));
  EmitEaExtension(dst, size, code);
}

void EncodeQuick(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  CheckRange(src.value, 1, 8, ASM_MOVEQ_RANGE, code);
  // Three bits hold 1 to 8 because 8 is stored as 0 (8 & 7 = 0).
  EmitInstructionWord(word | EncodeEaField(dst) | (static_cast<uint32_t>(src.value) & 7) << 9);
  EmitEaExtension(dst, size, code);
}

void EncodeQuickOrAddress(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  if (src.known && InRange(src.value, 1, 8)) {
    EncodeQuick(word, size, src, dst, code);
    return;
  }
  // Bit 8 of the quick word tells SUBQ from ADDQ, bit 7 the long size; a
  // value not known yet takes this form in both passes, so sizes agree.
  const uint16_t base = (word & 0x0100) ? 0x90C0 : 0xD0C0;
  // A quick word of 0x5180 has both bits set, giving 0x90C0 | 0x0100 = 0x91C0, the long SUBA.
  const uint16_t longSize = (word & 0x0080) ? 0x0100 : 0;
  EncodeEaToRegister(static_cast<uint16_t>(base | longSize), size, src, dst, code);
}

void EncodeMovep(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  // MOVEP exists only with a 16-bit displacement, so plain (An) is rewritten as 0(An). This
  // changes the caller's operands and makes EmitEaExtension produce the displacement word the
  // processor expects.
  for (ParsedOperand* op : {&src, &dst}) {
    if (op->mode == AM_IND) {
      op->mode = AM_DISP;
      op->value = 0;
    }
  }
  // Either way the address register sits in the low bits and the data register in bits 9 to 11;
  // the direction has to be in the opcode word already.
  if (src.mode == AM_DN) {
    EmitInstructionWord(word | dst.reg | Reg9(src));
    EmitEaExtension(dst, size, code);
  } else {
    EmitInstructionWord(word | src.reg | Reg9(dst));
    EmitEaExtension(src, size, code);
  }
}

void EncodeMoves(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  if (src.mode == AM_DN || src.mode == AM_AN) {
    EmitInstructionWord(word | EncodeEaField(dst));
    // Second word: bit 15 marks an address register, bits 12 to 14 its number, and bit 11 the
    // direction from register to memory. Source A2 gives 0x2000 | 0x8800 = 0xA800. It must precede
    // the extension words of the memory operand.
    EmitInstructionWord(static_cast<uint32_t>(src.reg) << 12 | (src.mode == AM_AN ? 0x8800 : 0x0800));
    EmitEaExtension(dst, size, code);
  } else {
    EmitInstructionWord(word | EncodeEaField(src));
    // Here bit 11 stays clear for memory to register, and adding 8 sets bit 15: destination A2
    // gives 10 << 12 = 0xA000.
    EmitInstructionWord(static_cast<uint32_t>(dst.reg + (dst.mode == AM_AN ? 8 : 0)) << 12);
    EmitEaExtension(src, size, code);
  }
}

// The source is implied by the opcode word, so only the destination is encoded.
void EncodeMoveFromStatus(uint16_t word, AsmSize size, ParsedOperand&, ParsedOperand& dst, uint32_t* code) {
  EmitInstructionWord(word | EncodeEaField(dst));
  EmitEaExtension(dst, size, code);
}

void EncodeStaticBit(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  EmitInstructionWord(word | EncodeEaField(dst));
  // The bit number has its own word between the instruction word and the destination's extension.
  EmitInstructionWord(static_cast<uint32_t>(src.value) & 0xFF);
  EmitEaExtension(dst, size, code);
}

void EncodeMovec(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t*) {
  // The opcode word alone tells the direction, and so which operand is the control register.
  const bool toControl = word == 0x4E7B;
  const ParsedOperand& general = toControl ? src : dst;
  const ParsedOperand& control = toControl ? dst : src;
  uint32_t controlCode = 0;
  switch (control.mode) {
    case AM_SFC: controlCode = 0x000; break;
    case AM_DFC: controlCode = 0x001; break;
    case AM_USP: controlCode = 0x800; break;
    case AM_VBR: controlCode = 0x801; break;
    default: break;
  }
  EmitInstructionWord(word);
  // The general register takes bits 12 to 15 and the control code the low twelve: A1 with VBR
  // gives 0x1000 | 0x8000 | 0x801 = 0x9801.
  EmitInstructionWord(static_cast<uint32_t>(general.reg) << 12 | (general.mode == AM_AN ? 0x8000 : 0) | controlCode);
}

void EncodeTrap(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand&, uint32_t* code) {
  CheckRange(src.value, 0, 15, ASM_INVALID_VECTOR, code);
  EmitInstructionWord(word | (static_cast<uint32_t>(src.value) & 15));
}

void EncodeBranch(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand&, uint32_t* code) {
  // Nothing is emitted yet, so 2 is added to reach the end of the opcode word, where the processor
  // counts from. From 0x1000 to 0x1010 the displacement is 0x0E.
  const auto displacement = static_cast<int32_t>(static_cast<uint32_t>(src.value) - (AsmRun.location + 2));
  // A zero low byte tells the processor that a displacement word follows, so a branch to the next
  // instruction cannot be short.
  const bool fitsShort = InRange(displacement, -128, 127) && displacement != 0;
  // .S forces the short form and .L the word form; otherwise a known target within reach is made
  // short. A target not yet known takes the word form, so the length does not change when its
  // value turns up later.
  const bool isShort = size == ASM_SIZE_S || (size != ASM_SIZE_L && src.known && fitsShort);
  if (isShort) {
    if (!fitsShort) OfferCode(code, ASM_BRANCH_RANGE);
    EmitInstructionWord(word | (static_cast<uint32_t>(displacement) & 0xFF));
  } else {
    CheckRange(displacement, -32768, 32767, ASM_BRANCH_RANGE, code);
    EmitInstructionWord(word);
    EmitInstructionWord(static_cast<uint32_t>(displacement));
  }
}

void EncodeMoveq(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  CheckRange(src.value, -128, 127, ASM_MOVEQ_RANGE, code);
  EmitInstructionWord(word | Reg9(dst) | (static_cast<uint32_t>(src.value) & 0xFF));
}

void EncodeImmediateToCcr(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand&, uint32_t* code) {
  // Unlike the general byte immediate, negative values are refused here.
  CheckRange(src.value, 0, 255, ASM_IMMEDIATE_BYTE_RANGE, code);
  EmitInstructionWord(word);
  EmitInstructionWord(static_cast<uint32_t>(src.value) & 0xFF);
}

void EncodeImmediateWord(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand&, uint32_t* code) {
  CheckRange(src.value, -32768, 65535, ASM_IMMEDIATE_WORD_RANGE, code);
  EmitInstructionWord(word);
  EmitInstructionWord(static_cast<uint32_t>(src.value));
}

void EncodeDbcc(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  EmitInstructionWord(word | src.reg);
  // The opcode word is already out, so the location itself is the base; EncodeBranch reaches the
  // same point by adding 2.
  const auto displacement = static_cast<int32_t>(static_cast<uint32_t>(dst.value) - AsmRun.location);
  CheckRange(displacement, -32768, 32767, ASM_BRANCH_RANGE, code);
  EmitInstructionWord(static_cast<uint32_t>(displacement));
}

void EncodeShiftRegister(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  uint32_t count = src.reg;
  if (src.mode == AM_IMM) {
    CheckRange(src.value, 1, 8, ASM_SHIFT_COUNT, code);
    count = static_cast<uint32_t>(src.value) & 7;
  }
  // Only the count field is filled in. Whether it holds a register number or an immediate count
  // must already be set in the opcode word, as the two look alike here: count 8 and register D0
  // both give 0.
  EmitInstructionWord(word | dst.reg | count << 9);
}

void EncodeExg(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t*) {
  // In the mixed form the data register always sits in bits 9 to 11.
  if (src.mode == AM_AN && dst.mode == AM_DN) {
    EmitInstructionWord(word | src.reg | Reg9(dst));
  } else {
    EmitInstructionWord(word | dst.reg | Reg9(src));
  }
}

// Operand modes are not encoded, so register and memory variants need separate opcode words.
void EncodeTwoRegisterForm(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t*) {
  EmitInstructionWord(word | src.reg | Reg9(dst));
}

void EncodeRegisterOnly(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand&, uint32_t*) {
  EmitInstructionWord(word | src.reg);
}

void EncodeMoveUsp(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t*) {
  // One operand is the address register and the other is USP; the direction comes from the opcode
  // word.
  EmitInstructionWord(word | (src.mode == AM_AN ? src.reg : dst.reg));
}

void EncodeLink(uint16_t word, AsmSize, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  CheckRange(dst.value, -32768, 32767, ASM_IMMEDIATE_WORD_RANGE, code);
  EmitInstructionWord(word | src.reg);
  EmitInstructionWord(static_cast<uint32_t>(dst.value));
}

void EncodeMove(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  // A small long immediate to a data register becomes MOVEQ, two bytes instead of six. Testing
  // known keeps a forward symbol in the long form in both passes.
  if (src.mode == AM_IMM && src.known && InRange(src.value, -128, 127) && size == ASM_SIZE_L && dst.mode == AM_DN) {
    EncodeMoveq(0x7000, size, src, dst, code);
    return;
  }
  // The destination field of MOVE is turned round, with the register above the mode. For d16(A2)
  // the field 0x2A splits into 2 << 9 | 5 << 6 = 0x0540.
  const uint16_t field = EncodeEaField(dst);
  EmitInstructionWord(word | EncodeEaField(src) | (field & 7) << 9 | (field >> 3) << 6);
  // The processor reads the source extension first, so these two calls cannot be swapped.
  EmitEaExtension(src, size, code);
  EmitEaExtension(dst, size, code);
}

void EncodeImmediateArith(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code) {
  const uint16_t high = word >> 8;
  // High bytes 0x06 and 0x04 are ADDI and SUBI, which have a quick form for 1 to 8. The size bits
  // carry over: 0x0680 becomes 0x5080.
  if ((high == 0x06 || high == 0x04) && src.known && InRange(src.value, 1, 8)) {
    EncodeQuick(static_cast<uint16_t>((word & 0xC0) | (high == 0x06 ? 0x5000 : 0x5100)), size, src, dst, code);
    return;
  }
  EmitInstructionWord(word | EncodeEaField(dst));
  // The immediate comes before the destination's extension words.
  EmitEaExtension(src, size, code);
  EmitEaExtension(dst, size, code);
}

// Instruction encoders, extension words and the choice of the form.
#pragma once

#include <cstdint>

#include "simulator/tools/asm/asm_operand.h"
#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_table.h"

// Call it after the instruction word and any fixed second word have been emitted, since it reads
// AsmRun.location for PC-relative operands. Register operands emit nothing.
void EmitEaExtension(const ParsedOperand& op, AsmSize size, uint32_t* code);
// Modes that have no such field give 0, which is also the field of D0, so the form masks have to
// keep them out.
uint16_t EncodeEaField(const ParsedOperand& op);
// Never fails outright: a wrong size shows only in the code.
uint16_t SelectOpcodeBySize(AsmSize size, const OpcodeVariant& form, uint32_t* code);
// Chooses the form for the operand field and encodes it.
void AssembleInstruction(const MnemonicEntry& entry, AsmSize size, const char* operands, uint32_t* code);

// The encoders from here on share one signature because AssembleInstruction calls them through
// form.encoder; each ignores what it does not need. The word passed in already holds the size and
// other fixed bits. Operands are not const, as EncodeMovep rewrites them.
void EncodeNoOperand(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeSingleEa(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeEaToRegister(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeRegisterToEa(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// The source value must be 1 to 8; others are reported and cut to three bits.
void EncodeQuick(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// ADD and SUB of an immediate to an address register: the quick form for a
// known 1 to 8, ADDA or SUBA with the immediate for any other value.
void EncodeQuickOrAddress(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// Accepts (An) in place of 0(An).
void EncodeMovep(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeMoves(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeMoveFromStatus(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeStaticBit(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeMovec(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeTrap(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// Must be called before anything of the instruction is emitted, as it adds 2 to the location
// itself.
void EncodeBranch(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeMoveq(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeImmediateToCcr(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeImmediateWord(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeDbcc(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeShiftRegister(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeExg(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeTwoRegisterForm(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeRegisterOnly(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeMoveUsp(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
void EncodeLink(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// May emit a MOVEQ instead, ignoring the word it was given.
void EncodeMove(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);
// May switch to the quick form for a known 1 to 8.
void EncodeImmediateArith(uint16_t word, AsmSize size, ParsedOperand& src, ParsedOperand& dst, uint32_t* code);

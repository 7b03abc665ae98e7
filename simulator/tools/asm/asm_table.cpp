/*
 * Holds the instruction set as constant data and finds a mnemonic in it by binary search. Masks of
 * addressing modes and sizes go into small constexpr builders, which join them with an encoder and
 * the opcode words to make forms. An instruction has an array of such forms, and one sorted table
 * ties each name either to an array or to a directive handler. FindMnemonic returns a pointer into
 * that table, from which a caller reads the forms or the handler. Everything is built at compile
 * time and never changes, so lookups share no mutable state and need no setup or order.
 */
#include "simulator/tools/asm/asm_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "simulator/tools/asm/asm_directives.h"
#include "simulator/tools/asm/asm_encode.h"
#include "simulator/tools/asm/asm_movem.h"

namespace {

// The ordinary addressing modes. CCR, SR, USP and the control registers are left out, so a form
// that takes them has to name them itself, as the later forms of MOVE do.
constexpr uint32_t ALL = AM_DN | AM_AN | AM_IND | AM_POSTINC | AM_PREDEC | AM_DISP | AM_INDEX | AM_ABS_W | AM_ABS_L |
                         AM_PC_DISP | AM_PC_INDEX | AM_IMM;
constexpr uint32_t DATA = ALL & ~AM_AN;
// Modes an instruction may write data to. PC-relative and immediate operands are missing because
// the MC68000 cannot store through them, and An because address registers are written by separate
// forms with their own words.
constexpr uint32_t DALT = AM_DN | AM_IND | AM_POSTINC | AM_PREDEC | AM_DISP | AM_INDEX | AM_ABS_W | AM_ABS_L;
// Takes Dn out as well, for instructions whose opcode with a Dn destination already means
// something else; see AND.
constexpr uint32_t MALT = DALT & ~AM_DN;
// Modes that name a memory address without changing a register. Postincrement and predecrement are
// missing because their step depends on an operand size, which JMP, JSR, LEA and PEA do not have.
constexpr uint32_t CTRL = AM_IND | AM_DISP | AM_INDEX | AM_ABS_W | AM_ABS_L | AM_PC_DISP | AM_PC_INDEX;
constexpr uint32_t ABS = AM_ABS_W | AM_ABS_L;
constexpr uint32_t MEM_IMM = ALL & ~(AM_DN | AM_AN);
constexpr uint32_t REG = AM_DN | AM_AN;
constexpr uint32_t CONTROL_REG = AM_USP | AM_SFC | AM_DFC | AM_VBR;
constexpr uint32_t DN = AM_DN, AN = AM_AN, IMM = AM_IMM;

constexpr uint32_t B = ASM_SIZE_B, W = ASM_SIZE_W, L = ASM_SIZE_L, S = ASM_SIZE_S;
constexpr uint32_t BWL = B | W | L, WL = W | L, NONE = 0;

// The three words are given in the order byte, word, long. They are written out in full rather
// than computed, because the place of the size bits differs between instructions.
constexpr OpcodeVariant F(uint32_t src, uint32_t dst, uint32_t sizes, Encoder e, uint16_t b, uint16_t w, uint16_t l) {
  return {src, dst, sizes, e, b, w, l};
}
// A form with one word for every size.
constexpr OpcodeVariant F1(uint32_t src, uint32_t dst, uint32_t sizes, Encoder e, uint16_t word) {
  return {src, dst, sizes, e, word, word, word};
}
// For forms without a byte size, mainly those that write an address register. The byte slot
// repeats the word opcode just to fill the field, since the WL mask admits no byte suffix.
constexpr OpcodeVariant FWL(uint32_t src, uint32_t dst, Encoder e, uint16_t w, uint16_t l) {
  return {src, dst, WL, e, w, w, l};
}
// Both sizes carry the same word, so the width of the displacement is left to EncodeBranch. The
// target must be an absolute address, which is how a label in the source appears.
constexpr OpcodeVariant Branch(uint16_t word) { return F1(ABS, 0, L | S, EncodeBranch, word); }
constexpr OpcodeVariant Dbcc(uint16_t word) { return F1(DN, ABS, W, EncodeDbcc, word); }
// The DALT mask matters here: with An as operand, mode bits 001 would add 8 to the word and give
// the DBcc instruction, as 0x57C0 (SEQ) + 8 = 0x57C8 (DBEQ).
constexpr OpcodeVariant Scc(uint16_t word) { return F1(DALT, 0, B, EncodeSingleEa, word); }
constexpr OpcodeVariant NoOperand(uint16_t word) { return F1(0, 0, NONE, EncodeNoOperand, word); }
// Memory shift, register-count shift, immediate-count shift.
constexpr OpcodeVariant ShiftMemory(uint16_t word) { return F1(MALT, 0, W, EncodeSingleEa, word); }
// The size sits in bits 6 and 7, so word adds 0x40 and long 0x80: ASL starts from 0xE120 and gets
// 0xE120, 0xE160 and 0xE1A0. The value 3 in these bits is the memory shift, which therefore has a
// separate word and no size choice.
constexpr OpcodeVariant ShiftRegister(uint16_t b) { return F(DN, DN, BWL, EncodeShiftRegister, b, b + 0x40, b + 0x80); }
// Same layout as the register count, with bit 5 clear to mark the count as a literal: ASL has
// 0xE100 here against 0xE120 above. Both kinds share one encoder, which has to tell them apart by
// the operand or by that bit.
constexpr OpcodeVariant ShiftImmediate(uint16_t b) {
  return F(IMM, DN, BWL, EncodeShiftRegister, b, b + 0x40, b + 0x80);
}

// Bit 3 selects the memory variant, so 0xC100 works on two data registers and 0xC108 on two
// predecrement operands. No mixed pair exists. SBCD, ADDX and SUBX follow the same pattern.
constexpr OpcodeVariant ABCD[] = {F1(DN, DN, B, EncodeTwoRegisterForm, 0xC100),
                                  F1(AM_PREDEC, AM_PREDEC, B, EncodeTwoRegisterForm, 0xC108)};
// The masks overlap: an immediate to Dn fits both the first and the third form, and an immediate
// to An both the second and the last. The second form holds the ADDQ words for An, a shorter
// encoding that has room for 1 to 8 only. Keep the order of the forms when editing, as overlapping
// ones have different words. SUB is laid out the same way.
constexpr OpcodeVariant ADD[] = {
    F(IMM, DALT, BWL, EncodeImmediateArith, 0x0600, 0x0640, 0x0680), FWL(IMM, AN, EncodeQuickOrAddress, 0x5040, 0x5080),
    F(ALL, DN, BWL, EncodeEaToRegister, 0xD000, 0xD040, 0xD080),
    F(DN, MALT, BWL, EncodeRegisterToEa, 0xD100, 0xD140, 0xD180), FWL(ALL, AN, EncodeEaToRegister, 0xD0C0, 0xD1C0)};
constexpr OpcodeVariant ADDA[] = {FWL(ALL, AN, EncodeEaToRegister, 0xD0C0, 0xD1C0)};
constexpr OpcodeVariant ADDI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0600, 0x0640, 0x0680)};
// An needs its own form because a byte operation on an address register does not exist; apart from
// that the words are the same, as 0x5040 for a word add in both.
constexpr OpcodeVariant ADDQ[] = {F(IMM, DALT, BWL, EncodeQuick, 0x5000, 0x5040, 0x5080),
                                  FWL(IMM, AN, EncodeQuick, 0x5040, 0x5080)};
constexpr OpcodeVariant ADDX[] = {F(DN, DN, BWL, EncodeTwoRegisterForm, 0xD100, 0xD140, 0xD180),
                                  F(AM_PREDEC, AM_PREDEC, BWL, EncodeTwoRegisterForm, 0xD108, 0xD148, 0xD188)};
// The register-to-memory form must not take Dn: AND.B D0,D0 built from 0xC100 would be the word of
// ABCD D0,D0, and 0xC140 that of EXG. Two data registers therefore go through the first form. OR,
// ADD and SUB have the same clash with SBCD, ADDX and SUBX.
constexpr OpcodeVariant AND[] = {F(DATA, DN, BWL, EncodeEaToRegister, 0xC000, 0xC040, 0xC080),
                                 F(DN, MALT, BWL, EncodeRegisterToEa, 0xC100, 0xC140, 0xC180),
                                 F(IMM, DALT, BWL, EncodeImmediateArith, 0x0200, 0x0240, 0x0280),
                                 F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x023C),
                                 F1(IMM, AM_SR, W, EncodeImmediateWord, 0x027C)};
// The words for CCR and SR are the byte and word opcodes with the immediate mode, 0x3C, as
// destination: 0x0200 + 0x3C = 0x023C and 0x0240 + 0x3C = 0x027C. That is why the first is
// byte-sized and the second word-sized. ORI and EORI follow the same rule.
constexpr OpcodeVariant ANDI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0200, 0x0240, 0x0280),
                                  F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x023C),
                                  F1(IMM, AM_SR, W, EncodeImmediateWord, 0x027C)};
constexpr OpcodeVariant ASL[] = {ShiftMemory(0xE1C0), ShiftRegister(0xE120), ShiftImmediate(0xE100)};
constexpr OpcodeVariant ASR[] = {ShiftMemory(0xE0C0), ShiftRegister(0xE020), ShiftImmediate(0xE000)};
constexpr OpcodeVariant LSL[] = {ShiftMemory(0xE3C0), ShiftRegister(0xE128), ShiftImmediate(0xE108)};
constexpr OpcodeVariant LSR[] = {ShiftMemory(0xE2C0), ShiftRegister(0xE028), ShiftImmediate(0xE008)};
constexpr OpcodeVariant ROL[] = {ShiftMemory(0xE7C0), ShiftRegister(0xE138), ShiftImmediate(0xE118)};
constexpr OpcodeVariant ROR[] = {ShiftMemory(0xE6C0), ShiftRegister(0xE038), ShiftImmediate(0xE018)};
constexpr OpcodeVariant ROXL[] = {ShiftMemory(0xE5C0), ShiftRegister(0xE130), ShiftImmediate(0xE110)};
constexpr OpcodeVariant ROXR[] = {ShiftMemory(0xE4C0), ShiftRegister(0xE030), ShiftImmediate(0xE010)};

// Bit operations: register bit number, then immediate bit number.
constexpr std::array<OpcodeVariant, 4> BitForms(uint32_t memoryModes, uint16_t registerWord, uint16_t staticWord) {
  // Memory operands are handled as bytes and data registers as longs, so each way of giving the
  // bit number needs two forms. The pair shares one opcode word, because the mode bits of the
  // operand already tell the processor which size applies.
  return {F1(DN, memoryModes, B, EncodeRegisterToEa, registerWord), F1(DN, DN, L, EncodeRegisterToEa, registerWord),
          F1(IMM, memoryModes, B, EncodeStaticBit, staticWord), F1(IMM, DN, L, EncodeStaticBit, staticWord)};
}
constexpr auto BCHG = BitForms(MALT, 0x0140, 0x0840);
constexpr auto BCLR = BitForms(MALT, 0x0180, 0x0880);
constexpr auto BSET = BitForms(MALT, 0x01C0, 0x08C0);
// BTST changes nothing, so its operand need not be alterable and PC-relative addresses are
// allowed, unlike for the three instructions above.
constexpr auto BTST = BitForms(MEM_IMM, 0x0100, 0x0800);

constexpr OpcodeVariant CHK[] = {F1(DATA, DN, W, EncodeEaToRegister, 0x4180)};
constexpr OpcodeVariant CLR[] = {F(DALT, 0, BWL, EncodeSingleEa, 0x4200, 0x4240, 0x4280)};
// No form stores to memory from Dn, since a comparison has no result to store; CMP D0,(A0) matches
// nothing here. Memory against memory is left to CMPM.
constexpr OpcodeVariant CMP[] = {F(ALL, DN, BWL, EncodeEaToRegister, 0xB000, 0xB040, 0xB080),
                                 FWL(ALL, AN, EncodeEaToRegister, 0xB0C0, 0xB1C0),
                                 F(IMM, DALT, BWL, EncodeImmediateArith, 0x0C00, 0x0C40, 0x0C80)};
constexpr OpcodeVariant CMPA[] = {FWL(ALL, AN, EncodeEaToRegister, 0xB0C0, 0xB1C0)};
constexpr OpcodeVariant CMPI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0C00, 0x0C40, 0x0C80)};
constexpr OpcodeVariant CMPM[] = {F(AM_POSTINC, AM_POSTINC, BWL, EncodeTwoRegisterForm, 0xB108, 0xB148, 0xB188)};
constexpr OpcodeVariant DIVS[] = {F1(DATA, DN, W, EncodeEaToRegister, 0x81C0)};
constexpr OpcodeVariant DIVU[] = {F1(DATA, DN, W, EncodeEaToRegister, 0x80C0)};
// EOR has no form that reads memory into a register, so Dn is allowed as destination here, where
// AND excludes it. An stays excluded, because 0xB100 with mode bits 001 is 0xB108, the word of
// CMPM.
constexpr OpcodeVariant EOR[] = {F(DN, DALT, BWL, EncodeRegisterToEa, 0xB100, 0xB140, 0xB180),
                                 F(IMM, DALT, BWL, EncodeImmediateArith, 0x0A00, 0x0A40, 0x0A80),
                                 F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x0A3C),
                                 F1(IMM, AM_SR, W, EncodeImmediateWord, 0x0A7C)};
constexpr OpcodeVariant EORI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0A00, 0x0A40, 0x0A80),
                                  F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x0A3C),
                                  F1(IMM, AM_SR, W, EncodeImmediateWord, 0x0A7C)};
// The third form is meant for one data and one address register, but its mask also fits a pair of
// the same kind. The words differ, so the two exact forms have to stay ahead of it.
constexpr OpcodeVariant EXG[] = {F1(DN, DN, L, EncodeExg, 0xC140), F1(AN, AN, L, EncodeExg, 0xC148),
                                 F1(REG, REG, L, EncodeExg, 0xC188)};
constexpr OpcodeVariant EXT[] = {FWL(DN, 0, EncodeRegisterOnly, 0x4880, 0x48C0)};
constexpr OpcodeVariant ILLEGAL[] = {NoOperand(0x4AFC)};
constexpr OpcodeVariant JMP[] = {F1(CTRL, 0, NONE, EncodeSingleEa, 0x4EC0)};
constexpr OpcodeVariant JSR[] = {F1(CTRL, 0, NONE, EncodeSingleEa, 0x4E80)};
constexpr OpcodeVariant LEA[] = {F1(CTRL, AN, L, EncodeEaToRegister, 0x41C0)};
constexpr OpcodeVariant LINK[] = {F1(AN, IMM, NONE, EncodeLink, 0x4E50)};
// MOVE keeps its size in bits 12 and 13 with an order of its own: 1 is byte, 3 is word and 2 is
// long, hence 0x1000, 0x3000, 0x2000. Moves to and from CCR are word-sized, although the logical
// immediates treat CCR as a byte. Bit 3 gives the direction of the USP pair, 0x4E60 to USP and
// 0x4E68 from it.
constexpr OpcodeVariant MOVE[] = {F(ALL, DALT, BWL, EncodeMove, 0x1000, 0x3000, 0x2000),
                                  FWL(ALL, AN, EncodeMove, 0x3000, 0x2000),
                                  F1(DATA, AM_CCR, W, EncodeSingleEa, 0x44C0),
                                  F1(DATA, AM_SR, W, EncodeSingleEa, 0x46C0),
                                  F1(AM_CCR, DALT, W, EncodeMoveFromStatus, 0x42C0),
                                  F1(AM_SR, DALT, W, EncodeMoveFromStatus, 0x40C0),
                                  F1(AN, AM_USP, L, EncodeMoveUsp, 0x4E60),
                                  F1(AM_USP, AN, L, EncodeMoveUsp, 0x4E68)};
constexpr OpcodeVariant MOVEA[] = {FWL(ALL, AN, EncodeMove, 0x3000, 0x2000)};
// Bit 0 gives the direction: 0x4E7A reads a control register and 0x4E7B writes one.
constexpr OpcodeVariant MOVEC[] = {F1(CONTROL_REG, REG, L, EncodeMovec, 0x4E7A),
                                   F1(REG, CONTROL_REG, L, EncodeMovec, 0x4E7B)};
// Starting from 0x0108, 0x40 selects long and 0x80 the direction from register to memory, so a
// long store is 0x01C8. The processor knows only the displacement mode; the last two forms let a
// plain (An) be written and use the same words.
constexpr OpcodeVariant MOVEP[] = {
    FWL(DN, AM_DISP, EncodeMovep, 0x0188, 0x01C8), FWL(AM_DISP, DN, EncodeMovep, 0x0108, 0x0148),
    FWL(DN, AM_IND, EncodeMovep, 0x0188, 0x01C8), FWL(AM_IND, DN, EncodeMovep, 0x0108, 0x0148)};
constexpr OpcodeVariant MOVEQ[] = {F1(IMM, DN, L, EncodeMoveq, 0x7000)};
// Both directions have identical words, because this instruction keeps its direction and register
// in the extension word; EncodeMoves has to take them from the operands.
constexpr OpcodeVariant MOVES[] = {F(REG, MALT, BWL, EncodeMoves, 0x0E00, 0x0E40, 0x0E80),
                                   F(MALT, REG, BWL, EncodeMoves, 0x0E00, 0x0E40, 0x0E80)};
constexpr OpcodeVariant MULS[] = {F1(DATA, DN, W, EncodeEaToRegister, 0xC1C0)};
constexpr OpcodeVariant MULU[] = {F1(DATA, DN, W, EncodeEaToRegister, 0xC0C0)};
constexpr OpcodeVariant NBCD[] = {F1(DALT, 0, B, EncodeSingleEa, 0x4800)};
constexpr OpcodeVariant NEG[] = {F(DALT, 0, BWL, EncodeSingleEa, 0x4400, 0x4440, 0x4480)};
constexpr OpcodeVariant NEGX[] = {F(DALT, 0, BWL, EncodeSingleEa, 0x4000, 0x4040, 0x4080)};
constexpr OpcodeVariant NOP[] = {NoOperand(0x4E71)};
constexpr OpcodeVariant NOT[] = {F(DALT, 0, BWL, EncodeSingleEa, 0x4600, 0x4640, 0x4680)};
constexpr OpcodeVariant OR[] = {F(DATA, DN, BWL, EncodeEaToRegister, 0x8000, 0x8040, 0x8080),
                                F(DN, MALT, BWL, EncodeRegisterToEa, 0x8100, 0x8140, 0x8180),
                                F(IMM, DALT, BWL, EncodeImmediateArith, 0x0000, 0x0040, 0x0080),
                                F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x003C),
                                F1(IMM, AM_SR, W, EncodeImmediateWord, 0x007C)};
constexpr OpcodeVariant ORI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0000, 0x0040, 0x0080),
                                 F1(IMM, AM_CCR, B, EncodeImmediateToCcr, 0x003C),
                                 F1(IMM, AM_SR, W, EncodeImmediateWord, 0x007C)};
// Shares 0x4840 with SWAP. The two stay distinct only because CTRL excludes Dn, whose mode bits
// are 000, while SWAP accepts nothing else.
constexpr OpcodeVariant PEA[] = {F1(CTRL, 0, L, EncodeSingleEa, 0x4840)};
constexpr OpcodeVariant RESET[] = {NoOperand(0x4E70)};
constexpr OpcodeVariant RTD[] = {F1(IMM, 0, NONE, EncodeImmediateWord, 0x4E74)};
constexpr OpcodeVariant RTE[] = {NoOperand(0x4E73)};
constexpr OpcodeVariant RTR[] = {NoOperand(0x4E77)};
constexpr OpcodeVariant RTS[] = {NoOperand(0x4E75)};
constexpr OpcodeVariant SBCD[] = {F1(DN, DN, B, EncodeTwoRegisterForm, 0x8100),
                                  F1(AM_PREDEC, AM_PREDEC, B, EncodeTwoRegisterForm, 0x8108)};
constexpr OpcodeVariant STOP[] = {F1(IMM, 0, NONE, EncodeImmediateWord, 0x4E72)};
constexpr OpcodeVariant SUB[] = {
    F(IMM, DALT, BWL, EncodeImmediateArith, 0x0400, 0x0440, 0x0480), FWL(IMM, AN, EncodeQuickOrAddress, 0x5140, 0x5180),
    F(ALL, DN, BWL, EncodeEaToRegister, 0x9000, 0x9040, 0x9080),
    F(DN, MALT, BWL, EncodeRegisterToEa, 0x9100, 0x9140, 0x9180), FWL(ALL, AN, EncodeEaToRegister, 0x90C0, 0x91C0)};
constexpr OpcodeVariant SUBA[] = {FWL(ALL, AN, EncodeEaToRegister, 0x90C0, 0x91C0)};
constexpr OpcodeVariant SUBI[] = {F(IMM, DALT, BWL, EncodeImmediateArith, 0x0400, 0x0440, 0x0480)};
constexpr OpcodeVariant SUBQ[] = {F(IMM, DALT, BWL, EncodeQuick, 0x5100, 0x5140, 0x5180),
                                  FWL(IMM, AN, EncodeQuick, 0x5140, 0x5180)};
constexpr OpcodeVariant SUBX[] = {F(DN, DN, BWL, EncodeTwoRegisterForm, 0x9100, 0x9140, 0x9180),
                                  F(AM_PREDEC, AM_PREDEC, BWL, EncodeTwoRegisterForm, 0x9108, 0x9148, 0x9188)};
constexpr OpcodeVariant SWAP[] = {F1(DN, 0, W, EncodeRegisterOnly, 0x4840)};
// Uses the size value 3 that TST leaves free. An immediate operand would turn 0x4AC0 into 0x4AFC,
// the ILLEGAL word, and DALT keeps it out.
constexpr OpcodeVariant TAS[] = {F1(DALT, 0, B, EncodeSingleEa, 0x4AC0)};
constexpr OpcodeVariant TRAP[] = {F1(IMM, 0, NONE, EncodeTrap, 0x4E40)};
constexpr OpcodeVariant TRAPV[] = {NoOperand(0x4E76)};
constexpr OpcodeVariant TST[] = {F(DALT, 0, BWL, EncodeSingleEa, 0x4A00, 0x4A40, 0x4A80)};
constexpr OpcodeVariant UNLK[] = {F1(AN, 0, NONE, EncodeRegisterOnly, 0x4E58)};

// The condition families: one form each, the condition in bits 8 to 11.
constexpr OpcodeVariant BRA[] = {Branch(0x6000)}, BSR[] = {Branch(0x6100)}, BHI[] = {Branch(0x6200)},
                        BLS[] = {Branch(0x6300)}, BCC[] = {Branch(0x6400)}, BCS[] = {Branch(0x6500)},
                        BNE[] = {Branch(0x6600)}, BEQ[] = {Branch(0x6700)}, BVC[] = {Branch(0x6800)},
                        BVS[] = {Branch(0x6900)}, BPL[] = {Branch(0x6A00)}, BMI[] = {Branch(0x6B00)},
                        BGE[] = {Branch(0x6C00)}, BLT[] = {Branch(0x6D00)}, BGT[] = {Branch(0x6E00)},
                        BLE[] = {Branch(0x6F00)};
// Conditions 0 and 1 are true and false in this family and in Scc, while the branches use these
// places for BRA and BSR. DBF loops on the counter alone, since its condition never holds, which
// makes it the twin of DBRA.
constexpr OpcodeVariant DBT[] = {Dbcc(0x50C8)}, DBF[] = {Dbcc(0x51C8)}, DBHI[] = {Dbcc(0x52C8)},
                        DBLS[] = {Dbcc(0x53C8)}, DBCC[] = {Dbcc(0x54C8)}, DBCS[] = {Dbcc(0x55C8)},
                        DBNE[] = {Dbcc(0x56C8)}, DBEQ[] = {Dbcc(0x57C8)}, DBVC[] = {Dbcc(0x58C8)},
                        DBVS[] = {Dbcc(0x59C8)}, DBPL[] = {Dbcc(0x5AC8)}, DBMI[] = {Dbcc(0x5BC8)},
                        DBGE[] = {Dbcc(0x5CC8)}, DBLT[] = {Dbcc(0x5DC8)}, DBGT[] = {Dbcc(0x5EC8)},
                        DBLE[] = {Dbcc(0x5FC8)};
constexpr OpcodeVariant ST[] = {Scc(0x50C0)}, SF[] = {Scc(0x51C0)}, SHI[] = {Scc(0x52C0)}, SLS[] = {Scc(0x53C0)},
                        SCC[] = {Scc(0x54C0)}, SCS[] = {Scc(0x55C0)}, SNE[] = {Scc(0x56C0)}, SEQ[] = {Scc(0x57C0)},
                        SVC[] = {Scc(0x58C0)}, SVS[] = {Scc(0x59C0)}, SPL[] = {Scc(0x5AC0)}, SMI[] = {Scc(0x5BC0)},
                        SGE[] = {Scc(0x5CC0)}, SLT[] = {Scc(0x5DC0)}, SGT[] = {Scc(0x5EC0)}, SLE[] = {Scc(0x5FC0)};

// The array size is deduced, so the form count cannot drift from the list when a form is added.
// The entry keeps a pointer to the forms, which works in a constant table because they have static
// storage.
template <size_t N>
constexpr MnemonicEntry I(const char* name, const OpcodeVariant (&forms)[N]) {
  return {name, forms, static_cast<uint8_t>(N), 1, nullptr};
}
// The bit operations need this overload: a function such as BitForms can return a std::array but
// not a built-in array.
template <size_t N>
constexpr MnemonicEntry I(const char* name, const std::array<OpcodeVariant, N>& forms) {
  return {name, forms.data(), static_cast<uint8_t>(N), 1, nullptr};
}
// Entries without forms, where the handler receives the operand text unparsed. MOVEM is entered
// this way although it is an instruction, as its register list is not covered by the mode masks.
constexpr MnemonicEntry D(const char* name, DirectiveHandler handler) { return {name, nullptr, 0, 0, handler}; }

// Synonyms (BHS, BLO, DBRA, SHS ...) share the forms of their twin.
constexpr MnemonicEntry MNEMONIC_TABLE[] = {
    I("ABCD", ABCD),
    I("ADD", ADD),
    I("ADDA", ADDA),
    I("ADDI", ADDI),
    I("ADDQ", ADDQ),
    I("ADDX", ADDX),
    I("AND", AND),
    I("ANDI", ANDI),
    I("ASL", ASL),
    I("ASR", ASR),
    I("BCC", BCC),
    I("BCHG", BCHG),
    I("BCLR", BCLR),
    I("BCS", BCS),
    I("BEQ", BEQ),
    I("BGE", BGE),
    I("BGT", BGT),
    I("BHI", BHI),
    I("BHS", BCC),
    I("BLE", BLE),
    I("BLO", BCS),
    I("BLS", BLS),
    I("BLT", BLT),
    I("BMI", BMI),
    I("BNE", BNE),
    I("BPL", BPL),
    I("BRA", BRA),
    I("BSET", BSET),
    I("BSR", BSR),
    I("BTST", BTST),
    I("BVC", BVC),
    I("BVS", BVS),
    I("CHK", CHK),
    I("CLR", CLR),
    I("CMP", CMP),
    I("CMPA", CMPA),
    I("CMPI", CMPI),
    I("CMPM", CMPM),
    I("DBCC", DBCC),
    I("DBCS", DBCS),
    I("DBEQ", DBEQ),
    I("DBF", DBF),
    I("DBGE", DBGE),
    I("DBGT", DBGT),
    I("DBHI", DBHI),
    I("DBHS", DBCC),
    I("DBLE", DBLE),
    I("DBLO", DBCS),
    I("DBLS", DBLS),
    I("DBLT", DBLT),
    I("DBMI", DBMI),
    I("DBNE", DBNE),
    I("DBPL", DBPL),
    I("DBRA", DBF),
    I("DBT", DBT),
    I("DBVC", DBVC),
    I("DBVS", DBVS),
    D("DC", DirectiveDc),
    D("DCB", DirectiveDcb),
    I("DIVS", DIVS),
    I("DIVU", DIVU),
    D("DS", DirectiveDs),
    D("END", DirectiveEnd),
    I("EOR", EOR),
    I("EORI", EORI),
    D("EQU", DirectiveEqu),
    I("EXG", EXG),
    I("EXT", EXT),
    I("ILLEGAL", ILLEGAL),
    I("JMP", JMP),
    I("JSR", JSR),
    I("LEA", LEA),
    I("LINK", LINK),
    I("LSL", LSL),
    I("LSR", LSR),
    I("MOVE", MOVE),
    I("MOVEA", MOVEA),
    I("MOVEC", MOVEC),
    D("MOVEM", EncodeMovem),
    I("MOVEP", MOVEP),
    I("MOVEQ", MOVEQ),
    I("MOVES", MOVES),
    I("MULS", MULS),
    I("MULU", MULU),
    I("NBCD", NBCD),
    I("NEG", NEG),
    I("NEGX", NEGX),
    I("NOP", NOP),
    I("NOT", NOT),
    I("OR", OR),
    D("ORG", DirectiveOrg),
    I("ORI", ORI),
    I("PEA", PEA),
    D("REG", DirectiveReg),
    I("RESET", RESET),
    I("ROL", ROL),
    I("ROR", ROR),
    I("ROXL", ROXL),
    I("ROXR", ROXR),
    I("RTD", RTD),
    I("RTE", RTE),
    I("RTR", RTR),
    I("RTS", RTS),
    I("SBCD", SBCD),
    I("SCC", SCC),
    I("SCS", SCS),
    I("SEQ", SEQ),
    D("SET", DirectiveSet),
    I("SF", SF),
    I("SGE", SGE),
    I("SGT", SGT),
    I("SHI", SHI),
    I("SHS", SCC),
    I("SLE", SLE),
    I("SLO", SCS),
    I("SLS", SLS),
    I("SLT", SLT),
    I("SMI", SMI),
    I("SNE", SNE),
    I("SPL", SPL),
    I("ST", ST),
    I("STOP", STOP),
    I("SUB", SUB),
    I("SUBA", SUBA),
    I("SUBI", SUBI),
    I("SUBQ", SUBQ),
    I("SUBX", SUBX),
    I("SVC", SVC),
    I("SVS", SVS),
    I("SWAP", SWAP),
    I("TAS", TAS),
    I("TRAP", TRAP),
    I("TRAPV", TRAPV),
    I("TST", TST),
    I("UNLK", UNLK),
};

// The comparison is strict, so a name entered twice fails as well as one out of order. A prefix
// comes first: DC, then DCB, then DIVS.
constexpr bool IsSorted() {
  for (size_t i = 1; i < std::size(MNEMONIC_TABLE); ++i) {
    if (!(std::string_view(MNEMONIC_TABLE[i - 1].name) < std::string_view(MNEMONIC_TABLE[i].name))) return false;
  }
  return true;
}
static_assert(IsSorted(), "the lookup is a binary search");
// Catches an entry lost or added by accident; change the number together with the table.
static_assert(std::size(MNEMONIC_TABLE) == 135);

}  // namespace

// The name must be a terminated string in upper case, as the comparison is exact. The result
// points into the constant table, so it stays valid and must not be freed.
const MnemonicEntry* FindMnemonic(const char* name) {
  const auto* end = std::end(MNEMONIC_TABLE);
  const auto* it = std::lower_bound(std::begin(MNEMONIC_TABLE), end, name,
                                    [](const MnemonicEntry& e, const char* n) { return std::strcmp(e.name, n) < 0; });
  // lower_bound gives the first entry not less than the name, which need not be equal: BFX lands
  // on BGE and is rejected by the second test. A name after UNLK gives end, which must be ruled
  // out before it is read.
  if (it == end || std::strcmp(it->name, name) != 0) return nullptr;
  return it;
}

// Operands: addressing-mode classification and register lists.
#pragma once

#include <cstdint>

enum AddressingModeBits : uint32_t {
  AM_DN = 0x1,
  AM_AN = 0x2,
  AM_IND = 0x4,
  AM_POSTINC = 0x8,
  AM_PREDEC = 0x10,
  AM_DISP = 0x20,
  AM_INDEX = 0x40,
  AM_ABS_W = 0x80,
  AM_ABS_L = 0x100,
  AM_PC_DISP = 0x200,
  AM_PC_INDEX = 0x400,
  AM_IMM = 0x800,
  AM_SR = 0x1000,
  AM_CCR = 0x2000,
  AM_USP = 0x4000,
  AM_SFC = 0x8000,
  AM_DFC = 0x10000,
  AM_VBR = 0x20000,
};

struct ParsedOperand {
  uint32_t mode;
  int32_t value;  // data, displacement, absolute address or PC-relative target
  uint8_t reg;
  uint8_t indexReg;   // 0-7 D0-D7, 8-15 A0-A7
  uint8_t indexSize;  // 2 word, 4 long
  bool known;
  // (PC) and (PC,Xn) written without an expression carry a displacement of 0,
  // not a target address.
  bool pcDisplacement;
};

// Returns the text after the operand, or none (with 1025 or the code of a
// failed expression).
const char* ParseEffectiveAddress(const char* text, ParsedOperand* out, uint32_t* code);
// Mask bit n is register n (D0-D7 = 0-7, A0-A7 = 8-15).
const char* ParseRegisterList(const char* text, uint16_t* mask, uint32_t* code);

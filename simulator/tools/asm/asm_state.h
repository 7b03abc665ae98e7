// The state of one assembly run, shared by the assembler's modules, and the
// one way out for what the run emits. One run at a time; the driver resets
// the state before each pass and decides where pass 2's output goes.
#pragma once

#include <cstdint>

enum AsmSize : uint8_t {
  ASM_SIZE_NONE = 0,
  ASM_SIZE_B = 1,
  ASM_SIZE_W = 2,
  ASM_SIZE_L = 4,
  ASM_SIZE_S = 8,
};

// Characters of a line, its newline not counted.
constexpr int ASM_LINE_MAX = 255;

// The 24-bit address space. No DS or DCB block passes its end, and no run
// emits more bytes than fill it once, so that a few short lines cannot make a
// program file of any size.
constexpr uint32_t ASM_ADDRESS_SPACE_SIZE = 0x1000000;

// Where emitted values go. The driver points it at the program file and the
// listing in pass 2; pass 1 has none, so it only sizes the lines.
struct AsmOutput {
  // An instruction or data value of 1, 2 or 4 bytes at an address.
  void (*value)(uint32_t address, uint32_t value, int size);
  // One unit of a DCB block, which the listing does not show.
  void (*blockValue)(uint32_t address, uint32_t value, int size);
  // The location counter moved before the line emitted anything.
  void (*locationMoved)(uint32_t location);
  // The value an EQU or SET line gives its label.
  void (*equate)(uint32_t value);
};

struct AsmRunState {
  bool pass2 = false;
  uint32_t location = 0;  // unsigned so that a run past 4 GB wraps instead of overflowing
  int32_t lineNumber = 0;
  bool ended = false;  // set by END: the pass stops after this line
  uint32_t errorCount = 0;
  uint32_t warningCount = 0;
  uint32_t emitted = 0;      // bytes emitted by this pass, at most ASM_ADDRESS_SPACE_SIZE
  bool emitRefused = false;  // the line had a value past that bound, which was not emitted
  const AsmOutput* output = nullptr;
};

extern AsmRunState AsmRun;

// Whether bytes more stay within what one run may emit.
inline bool EmitFits(uint64_t bytes) { return bytes <= ASM_ADDRESS_SPACE_SIZE - AsmRun.emitted; }
// Writes a value (masked to its size) at the location counter when there is
// an output, then the location counter moves by size, in both passes. A value
// that does not fit (EmitFits) is not written and sets emitRefused.
void EmitAndAdvance(uint32_t value, int size);
// count units of one value, then the location counter moves past them; the
// caller has made sure that they fit.
void EmitBlock(uint32_t value, int unit, uint32_t count);
// Sets the location counter before anything of the line is emitted.
void MoveLocation(uint32_t location);
void EmitEquate(uint32_t value);

// The line-code rule: the offer wins only over a code below its class base.
inline void OfferCode(uint32_t* code, uint32_t offered) {
  if (*code < (offered & ~0xFFu)) *code = offered;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// End of a token: white space or the end of the text.
inline bool IsEnd(char c) { return c == '\0' || IsBlank(c); }

// End of an operand: white space, a comma or the end of the text.
inline bool IsOperandEnd(char c) { return c == ',' || IsEnd(c); }

inline bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '$' || c == '.' || c == '_'; }

const char* SkipBlanks(const char* text);

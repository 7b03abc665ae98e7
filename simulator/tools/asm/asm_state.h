// State shared by the assembler's modules for the duration of one run.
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

extern bool AsmPass2;
extern uint32_t AsmLocation;  // unsigned so that a run past 4 GB wraps instead of overflowing
extern int32_t AsmLineNumber;
extern bool AsmEnded;
extern uint32_t AsmErrorCount;
extern uint32_t AsmWarningCount;
extern bool AsmListingWanted;
extern char AsmSourceLine[ASM_LINE_MAX + 2];  // the line as read, with its newline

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

// Directives: entries of the mnemonic table with handlers of their own.
#pragma once

#include <cstdint>

#include "simulator/tools/asm/asm_state.h"

void DirectiveOrg(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveEnd(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveEqu(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveSet(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveDc(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveDcb(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveDs(AsmSize size, const char* label, const char* operands, uint32_t* code);
void DirectiveReg(AsmSize size, const char* label, const char* operands, uint32_t* code);

// Copies a quoted string after its opening quote, two quotes standing for
// one, ends it with four zero bytes and returns the text after the closing
// quote (the end of the line when there is none). Copies at most capacity - 4
// characters.
const char* CopyQuotedString(const char* text, char* buffer, int capacity, int* length);

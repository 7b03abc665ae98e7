// One source line: comment, label, mnemonic with its size, operand field.
#pragma once

#include <cstdint>

#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/asm_table.h"

// out must hold as many characters as in, and its terminator.
void UpcaseOutsideQuotes(char* out, const char* in);
void AssembleLine(const char* line, uint32_t* code);
// Aligns an instruction to an even address and defines its label there;
// false when the line must end.
bool StartInstruction(const char* label, uint32_t* code);
// Returns the text after the mnemonic and its suffix, or none.
const char* LookupMnemonic(const char* text, const MnemonicEntry** entry, AsmSize* size, uint32_t* code);

#pragma once
// Turns the instruction at an address of simulated RAM into one line of text.
// Memory is read through the debugger's peeks, so a breakpoint shows the word
// it replaced, and nothing is written.
//
// Line layout: the address in 8 hexadecimal digits at column 0, ':' at 8, the
// mnemonic from column 12, the operands from column 25, and for branches the
// target address from column 46.

#include <cstdint>

constexpr uint32_t DISASM_MNEMONIC_COLUMN = 12;
constexpr uint32_t DISASM_OPERAND_COLUMN = 25;
constexpr uint32_t DISASM_TARGET_COLUMN = 46;

// The caller's *length characters are filled with blanks, the line is written
// and NUL-terminated within them, and *length becomes the length of the text.
// Returns the address after the instruction and its extension words.
uint32_t DisassembleInstruction(uint32_t address, char* line, uint32_t* length);

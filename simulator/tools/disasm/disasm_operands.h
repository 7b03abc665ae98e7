#pragma once
// Operand texts of the disassembler. Each writer appends to out and advances
// *address over the extension words it reads.

#include <cstdint>
#include <string>

enum DisasmSize : uint8_t { DISASM_BYTE = 0, DISASM_WORD = 1, DISASM_LONG = 2 };

void FormatHex(std::string& out, uint32_t value, int digits);
// eaField: mode in bits 3 to 5, register in bits 0 to 2.
void FormatEffectiveAddress(std::string& out, uint16_t eaField, uint32_t* address, DisasmSize size);
void FormatImmediate(std::string& out, uint32_t* address, DisasmSize size);
// MOVEM's mask; for the -(An) mode of word the bits run from A7 up to D0.
void FormatRegisterList(std::string& out, uint16_t word, uint16_t mask);

// The symbol table of one run: a hash table keyed by the 8 significant
// characters, so that a lookup costs the same however many symbols a program
// defines.
#pragma once

#include <cstdint>

constexpr int SYMBOL_NAME_MAX = 8;

enum SymbolFlag : uint8_t {
  SYMBOL_DEFINED_PASS2 = 1,
  SYMBOL_SET = 2,
  SYMBOL_REGISTER_LIST = 4,
};

struct SymbolNode {
  char name[SYMBOL_NAME_MAX + 1];
  int32_t value;
  uint8_t flags;
};

// Reads a name (first character as is, then letters, digits, "$", "." and
// "_"), keeping the first 8 characters. Returns the text after the name.
const char* ReadSymbolName(const char* text, char name[SYMBOL_NAME_MAX + 1]);

// Without insert, a missing name offers 769 and gives none; with insert an
// existing name offers 771 and gives the existing node. Nodes stay where they
// are until the table is freed.
SymbolNode* SymbolLookup(const char* name, bool insert, uint32_t* code);
SymbolNode* SymbolFind(const char* name);
SymbolNode* DefineSymbol(const char* name, int32_t value, bool pass2, uint32_t* code);
void SymbolTableFree();

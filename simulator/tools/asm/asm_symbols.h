// The symbol table: 27 buckets of name-ordered lists, alive for one run.
#pragma once

#include <cstdint>

constexpr int SYMBOL_NAME_MAX = 8;
constexpr int SYMBOL_BUCKETS = 27;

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

int SymbolHash(const char* name);
// Without insert, a missing name offers 769 and gives none; with insert an
// existing name offers 771 and gives the existing node.
SymbolNode* SymbolLookup(const char* name, bool insert, uint32_t* code);
SymbolNode* SymbolFind(const char* name);
SymbolNode* DefineSymbol(const char* name, int32_t value, bool pass2, uint32_t* code);
void SymbolTableFree();

#include "simulator/tools/asm/asm_symbols.h"

#include <array>
#include <cstring>
#include <list>
#include <memory>

#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/assembler.h"

namespace {

using Bucket = std::list<SymbolNode>;
std::unique_ptr<std::array<Bucket, SYMBOL_BUCKETS>> Buckets;

Bucket& BucketOf(const char* name) {
  if (!Buckets) Buckets = std::make_unique<std::array<Bucket, SYMBOL_BUCKETS>>();
  return (*Buckets)[SymbolHash(name)];
}

}  // namespace

const char* ReadSymbolName(const char* text, char name[SYMBOL_NAME_MAX + 1]) {
  int n = 0;
  const char* p = text;
  if (*p != '\0') {
    name[n++] = *p++;
    while (IsNameChar(*p)) {
      if (n < SYMBOL_NAME_MAX) name[n++] = *p;
      ++p;
    }
  }
  name[n] = '\0';
  return p;
}

int SymbolHash(const char* name) {
  int sum = 0;
  for (const char* p = name; *p != '\0'; ++p) sum += IsLetter(*p) ? *p - 'A' : 26;
  return sum % SYMBOL_BUCKETS;
}

SymbolNode* SymbolLookup(const char* name, bool insert, uint32_t* code) {
  Bucket& bucket = BucketOf(name);
  auto it = bucket.begin();
  while (it != bucket.end() && std::strcmp(it->name, name) < 0) ++it;
  if (it != bucket.end() && std::strcmp(it->name, name) == 0) {
    if (insert) OfferCode(code, ASM_MULTIPLY_DEFINED);
    return &*it;
  }
  if (!insert) {
    OfferCode(code, ASM_UNDEFINED_SYMBOL);
    return nullptr;
  }
  SymbolNode node{};
  std::strncpy(node.name, name, SYMBOL_NAME_MAX);
  return &*bucket.insert(it, node);
}

SymbolNode* SymbolFind(const char* name) {
  uint32_t ignored = 0;
  return SymbolLookup(name, false, &ignored);
}

SymbolNode* DefineSymbol(const char* name, int32_t value, bool pass2, uint32_t* code) {
  if (!pass2) {
    uint32_t found = 0;
    SymbolNode* node = SymbolLookup(name, true, &found);
    OfferCode(code, found);
    if (found == 0) {
      node->value = value;
      node->flags = 0;
    }
    return node;
  }
  SymbolNode* node = SymbolLookup(name, false, code);
  if (node == nullptr) return nullptr;
  if (node->value != value) OfferCode(code, ASM_PHASE_ERROR);
  node->flags |= SYMBOL_DEFINED_PASS2;
  return node;
}

void SymbolTableFree() { Buckets.reset(); }

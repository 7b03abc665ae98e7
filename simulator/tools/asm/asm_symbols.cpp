#include "simulator/tools/asm/asm_symbols.h"

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "simulator/tools/asm/asm_state.h"
#include "simulator/tools/asm/assembler.h"

namespace {

// Open addressing over indices into a deque: the deque keeps the nodes in
// place as the table grows, so callers may hold a node across insertions. A
// slot keeps the low half of its node's hash, which places it when the table
// grows and lets a probe read a node only when that half matches. Slots and
// nodes stay small because at this size the table's cost is the memory it
// touches.
struct SymbolSlot {
  uint32_t hash;
  uint32_t index;  // index + 1 of the node; 0 marks a free slot
};
struct SymbolTable {
  std::deque<SymbolNode> nodes;
  std::vector<SymbolSlot> slots;
};
std::unique_ptr<SymbolTable> Table;

// A name of at most 8 characters packed into one word is its own key.
uint64_t PackName(const char* name) {
  uint64_t key = 0;
  for (int i = 0; i < SYMBOL_NAME_MAX && name[i] != '\0'; ++i) {
    key |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  }
  return key;
}

// Numbered labels differ in a few bits of a few bytes; the mix spreads them
// over the whole table.
uint64_t Mix(uint64_t key) {
  key ^= key >> 33;
  key *= 0xFF51AFD7ED558CCDull;
  key ^= key >> 33;
  key *= 0xC4CEB9FE1A85EC53ull;
  key ^= key >> 33;
  return key;
}

void Grow(SymbolTable& table) {
  std::vector<SymbolSlot> slots(table.slots.empty() ? 64 : table.slots.size() * 2, SymbolSlot{0, 0});
  const size_t mask = slots.size() - 1;
  for (const SymbolSlot& old : table.slots) {
    if (old.index == 0) continue;
    size_t slot = old.hash & mask;
    while (slots[slot].index != 0) slot = (slot + 1) & mask;
    slots[slot] = old;
  }
  table.slots = std::move(slots);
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

SymbolNode* SymbolLookup(const char* name, bool insert, uint32_t* code) {
  if (!Table) Table = std::make_unique<SymbolTable>();
  SymbolTable& table = *Table;
  if (table.slots.empty()) Grow(table);
  const uint64_t key = PackName(name);
  const auto hash = static_cast<uint32_t>(Mix(key));
  const size_t mask = table.slots.size() - 1;
  size_t slot = hash & mask;
  for (; table.slots[slot].index != 0; slot = (slot + 1) & mask) {
    if (table.slots[slot].hash != hash) continue;
    SymbolNode& node = table.nodes[table.slots[slot].index - 1];
    if (PackName(node.name) == key) {
      if (insert) OfferCode(code, ASM_MULTIPLY_DEFINED);
      return &node;
    }
  }
  if (!insert) {
    OfferCode(code, ASM_UNDEFINED_SYMBOL);
    return nullptr;
  }
  SymbolNode& node = table.nodes.emplace_back();
  std::strncpy(node.name, name, SYMBOL_NAME_MAX);
  table.slots[slot] = SymbolSlot{hash, static_cast<uint32_t>(table.nodes.size())};
  if (table.nodes.size() * 2 > table.slots.size()) Grow(table);
  return &node;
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

void SymbolTableFree() { Table.reset(); }

#pragma once
// A memory device that writes down every bus access it serves, so a test can
// pin the order of an instruction's accesses. It sits at the top of the
// address space, where abs.W addresses 0x8000 to 0xFFFF land too; run code
// from it to see the instruction's fetches in the same log.
//
// Entries read "rw ff0002": r or w, the size (b, w, l), the 24-bit address.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator/core/bus.h"

namespace logging_device {

constexpr uint32_t BASE = 0xFF0000;
constexpr uint32_t SIZE = 0x10000;

inline std::vector<uint8_t> Memory(SIZE);
inline std::vector<std::string> Log;

inline void Note(char kind, char size, uint32_t offset) {
  char entry[16];
  std::snprintf(entry, sizeof entry, "%c%c %06x", kind, size, BASE + offset);
  Log.push_back(entry);
}

inline uint16_t WordAt(uint32_t offset) {
  return static_cast<uint16_t>(Memory[offset % SIZE] << 8 | Memory[(offset + 1) % SIZE]);
}
inline void StoreWord(uint32_t offset, uint32_t v) {
  Memory[offset % SIZE] = static_cast<uint8_t>(v >> 8);
  Memory[(offset + 1) % SIZE] = static_cast<uint8_t>(v);
}

inline uint8_t ReadByte(uint32_t offset) {
  Note('r', 'b', offset);
  return Memory[offset % SIZE];
}
inline uint16_t ReadWord(uint32_t offset) {
  Note('r', 'w', offset);
  return WordAt(offset);
}
inline uint32_t ReadLong(uint32_t offset) {
  Note('r', 'l', offset);
  return static_cast<uint32_t>(WordAt(offset)) << 16 | WordAt(offset + 2);
}
inline void WriteByte(uint32_t offset, uint32_t v) {
  Note('w', 'b', offset);
  Memory[offset % SIZE] = static_cast<uint8_t>(v);
}
inline void WriteWord(uint32_t offset, uint32_t v) {
  Note('w', 'w', offset);
  StoreWord(offset, v);
}
inline void WriteLong(uint32_t offset, uint32_t v) {
  Note('w', 'l', offset);
  StoreWord(offset, v >> 16);
  StoreWord(offset + 2, v);
}

// Registers a fresh, zeroed device with an empty log.
inline void Register() {
  std::fill(Memory.begin(), Memory.end(), uint8_t{0});
  Log.clear();
  static const DeviceRecord record = {DEVICE_MAGIC, BASE,     SIZE,      nullptr,   nullptr,  ReadByte,
                                      ReadWord,     ReadLong, WriteByte, WriteWord, WriteLong};
  DevRegister(&record);
}

inline void PokeWords(uint32_t address, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    StoreWord(address - BASE, w);
    address += 2;
  }
}

}  // namespace logging_device

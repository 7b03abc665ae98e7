#pragma once
// The built-in 512 KB RAM at address 0, big-endian.

#include <bit>
#include <cstdint>
#include <cstring>

#include "simulator/core/device.h"

constexpr uint32_t RAM_SIZE = 0x80000;

// Null while the RAM device is not initialised (or could not get its buffer).
extern uint8_t* RamMemory;
extern const DeviceRecord RamDeviceRecord;
extern int32_t RamDeviceId;

void RamInit();
void RamExit();
uint8_t RamReadByte(uint32_t offset);
uint16_t RamReadWord(uint32_t offset);
uint32_t RamReadLong(uint32_t offset);
void RamWriteByte(uint32_t offset, uint32_t value);
void RamWriteWord(uint32_t offset, uint32_t value);
void RamWriteLong(uint32_t offset, uint32_t value);

// Bytes past the end of RAM (or with no buffer) read as 0 and are not stored.
// Offsets are 64-bit so that offset + 3 never wraps back into RAM.
inline uint8_t RamByteAt(uint64_t offset) { return (RamMemory && offset < RAM_SIZE) ? RamMemory[offset] : 0; }
inline void RamStoreByteAt(uint64_t offset, uint8_t value) {
  if (RamMemory && offset < RAM_SIZE) RamMemory[offset] = value;
}
inline uint16_t RamWordAt(uint64_t offset) {
  return static_cast<uint16_t>(RamByteAt(offset) << 8 | RamByteAt(offset + 1));
}
inline uint32_t RamLongAt(uint64_t offset) {
  return static_cast<uint32_t>(RamWordAt(offset)) << 16 | RamWordAt(offset + 2);
}
inline void RamStoreWordAt(uint64_t offset, uint16_t value) {
  RamStoreByteAt(offset, static_cast<uint8_t>(value >> 8));
  RamStoreByteAt(offset + 1, static_cast<uint8_t>(value));
}
inline void RamStoreLongAt(uint64_t offset, uint32_t value) {
  RamStoreWordAt(offset, static_cast<uint16_t>(value >> 16));
  RamStoreWordAt(offset + 2, static_cast<uint16_t>(value));
}

// Unchecked forms for callers that know the whole access lies inside RAM:
// one host access each, turned big-endian.
inline uint16_t RamLoadWord(uint32_t a) {
  uint16_t v;
  std::memcpy(&v, RamMemory + a, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap16(v);
  return v;
}
inline uint32_t RamLoadLong(uint32_t a) {
  uint32_t v;
  std::memcpy(&v, RamMemory + a, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}
inline void RamStoreWord(uint32_t a, uint16_t value) {
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap16(value);
  std::memcpy(RamMemory + a, &value, sizeof value);
}
inline void RamStoreLong(uint32_t a, uint32_t value) {
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap32(value);
  std::memcpy(RamMemory + a, &value, sizeof value);
}

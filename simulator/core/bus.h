#pragma once
// The processor's 24-bit address space: an ordered device list, the six
// access operations and the fault latch that the instruction cycle raises.

#include <bit>
#include <cstdint>

#include "simulator/core/device.h"
#include "simulator/core/ram.h"

constexpr uint32_t ADDRESS_MASK = 0xFFFFFF;

enum FaultKind : int32_t { FAULT_NONE = 0, FAULT_BUS_ERROR = 1, FAULT_ADDRESS_ERROR = 2 };
enum FaultAccess : int32_t { FAULT_READ = 0, FAULT_WRITE = 1 };

struct BusFaultLatch {
  FaultKind kind;
  uint32_t address;  // masked to 24 bits
  FaultAccess access;
};

// The first fault of an instruction; cleared when the cycle raises it.
extern BusFaultLatch BusFault;
// Nonzero while exception processing makes its accesses: a fault then, with
// another pending, is a double fault.
extern int32_t BusExceptionAccess;
// Addresses below this are plain RAM served straight from its buffer; 0 when
// RAM is not the first device or has no buffer.
extern uint32_t BusRamFastEnd;

// Returns the device's id, or -1 for a record without the magic.
int32_t DevRegister(const DeviceRecord* record);
// An unknown id does nothing.
void DevUnregister(int32_t id);

void BusInit();
void BusShutdown();

void BusSetBusError(uint32_t address, FaultAccess access);
void BusSetAddressError(uint32_t address, FaultAccess access);

// Accesses the RAM fast path leaves to the device list, odd word and long
// addresses (address errors) included.
[[gnu::cold]] uint8_t BusReadByteSlow(uint32_t address);
[[gnu::cold]] uint16_t BusReadWordSlow(uint32_t address);
[[gnu::cold]] uint32_t BusReadLongSlow(uint32_t address);
[[gnu::cold]] void BusWriteByteSlow(uint32_t address, uint8_t value);
[[gnu::cold]] void BusWriteWordSlow(uint32_t address, uint16_t value);
[[gnu::cold]] void BusWriteLongSlow(uint32_t address, uint32_t value);

// Whether a word or long access at address is even and lies in RAM's fast
// part. Rotating bit 0 to the top makes an odd address too large, so one
// comparison with a limit kept beside BusRamFastEnd tests both. An address
// above 24 bits fails the test too and is reduced on the slow path.
extern uint32_t BusRamFastWordLimit;
extern uint32_t BusRamFastLongLimit;

template <uint32_t BYTES>
[[gnu::always_inline]] inline bool BusFastAligned(uint32_t address) {
  return std::rotr(address, 1) < (BYTES == 2 ? BusRamFastWordLimit : BusRamFastLongLimit);
}

// The processor's accesses: a fault is latched, a faulted read gives 0 and a
// faulted write does nothing. Forced inline so every handler gets the RAM fast
// path without a call.
[[gnu::always_inline]] inline uint8_t BusReadByte(uint32_t address) {
  return address < BusRamFastEnd ? RamMemory[address] : BusReadByteSlow(address & ADDRESS_MASK);
}

[[gnu::always_inline]] inline uint16_t BusReadWord(uint32_t address) {
  return BusFastAligned<2>(address) ? RamLoadWord(address) : BusReadWordSlow(address & ADDRESS_MASK);
}

[[gnu::always_inline]] inline uint32_t BusReadLong(uint32_t address) {
  return BusFastAligned<4>(address) ? RamLoadLong(address) : BusReadLongSlow(address & ADDRESS_MASK);
}

[[gnu::always_inline]] inline void BusWriteByte(uint32_t address, uint8_t value) {
  if (address < BusRamFastEnd) RamMemory[address] = value;
  else BusWriteByteSlow(address & ADDRESS_MASK, value);
}

[[gnu::always_inline]] inline void BusWriteWord(uint32_t address, uint16_t value) {
  if (BusFastAligned<2>(address)) RamStoreWord(address, value);
  else BusWriteWordSlow(address & ADDRESS_MASK, value);
}

[[gnu::always_inline]] inline void BusWriteLong(uint32_t address, uint32_t value) {
  if (BusFastAligned<4>(address)) RamStoreLong(address, value);
  else BusWriteLongSlow(address & ADDRESS_MASK, value);
}

// Debugger-side word accesses (breakpoint insertion and removal, step over):
// devices see them, but the fault latch and the halt flag stay as they were.
// The read's *faulted and the write's false result tell that the access itself
// faulted.
uint16_t BusReadWordQuiet(uint32_t address, bool* faulted);
bool BusWriteWordQuiet(uint32_t address, uint16_t value);

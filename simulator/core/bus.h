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
uint8_t BusReadByteSlow(uint32_t address);
uint16_t BusReadWordSlow(uint32_t address);
uint32_t BusReadLongSlow(uint32_t address);
void BusWriteByteSlow(uint32_t address, uint8_t value);
void BusWriteWordSlow(uint32_t address, uint16_t value);
void BusWriteLongSlow(uint32_t address, uint32_t value);

// Whether a word or long access at a (already 24 bits) is even and lies in
// RAM's fast part. Rotating bit 0 to the top makes an odd address too large,
// so one comparison with a limit kept beside BusRamFastEnd tests both.
extern uint32_t BusRamFastWordLimit;
extern uint32_t BusRamFastLongLimit;

template <uint32_t BYTES>
[[gnu::always_inline]] inline bool BusFastAligned(uint32_t a) {
  return std::rotr(a, 1) < (BYTES == 2 ? BusRamFastWordLimit : BusRamFastLongLimit);
}

// The processor's accesses: a fault is latched, a faulted read gives 0 and a
// faulted write does nothing. Forced inline so every handler gets the RAM fast
// path without a call.
[[gnu::always_inline]] inline uint8_t BusReadByte(uint32_t address) {
  const uint32_t a = address & ADDRESS_MASK;
  return a < BusRamFastEnd ? RamMemory[a] : BusReadByteSlow(a);
}

[[gnu::always_inline]] inline uint16_t BusReadWord(uint32_t address) {
  const uint32_t a = address & ADDRESS_MASK;
  return BusFastAligned<2>(a) ? RamLoadWord(a) : BusReadWordSlow(a);
}

[[gnu::always_inline]] inline uint32_t BusReadLong(uint32_t address) {
  const uint32_t a = address & ADDRESS_MASK;
  return BusFastAligned<4>(a) ? RamLoadLong(a) : BusReadLongSlow(a);
}

[[gnu::always_inline]] inline void BusWriteByte(uint32_t address, uint8_t value) {
  const uint32_t a = address & ADDRESS_MASK;
  if (a < BusRamFastEnd)
    RamMemory[a] = value;
  else
    BusWriteByteSlow(a, value);
}

[[gnu::always_inline]] inline void BusWriteWord(uint32_t address, uint16_t value) {
  const uint32_t a = address & ADDRESS_MASK;
  if (BusFastAligned<2>(a))
    RamStoreWord(a, value);
  else
    BusWriteWordSlow(a, value);
}

[[gnu::always_inline]] inline void BusWriteLong(uint32_t address, uint32_t value) {
  const uint32_t a = address & ADDRESS_MASK;
  if (BusFastAligned<4>(a))
    RamStoreLong(a, value);
  else
    BusWriteLongSlow(a, value);
}

// Debugger-side word accesses (breakpoint insertion and removal, step over):
// devices see them, but the fault latch and the halt flag stay as they were.
// The read's *faulted and the write's false result tell that the access itself
// faulted.
uint16_t BusReadWordQuiet(uint32_t address, bool* faulted);
bool BusWriteWordQuiet(uint32_t address, uint16_t value);

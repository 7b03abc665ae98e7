/*
 * Routes each access that the RAM fast path does not take to the first registered device whose
 * range holds the address, passing an offset from the device's base. An address without a device
 * latches a bus error, an odd word or long address an address error. BusFault keeps the first
 * fault; a second one during exception processing halts the processor. BusInit has to come before
 * other registrations, since it empties the list and puts the RAM at its head.
 */
#include "simulator/core/bus.h"

#include <new>
#include <utility>
#include <vector>

#include "simulator/core/cpu.h"

BusFaultLatch BusFault = {FAULT_NONE, 0, FAULT_READ};
int32_t BusExceptionAccess = 0;
uint32_t BusRamFastEnd = 0;
uint32_t BusRamFastWordLimit = 0;
uint32_t BusRamFastLongLimit = 0;

namespace {

struct DeviceNode {
  uint32_t first;
  uint64_t end;  // one past the last address; equal to first for size 0
  DeviceRecord record;
  int32_t id;
};

std::vector<DeviceNode> DevList;
int32_t DevNextId = 1;

// The fast path is only a shortcut for what the list walk would find.
void BusRefreshFastPath() {
  // Lookup takes the first match, so the shortcut agrees with it only while the RAM heads the
  // list.
  const bool ramFirst = !DevList.empty() && DevList.front().id == RamDeviceId && RamMemory;
  BusRamFastEnd = ramFirst ? RAM_SIZE : 0;
  // An even a with a / 2 below the limit has a + 2 (word) or a + 4 (long)
  // within the fast part.
  BusRamFastWordLimit = BusRamFastEnd / 2;
  // With an end of 0x1000 the limit is 0x7FF: a long at 0xFFC halves to 0x7FE and passes, one at
  // 0xFFE does not. The test for 4 keeps an end of 0 from wrapping to a huge limit.
  BusRamFastLongLimit = BusRamFastEnd >= 4 ? (BusRamFastEnd - 2) / 2 : 0;
}

const DeviceNode* BusFindDevice(uint32_t a) {
  for (const DeviceNode& node : DevList)
    if (a >= node.first && a < node.end) return &node;
  return nullptr;
}

template <auto Callback>
auto BusDeviceRead(uint32_t a) -> decltype((DeviceRecord{}.*Callback)(0u)) {
  const DeviceNode* node = BusFindDevice(a);
  if (!node) {
    BusSetBusError(a, FAULT_READ);
    return 0;
  }
  const auto callback = node->record.*Callback;
  // A device without this callback still claims the address: the read gives 0 and latches no
  // fault.
  return callback ? callback(a - node->first) : 0;
}

template <auto Callback>
void BusDeviceWrite(uint32_t a, uint32_t value) {
  const DeviceNode* node = BusFindDevice(a);
  if (!node) {
    BusSetBusError(a, FAULT_WRITE);
    return;
  }
  if (const auto callback = node->record.*Callback) callback(a - node->first, value);
}

void BusLatch(FaultKind kind, uint32_t address, FaultAccess access) {
  if (BusFault.kind == FAULT_NONE) {
    BusFault = {kind, address, access};
  } else if (BusExceptionAccess) {
    CpuHalted = 1;
    BusFault = {kind, address, access};
  }
}

}  // namespace

int32_t DevRegister(const DeviceRecord* record) {
  if (!record || record->magic != DEVICE_MAGIC) return -1;
  const int32_t id = DevNextId;
  try {
    // The end is summed in 64 bits: a device at 0xFFFFFF00 with size 0x100 ends at 0x100000000,
    // where 32 bits would wrap to 0 and match no address.
    DevList.push_back({record->base, uint64_t{record->base} + record->size, *record, id});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  ++DevNextId;
  if (record->init) record->init();
  // Refreshed after init, so the fast path sees RamMemory as init leaves it.
  BusRefreshFastPath();
  return id;
}

void DevUnregister(int32_t id) {
  for (auto it = DevList.begin(); it != DevList.end(); ++it) {
    if (it->id != id) continue;
    // Copied first because the erase destroys the record; the device is already off the list when
    // its exit function runs.
    const DeviceExitFn exitFn = it->record.exit;
    DevList.erase(it);
    if (exitFn) exitFn();
    BusRefreshFastPath();
    return;
  }
}

void BusInit() {
  BusFault = {FAULT_NONE, 0, FAULT_READ};
  BusExceptionAccess = 0;
  CpuHalted = 0;
  DevList.clear();
  DevNextId = 1;
  RamDeviceId = DevRegister(&RamDeviceRecord);
  // Registration refreshed the fast path before the RAM's id was known.
  BusRefreshFastPath();
}

void BusShutdown() {
  DevUnregister(RamDeviceId);
  std::vector<DeviceNode>().swap(DevList);
  BusRefreshFastPath();
}

void BusSetBusError(uint32_t address, FaultAccess access) { BusLatch(FAULT_BUS_ERROR, address, access); }
void BusSetAddressError(uint32_t address, FaultAccess access) { BusLatch(FAULT_ADDRESS_ERROR, address, access); }

uint8_t BusReadByteSlow(uint32_t a) { return BusDeviceRead<&DeviceRecord::readByte>(a); }
void BusWriteByteSlow(uint32_t a, uint8_t value) { BusDeviceWrite<&DeviceRecord::writeByte>(a, value); }

uint16_t BusReadWordSlow(uint32_t a) {
  // Alignment is tested before the lookup, so an odd address is an address error even where no
  // device answers.
  if (a & 1) {
    BusSetAddressError(a, FAULT_READ);
    return 0;
  }
  return BusDeviceRead<&DeviceRecord::readWord>(a);
}

uint32_t BusReadLongSlow(uint32_t a) {
  if (a & 1) {
    BusSetAddressError(a, FAULT_READ);
    return 0;
  }
  return BusDeviceRead<&DeviceRecord::readLong>(a);
}

void BusWriteWordSlow(uint32_t a, uint16_t value) {
  if (a & 1) BusSetAddressError(a, FAULT_WRITE);
  else BusDeviceWrite<&DeviceRecord::writeWord>(a, value);
}

void BusWriteLongSlow(uint32_t a, uint32_t value) {
  if (a & 1) BusSetAddressError(a, FAULT_WRITE);
  else BusDeviceWrite<&DeviceRecord::writeLong>(a, value);
}

namespace {

// Runs one access with a clean latch and puts the processor's latch back.
template <typename Access>
bool BusQuietly(Access access) {
  const BusFaultLatch savedFault = BusFault;
  const int32_t savedHalted = CpuHalted;
  const int32_t savedExceptionAccess = BusExceptionAccess;
  // With a fault pending, BusLatch would drop this access's own fault or, during exception
  // processing, halt the processor. Clearing both lets the access report just its own result.
  BusFault.kind = FAULT_NONE;
  BusExceptionAccess = 0;
  access();
  const bool faulted = BusFault.kind != FAULT_NONE;
  BusFault = savedFault;
  CpuHalted = savedHalted;
  BusExceptionAccess = savedExceptionAccess;
  return faulted;
}

}  // namespace

uint16_t BusReadWordQuiet(uint32_t address, bool* faulted) {
  uint16_t value = 0;
  const bool f = BusQuietly([&] { value = BusReadWord(address); });
  if (faulted) *faulted = f;
  return value;
}

bool BusWriteWordQuiet(uint32_t address, uint16_t value) {
  return !BusQuietly([&] { BusWriteWord(address, value); });
}

#include "simulator/core/ram.h"

#include <cstring>
#include <new>

uint8_t* RamMemory = nullptr;
int32_t RamDeviceId = 0;

const DeviceRecord RamDeviceRecord = {
    DEVICE_MAGIC, 0,           RAM_SIZE,     RamInit,      RamExit,      RamReadByte,
    RamReadWord,  RamReadLong, RamWriteByte, RamWriteWord, RamWriteLong,
};

// Without a buffer the RAM reads as zeros and drops writes; the processor then
// faults nowhere but runs nothing useful, which is all that can be done.
void RamInit() {
  if (!RamMemory) RamMemory = new (std::nothrow) uint8_t[RAM_SIZE];
  if (RamMemory) std::memset(RamMemory, 0, RAM_SIZE);
}

void RamExit() {
  delete[] RamMemory;
  RamMemory = nullptr;
}

uint8_t RamReadByte(uint32_t offset) { return RamByteAt(offset); }
uint16_t RamReadWord(uint32_t offset) { return RamWordAt(offset); }
uint32_t RamReadLong(uint32_t offset) { return RamLongAt(offset); }
void RamWriteByte(uint32_t offset, uint32_t value) { RamStoreByteAt(offset, static_cast<uint8_t>(value)); }
void RamWriteWord(uint32_t offset, uint32_t value) { RamStoreWordAt(offset, static_cast<uint16_t>(value)); }
void RamWriteLong(uint32_t offset, uint32_t value) { RamStoreLongAt(offset, value); }

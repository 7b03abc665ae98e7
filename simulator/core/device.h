#pragma once
// The bus record of a device: the binary interface between the simulator and
// its device plug-ins. A plug-in fills one in and the bus keeps a copy.

#include <cstddef>
#include <cstdint>

constexpr uint32_t DEVICE_MAGIC = 0x44455631;  // "DEV1", most significant first

extern "C" {
using DeviceInitFn = void (*)();
using DeviceExitFn = void (*)();
using DeviceReadByteFn = uint8_t (*)(uint32_t offset);
using DeviceReadWordFn = uint16_t (*)(uint32_t offset);
using DeviceReadLongFn = uint32_t (*)(uint32_t offset);
using DeviceWriteFn = void (*)(uint32_t offset, uint32_t value);
}

// Field order is part of the plug-in interface. Any callback may be null:
// a null read reads 0, a null write drops the value.
struct DeviceRecord {
  uint32_t magic;
  uint32_t base;
  uint32_t size;
  DeviceInitFn init;
  DeviceExitFn exit;
  DeviceReadByteFn readByte;
  DeviceReadWordFn readWord;
  DeviceReadLongFn readLong;
  DeviceWriteFn writeByte;
  DeviceWriteFn writeWord;
  DeviceWriteFn writeLong;
};
static_assert(offsetof(DeviceRecord, magic) == 0);
static_assert(offsetof(DeviceRecord, base) == 4);
static_assert(offsetof(DeviceRecord, size) == 8);
static_assert(sizeof(void*) != 4 || sizeof(DeviceRecord) == 44);

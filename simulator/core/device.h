#pragma once
// The bus record of a device, as the plug-in interface defines it; the bus
// keeps a copy of each registered one.

#include <cstddef>

// The window layer declares the drawing calls; the core needs none of them.
#define DEVICE_PLUGIN_RECORDS_ONLY
#include "simulator/plugin/device_plugin.h"

static_assert(offsetof(DeviceRecord, magic) == 0);
static_assert(offsetof(DeviceRecord, base) == 4);
static_assert(offsetof(DeviceRecord, size) == 8);
static_assert(offsetof(DeviceRecord, init) == (sizeof(void*) == 4 ? 12 : 16));
static_assert(offsetof(DeviceRecord, writeLong) == (sizeof(void*) == 4 ? 40 : 72));
static_assert(sizeof(DeviceRecord) == (sizeof(void*) == 4 ? 44 : 80));

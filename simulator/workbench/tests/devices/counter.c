/* A device without a window: a 32-bit register that counts up by one on
 * every read of it; a write sets it. */
#include "fixture.h"

static uint32_t Count;

static void Init(void) {
  Count = 0;
  Note(FIXTURE_INIT, 0, 0);
}

static void Exit(void) { NoteUnload("Counter"); }

static uint32_t ReadLong(uint32_t offset) { return offset == 0 ? Count++ : 0; }

static void WriteLong(uint32_t offset, uint32_t value) {
  if (offset == 0) Count = value;
}

static DeviceDescriptor Descriptor = {
    "Counter", "A free-running count: each long read of the register returns it and counts up by one.", NULL, 0,
    0,         {DEVICE_MAGIC, 0x80010, 4, Init, Exit, NULL, NULL, ReadLong, NULL, NULL, WriteLong},
};

DeviceDescriptor* GetDeviceInterface(void) { return &Descriptor; }

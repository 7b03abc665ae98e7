/* Libraries that are not usable device plug-ins, one way each, chosen by
 * the kind it is built with; and two that are usable: one whose bus record
 * lacks the magic, so it stays off the bus, and one whose texts fill their
 * fields with no terminator. */
#include <string.h>

#include "device_plugin.h"

#define NO_EXPORT 1
#define NO_DESCRIPTOR 2
#define BAD_MAGIC 3
#define FULL_TEXTS 4

#if BROKEN_KIND == NO_DESCRIPTOR
DeviceDescriptor* GetDeviceInterface(void) { return NULL; }
#else
/* Each kind at an address of its own: 0x80210, 0x80230, 0x80240. */
static DeviceDescriptor Descriptor = {
    "Broken", "", NULL,
    0,        0,  {DEVICE_MAGIC, 0x80200 + 0x10 * BROKEN_KIND, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL}};

#if BROKEN_KIND == NO_EXPORT
DEVICE_EXPORT DeviceDescriptor* GetDeviceDescriptor(void) { return &Descriptor; }
#elif BROKEN_KIND == BAD_MAGIC
DeviceDescriptor* GetDeviceInterface(void) {
  Descriptor.busRecord.magic = 0x31564544; /* "DEV1" in the wrong byte order */
  return &Descriptor;
}
#elif BROKEN_KIND == FULL_TEXTS
DeviceDescriptor* GetDeviceInterface(void) {
  memset(Descriptor.name, 'N', sizeof Descriptor.name);
  memset(Descriptor.description, 'D', sizeof Descriptor.description);
  return &Descriptor;
}
#endif
#endif

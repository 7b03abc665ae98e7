/*
 * Tests how a bus access finds its target and what happens when there is none. Addresses are cut
 * to 24 bits and offered to the registered devices in order, RAM first; an access that is odd or
 * unserved puts one fault in BusFault and reads as 0. The logging device appends each callback
 * with its offset and value to DeviceLog, so a test can see which callback ran. The latch keeps
 * the first fault, so each expected fault has to be checked and cleared before the next access.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/core/tests/cpu_fixture.h"

namespace {

std::vector<std::string> DeviceLog;

void Log(const char* what, uint32_t offset, uint32_t value = 0) {
  DeviceLog.push_back(std::string(what) + " " + std::to_string(offset) + " " + std::to_string(value));
}
void DeviceInit() { DeviceLog.push_back("init"); }
void DeviceExit() { DeviceLog.push_back("exit"); }
uint8_t DeviceReadByte(uint32_t offset) { return Log("rb", offset), 0xAB; }
uint16_t DeviceReadWord(uint32_t offset) { return Log("rw", offset), 0xABCD; }
void DeviceWriteLong(uint32_t offset, uint32_t value) { Log("wl", offset, value); }

DeviceRecord LoggingDevice(uint32_t base, uint32_t size) {
  // The null entries are accesses this device does not serve, long reads and word writes among
  // them, which lets a test see what the bus does without a callback.
  return {DEVICE_MAGIC,   base,    size,    DeviceInit, DeviceExit,     DeviceReadByte,
          DeviceReadWord, nullptr, nullptr, nullptr,    DeviceWriteLong};
}

class Bus : public CpuFixture {
 protected:
  void SetUp() override {
    CpuFixture::SetUp();
    DeviceLog.clear();
  }
  static void ExpectFault(FaultKind kind, uint32_t address, FaultAccess access) {
    EXPECT_EQ(BusFault.kind, kind);
    EXPECT_EQ(BusFault.address, address);
    EXPECT_EQ(BusFault.access, access);
    // Empties the latch after checking it; otherwise the next fault in the same test would not be
    // recorded.
    BusFault = {FAULT_NONE, 0, FAULT_READ};
  }
};

TEST_F(Bus, EdgesOfTheAddressSpace) {
  PokeLong(0x10, 0x11223344);
  EXPECT_EQ(BusReadLong(0x1000010), 0x11223344u) << "addresses wrap at 24 bits";
  EXPECT_EQ(BusReadWord(0xFF000012), 0x3344);
  BusWriteLong(0x01000020, 0xCAFEF00D);
  EXPECT_EQ(PeekLong(0x20), 0xCAFEF00Du);
  // The address in the fault is the one after the cut to 24 bits, 0x11.
  EXPECT_EQ(BusReadWord(0x01000011), 0);
  ExpectFault(FAULT_ADDRESS_ERROR, 0x11, FAULT_READ);

  EXPECT_EQ(BusReadWord(0x80000), 0);
  ExpectFault(FAULT_BUS_ERROR, 0x80000, FAULT_READ);
  // Past the end of RAM and odd as well: the address error wins over the bus error.
  EXPECT_EQ(BusReadWord(0x80001), 0);
  ExpectFault(FAULT_ADDRESS_ERROR, 0x80001, FAULT_READ);
  BusWriteLong(0x1001, 0);
  ExpectFault(FAULT_ADDRESS_ERROR, 0x1001, FAULT_WRITE);
  BusWriteByte(0x1001, 0x5A);
  EXPECT_EQ(BusReadByte(0x1001), 0x5A);
  EXPECT_EQ(BusFault.kind, FAULT_NONE) << "a byte at an odd address is fine";

  PokeLong(0x7FFFC, 0xAAAAAAAA);
  // Only the first half of this long lies in RAM. 0x1234 is stored, the rest is dropped, and the
  // read fills the missing half with zeros; neither raises a fault, since the start address is
  // served.
  BusWriteLong(0x7FFFE, 0x12345678);
  EXPECT_EQ(PeekLong(0x7FFFC), 0xAAAA1234u);
  EXPECT_EQ(BusReadLong(0x7FFFE), 0x12340000u) << "a long straddling the end of RAM";
  EXPECT_EQ(BusReadByte(0x7FFFF), 0x34) << "the last RAM byte";
  EXPECT_EQ(BusFault.kind, FAULT_NONE);
}

TEST_F(Bus, OnlyTheFirstFaultOfAnInstructionCounts) {
  BusReadWord(0x900000);
  BusWriteWord(0x900002, 1);
  BusReadWord(0x1001);
  ExpectFault(FAULT_BUS_ERROR, 0x900000, FAULT_READ);
  EXPECT_EQ(CpuHalted, 0);
}

// The device claims 0x70000 up to but not including 0x90000, and RAM hides the part below 0x80000.
// Callbacks get offsets from the device's own base, not from where RAM ends: 0x80000 - 0x70000 is
// 65536 in the log.
TEST_F(Bus, DevicesServeTheirRangeBehindRam) {
  const DeviceRecord device = LoggingDevice(0x70000, 0x20000);
  const int32_t id = DevRegister(&device);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(BusReadWord(0x70000), 0) << "RAM, first in the list, wins";
  EXPECT_EQ(BusReadWord(0x80000), 0xABCD);
  EXPECT_EQ(BusReadByte(0x80003), 0xAB);
  BusWriteLong(0x80010, 0xCAFEF00D);
  BusWriteWord(0x80020, 7);             // no callback: dropped
  EXPECT_EQ(BusReadLong(0x80020), 0u);  // likewise
  EXPECT_EQ(BusFault.kind, FAULT_NONE);
  BusReadWord(0x90000);
  ExpectFault(FAULT_BUS_ERROR, 0x90000, FAULT_READ);

  // An id that is not registered is ignored, so the log shows a single exit, from the call after
  // it.
  DevUnregister(99);
  DevUnregister(id);
  const std::vector<std::string> expected = {"init", "rw 65536 0", "rb 65539 0", "wl 65552 3405705229", "exit"};
  EXPECT_EQ(DeviceLog, expected);
}

TEST_F(Bus, RegistrationEdges) {
  DeviceRecord bad = LoggingDevice(0x100000, 16);
  bad.magic = 0x31564544;
  EXPECT_EQ(DevRegister(&bad), -1);
  EXPECT_EQ(DevRegister(nullptr), -1);

  const DeviceRecord empty = LoggingDevice(0x100000, 0);
  DevRegister(&empty);
  BusReadWord(0x100000);
  ExpectFault(FAULT_BUS_ERROR, 0x100000, FAULT_READ);

  DevUnregister(RamDeviceId);
  EXPECT_EQ(RamMemory, nullptr);
  EXPECT_EQ(BusReadWord(0x1000), 0);
  ExpectFault(FAULT_BUS_ERROR, 0x1000, FAULT_READ);

  // Base plus size exceeds 32 bits and would come out as 0xF0. If the range check used that sum,
  // low addresses could seem to belong to this device.
  const DeviceRecord top = LoggingDevice(0xFFFFFFF0, 0x100);
  DevRegister(&top);
  BusReadWord(0x10);
  ExpectFault(FAULT_BUS_ERROR, 0x10, FAULT_READ);  // the range does not wrap past 2^32

  const DeviceRecord later = LoggingDevice(0, 0x100);
  EXPECT_GT(DevRegister(&later), 0);
  EXPECT_EQ(BusReadWord(0x10), 0xABCD);
}

// A second CpuInit must give fresh, zeroed RAM under id 1 again, with nothing left over from the
// earlier device list.
TEST_F(Bus, ShutdownAndInitAgain) {
  PokeLong(0x100, 0x12345678);
  CpuShutdown();
  EXPECT_EQ(RamMemory, nullptr);
  CpuInit();
  ASSERT_NE(RamMemory, nullptr);
  EXPECT_EQ(PeekLong(0x100), 0u);
  EXPECT_EQ(RamDeviceId, 1);
}

// An id left over from an earlier test could hide a fast path that is set up only on a later
// CpuInit, so the id is put back to 0 first.
TEST_F(Bus, RamFastPathIsOnFromTheFirstInit) {
  CpuShutdown();
  RamDeviceId = 0;  // as at program start
  CpuInit();
  EXPECT_EQ(BusRamFastEnd, RAM_SIZE);
}

}  // namespace

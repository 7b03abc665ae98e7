// Any bytes as the whole machine: the input is RAM from address 0, vectors
// included, so stacks, vectors and programs are as odd as the input makes
// them. Its last bytes, when it has enough, also steer the run: the status
// register, reset parameters, two breakpoints, an interrupt request and how
// the run is driven (run steps, single steps, Step Over). A device answers at
// the top of the address space. The disassembler then reads the memory: the
// start of the image, around PC and at the ends of RAM and of the address space.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "simulator/core/breakpoints.h"
#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/core/device.h"
#include "simulator/core/exceptions.h"
#include "simulator/core/ram.h"
#include "simulator/tools/disasm/disassembler.h"

namespace {

constexpr uint32_t DEVICE_BASE = 0xFF0000;
constexpr uint32_t DEVICE_SIZE = 0x100;
constexpr int MAX_STEPS = 4096;
constexpr size_t CONTROL_SIZE = 16;

uint8_t DeviceMemory[DEVICE_SIZE];

uint8_t DeviceReadByte(uint32_t offset) { return DeviceMemory[offset % DEVICE_SIZE]; }
uint16_t DeviceReadWord(uint32_t offset) {
  return static_cast<uint16_t>(DeviceReadByte(offset) << 8 | DeviceReadByte(offset + 1));
}
uint32_t DeviceReadLong(uint32_t offset) {
  return static_cast<uint32_t>(DeviceReadWord(offset)) << 16 | DeviceReadWord(offset + 2);
}
void DeviceWriteByte(uint32_t offset, uint32_t value) {
  DeviceMemory[offset % DEVICE_SIZE] = static_cast<uint8_t>(value);
}
void DeviceWriteWord(uint32_t offset, uint32_t value) {
  DeviceWriteByte(offset, value >> 8);
  DeviceWriteByte(offset + 1, value);
}
void DeviceWriteLong(uint32_t offset, uint32_t value) {
  DeviceWriteWord(offset, value >> 16);
  DeviceWriteWord(offset + 2, value);
}

const DeviceRecord Device = {DEVICE_MAGIC,    DEVICE_BASE,     DEVICE_SIZE,    nullptr,
                             nullptr,         DeviceReadByte,  DeviceReadWord, DeviceReadLong,
                             DeviceWriteByte, DeviceWriteWord, DeviceWriteLong};

uint32_t Address24(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]); }

// One turn of the driver: a run step while a run goes on, else what the
// control byte picks.
void Drive(uint8_t choice) {
  if (CpuIsRunning()) return CpuRunStep();
  switch (choice % 4) {
    case 0: CpuStep(); break;
    case 1: CpuStepOver(); break;
    case 2: CpuStart(); break;
    default: CpuStep(); break;
  }
}

void Disassemble(uint32_t from, uint32_t to) {
  char line[128];
  for (uint32_t address = from; address < to;) {
    uint32_t length = sizeof line;
    const uint32_t next = DisassembleInstruction(address, line, &length);
    address = next > address ? next : address + 2;
  }
}

// The core is made once, as the workbench does; each input then starts from a
// machine put back as CpuInit leaves it, without the cost of remaking RAM.
void StartAfresh() {
  static const bool made = [] {
    CpuInit();
    return DevRegister(&Device) >= 0;
  }();
  (void)made;
  CpuStop();
  BpRemoveAll();
  BpState = BP_STATE_NORMAL;
  std::memset(RamMemory, 0, RAM_SIZE);
  std::memset(DeviceMemory, 0, sizeof DeviceMemory);
  std::fill(std::begin(CpuRegs), std::end(CpuRegs), 0u);
  CpuUsp = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StartAfresh();
  const size_t image = size < RAM_SIZE ? size : RAM_SIZE;
  std::memcpy(RamMemory, data, image);

  uint8_t control[CONTROL_SIZE] = {};
  if (size >= CONTROL_SIZE) std::memcpy(control, data + size - CONTROL_SIZE, CONTROL_SIZE);
  CpuSetResetMode(control[0] & 1);
  CpuSetResetPc(Address24(control + 1) | (control[0] & 2));
  CpuSetResetSsp(Address24(control + 4) | (control[0] & 4 ? 1 : 0));
  CpuReset();
  if (control[0] & 8) CpuSetSr(static_cast<uint16_t>(control[7] << 8 | control[8]));
  BpAdd(Address24(control + 9), 0, 0, 0, 0, 0, 0);
  BpAdd(CpuPc + 2 * (control[12] & 7), 1, control[13] % 8, 0, BP_SIZE_LONG, control[13] % 16, control[14]);

  const int requestAt = control[15] * 8;
  for (int step = 0; step < MAX_STEPS && !CpuHalted; ++step) {
    if (step == requestAt) CpuRequestInterrupt(control[14], control[15] % 8);
    Drive(data[static_cast<size_t>(step) % size]);
  }
  CpuStop();

  Disassemble(0, static_cast<uint32_t>(image < 0x800 ? image : 0x800) + 16);
  Disassemble(CpuPc - 16, CpuPc + 32);
  Disassemble(RAM_SIZE - 16, RAM_SIZE + 16);
  Disassemble(DEVICE_BASE - 8, DEVICE_BASE + 32);
  Disassemble(0xFFFFF0, 0x1000010);
  return 0;
}

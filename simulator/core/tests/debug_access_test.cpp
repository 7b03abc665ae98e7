/*
 * Checks the debugger's view of the CPU: registers and flags by index, and peeks and pokes of
 * memory. A7 and the stack slot of the current mode have to agree after a write to either, and
 * changing S exchanges the slots. Indexes and addresses out of range are ignored on writing and
 * read as zero, and memory access from here leaves no bus fault for the core to raise.
 */
#include <gtest/gtest.h>

#include "simulator/core/breakpoints.h"
#include "simulator/core/debug_access.h"
#include "simulator/core/tests/cpu_fixture.h"

namespace {

using DebugAccess = CpuFixture;

TEST_F(DebugAccess, RegistersByIndexWithTheStackSlots) {
  CpuUsp = 0x6000;
  CpuSetRegister(REG_A7, 0x7000);
  EXPECT_EQ(CpuSsp, 0x7000u) << "A7 in supervisor mode is the SSP";
  EXPECT_EQ(CpuUsp, 0x6000u);
  CpuSetRegister(REG_USP, 0x5000);
  EXPECT_EQ(CpuRegs[REG_A7], 0x7000u) << "the inactive slot alone";

  // Register i gets 0x100 * (i + 1), so D3 is 0x400 and the PC, index 16, is 0x1100. A7 first gets
  // 0x1000, then the SSP write replaces it with 0x1200.
  for (int32_t i = 0; i <= REG_USP; ++i) CpuSetRegister(i, 0x100u * static_cast<uint32_t>(i + 1));
  EXPECT_EQ(CpuGetRegister(REG_A7), 0x100u * (REG_SSP + 1)) << "SSP written last wins in supervisor mode";
  EXPECT_EQ(CpuGetRegister(REG_D3), 0x400u);
  EXPECT_EQ(CpuGetRegister(REG_PC), 0x1100u);
  EXPECT_EQ(CpuGetRegister(REG_USP), 0x1300u);

  CpuSetFlag(FLAG_S, 0);
  EXPECT_EQ(CpuRegs[REG_A7], 0x1300u);
  EXPECT_EQ(CpuSsp, 0x1200u);
  CpuSetRegister(REG_USP, 0x4444);
  EXPECT_EQ(CpuRegs[REG_A7], 0x4444u) << "in user mode the USP is A7";
  CpuSetRegister(REG_A7, 0x4000);
  EXPECT_EQ(CpuUsp, 0x4000u);
  CpuSetFlag(FLAG_S, 5);
  EXPECT_EQ(CpuGetFlag(FLAG_S), 1);
  EXPECT_EQ(CpuRegs[REG_A7], 0x1200u);
  EXPECT_EQ(CpuUsp, 0x4000u);
  CpuSetFlag(FLAG_S, 1);
  EXPECT_EQ(CpuRegs[REG_A7], 0x1200u) << "setting S again exchanges nothing";

  for (int32_t bad : {-1, 19, 100}) {
    CpuSetRegister(bad, 0xDEAD);
    EXPECT_EQ(CpuGetRegister(bad), 0u);
  }
}

TEST_F(DebugAccess, FlagsAndInterruptLevel) {
  const struct {
    int32_t index;
    uint8_t* byte;
  } flags[] = {{FLAG_T, &CpuFlags.t}, {FLAG_C, &CpuFlags.c}, {FLAG_V, &CpuFlags.v},
               {FLAG_N, &CpuFlags.n}, {FLAG_Z, &CpuFlags.z}, {FLAG_X, &CpuFlags.x}};
  for (const auto& f : flags) {
    CpuSetFlag(f.index, 2);
    EXPECT_EQ(*f.byte, 1) << f.index;
    EXPECT_EQ(CpuGetFlag(f.index), 1);
    CpuSetFlag(f.index, 0);
    EXPECT_EQ(CpuGetFlag(f.index), 0);
  }
  EXPECT_EQ(CpuGetFlag(7), 0);
  EXPECT_EQ(CpuGetFlag(-1), 0);

  for (const auto& [set, got] : {std::pair{9, 7}, {-1, 0}, {3, 3}}) {
    CpuSetIntMask(set);
    EXPECT_EQ(CpuGetIntMask(), got);
  }
  CpuRequestInterrupt(64, 5);
  EXPECT_EQ(CpuGetIntLevel(), 5);
}

TEST_F(DebugAccess, PeeksAndPokesAtTheEndOfRamAndBeyond) {
  MemPokeLong(0x7FFFC, 0x11223344);
  // Bytes AA BB land at 0x7FFFE and 0x7FFFF, while CC DD would lie past the end of RAM and are
  // dropped.
  MemPokeLong(0x7FFFE, 0xAABBCCDD);
  EXPECT_EQ(MemPeekLong(0x7FFFC), 0x1122AABBu) << "only the upper word fits";
  EXPECT_EQ(MemPeekWord(0x7FFFF), 0xBB00);
  EXPECT_EQ(MemPeekByte(0x80000), 0);
  MemPokeByte(0x80000, 1);
  // Adding 1 to this address wraps to 0, where the initial stack pointer is stored; that long must
  // survive.
  MemPokeWord(0xFFFFFFFF, 0x1234);
  MemPokeLong(0xFFFFFFFE, 0x12345678);
  EXPECT_EQ(MemPeekLong(0), STACK) << "nothing wraps back to address 0";
  EXPECT_EQ(MemPeekLong(0xFFFFFFFE), 0u);
  MemPokeWord(0x1001, 0xBEEF);
  EXPECT_EQ(MemPeekWord(0x1001), 0xBEEF) << "any alignment";
  EXPECT_EQ(BusFault.kind, FAULT_NONE);
}

TEST_F(DebugAccess, PeeksSeeThroughABreakpoint) {
  MemPokeWord(0x1000, 0x4E75);
  // The breakpoint puts its own opcode into memory. Word and byte peeks give back the saved
  // 0x4E75, while a long peek shows memory as it is.
  BpAdd(0x1000, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(MemPeekWord(0x1000), 0x4E75);
  EXPECT_EQ(MemPeekByte(0x1000), 0x4E);
  EXPECT_EQ(MemPeekByte(0x1001), 0x75);
  EXPECT_EQ(MemPeekLong(0x1000) >> 16, BREAKPOINT_OPCODE);

  MemPokeWord(0x1000, 0x4871);  // a poke over the breakpoint word unhides memory
  EXPECT_EQ(MemPeekWord(0x1000), 0x4871);
  EXPECT_EQ(MemPeekByte(0x1000), 0x48);

  MemPokeWord(0x2000, BREAKPOINT_OPCODE);  // the opcode without a breakpoint
  EXPECT_EQ(MemPeekWord(0x2000), BREAKPOINT_OPCODE);
  EXPECT_EQ(MemPeekByte(0x2001), 0x48);
}

}  // namespace

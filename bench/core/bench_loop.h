#pragma once
// The common benchmark loop, shared by every benchmark that runs it: loaded
// at $1000 and started there in supervisor mode. It fills a 64 KB buffer at
// $10000 with i * $9E3779B9, then makes PASSES passes over it, summing the
// longs into D3 and counting in D4 those at or above $80000000. The word at
// $1002 holds PASSES - 1. It ends with STOP #$2700 at $1044.

#include <cstdint>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/exceptions.h"

inline constexpr uint8_t BENCH_LOOP[72] = {
    0x3e, 0x3c, 0x03, 0xe7,              // $1000 MOVE.W #PASSES-1,D7
    0x41, 0xf9, 0x00, 0x01, 0x00, 0x00,  // $1004 LEA $10000,A0
    0x32, 0x3c, 0x3f, 0xff,              // $100A MOVE.W #$3FFF,D1
    0x20, 0x3c, 0x9e, 0x37, 0x79, 0xb9,  // $100E MOVE.L #$9E3779B9,D0
    0x74, 0x00,                          // $1014 MOVEQ #0,D2
    0x20, 0xc2,                          // $1016 MOVE.L D2,(A0)+
    0xd4, 0x80,                          // $1018 ADD.L D0,D2
    0x51, 0xc9, 0xff, 0xfa,              // $101A DBRA D1,$1016
    0x76, 0x00,                          // $101E MOVEQ #0,D3
    0x78, 0x00,                          // $1020 MOVEQ #0,D4
    0x2a, 0x3c, 0x80, 0x00, 0x00, 0x00,  // $1022 MOVE.L #$80000000,D5
    0x41, 0xf9, 0x00, 0x01, 0x00, 0x00,  // $1028 LEA $10000,A0
    0x32, 0x3c, 0x3f, 0xff,              // $102E MOVE.W #$3FFF,D1
    0x24, 0x18,                          // $1032 MOVE.L (A0)+,D2
    0xd6, 0x82,                          // $1034 ADD.L D2,D3
    0xb4, 0x85,                          // $1036 CMP.L D5,D2
    0x65, 0x02,                          // $1038 BCS.S $103C
    0x52, 0x84,                          // $103A ADDQ.L #1,D4
    0x51, 0xc9, 0xff, 0xf4,              // $103C DBRA D1,$1032
    0x51, 0xcf, 0xff, 0xe6,              // $1040 DBRA D7,$1028
    0x4e, 0x72, 0x27, 0x00,              // $1044 STOP #$2700
};
inline constexpr uint32_t BENCH_LOOP_ADDRESS = 0x1000;

inline uint64_t BenchLoopInstructions(uint32_t passes) { return 49161 + uint64_t{90114} * passes; }

// Resets the processor and puts the loop for the given passes at PC.
inline void BenchLoopLoad(uint32_t passes) {
  CpuReset();
  for (uint32_t i = 0; i < sizeof BENCH_LOOP; ++i) BusWriteByte(BENCH_LOOP_ADDRESS + i, BENCH_LOOP[i]);
  BusWriteWord(BENCH_LOOP_ADDRESS + 2, static_cast<uint16_t>(passes - 1));
  CpuPc = BENCH_LOOP_ADDRESS;
}

inline constexpr uint32_t BENCH_LOOP_END_PC = 0x1048;

// The registers the loop leaves at its STOP.
inline bool BenchLoopRegistersOk(uint32_t passes) {
  return CpuRegs[REG_D3] == static_cast<uint32_t>(passes * uint64_t{0xD8C8E000}) && CpuRegs[REG_D4] == 8191 * passes &&
         (CpuRegs[REG_D7] & 0xFFFF) == 0xFFFF && CpuRegs[REG_A0] == 0x20000;
}

// The whole state the loop leaves at its STOP.
inline bool BenchLoopFinished(uint32_t passes) {
  int reason = 0;
  CpuGetStopStatus(&reason, nullptr);
  return !CpuIsRunning() && reason == STOP_INSTRUCTION && CpuPc == BENCH_LOOP_END_PC && CpuGetSr() == 0x2700 &&
         BenchLoopRegistersOk(passes);
}

// Calls CpuRunStep once per instruction until the run stops or `limit`
// instructions have run; returns how many ran.
inline uint64_t BenchRunCounted(uint64_t limit) {
  uint64_t left = limit;
  for (; left && CpuIsRunning(); --left) CpuRunStep();
  return limit - left;
}

// Calls CpuRunStep until the run stops or about `limit` calls have been made.
// The calls come in unrolled blocks, so the runner's own test weighs little
// beside the instruction; a call after the stop does nothing. Out of line so
// a profiler can count the run alone.
[[gnu::noinline]] inline void BenchRunToStop(uint64_t limit) {
  constexpr int BLOCK = 16;
  for (uint64_t calls = 0; calls < limit && CpuIsRunning(); calls += BLOCK) {
#pragma GCC unroll 16
    for (int i = 0; i < BLOCK; ++i) CpuRunStep();
  }
}

// Loads the loop and runs it to its STOP with CpuRunStep, bounded by its length;
// returns the instructions executed, or 0 when the end state is off.
inline uint64_t BenchLoopRun(uint32_t passes) {
  BenchLoopLoad(passes);
  const uint64_t limit = BenchLoopInstructions(passes);
  CpuStart();
  const bool ok = BenchRunCounted(limit) == limit && BenchLoopFinished(passes);
  CpuStop();
  return ok ? limit : 0;
}

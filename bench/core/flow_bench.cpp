// Emulated instructions per second on a loop of calls, returns and branches.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/core/bench_loop.h"
#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"
#include "simulator/core/exceptions.h"

namespace {

// Loaded at $1000 and started there in supervisor mode: 65,536 turns of a
// subroutine call, a branch not taken and one taken, ending with STOP.
constexpr uint16_t FLOW_LOOP[] = {
    0x323C, 0xFFFF,  // $1000 MOVE.W #$FFFF,D1
    0x610E,          // $1004 BSR.S $1014
    0x6502,          // $1006 BCS.S $100A    never taken
    0x6002,          // $1008 BRA.S $100C
    0x4E71,          // $100A NOP            skipped
    0x51C9, 0xFFF6,  // $100C DBRA D1,$1004
    0x4E72, 0x2700,  // $1010 STOP #$2700
    0x4E75,          // $1014 RTS
};
constexpr uint32_t LOAD_ADDRESS = 0x1000;
constexpr uint32_t STACK = 0x8000;
constexpr uint64_t INSTRUCTIONS = 2 + 65536ull * 5;

uint64_t RunLoop() {
  CpuReset();
  uint32_t a = LOAD_ADDRESS;
  for (uint16_t w : FLOW_LOOP) BusWriteWord(a, w), a += 2;
  CpuPc = LOAD_ADDRESS;
  CpuRegs[REG_A7] = STACK;
  CpuStart();
  const uint64_t executed = BenchRunCounted(INSTRUCTIONS);
  int reason = 0;
  CpuGetStopStatus(&reason, nullptr);
  const bool ok = !CpuIsRunning() && reason == STOP_INSTRUCTION && executed == INSTRUCTIONS && CpuPc == 0x1014 &&
                  CpuRegs[REG_A7] == STACK && (CpuRegs[REG_D1] & 0xFFFF) == 0xFFFF;
  CpuStop();
  return ok ? executed : 0;
}

void BM_FlowLoop(benchmark::State& state) {
  CpuInit();
  uint64_t instructions = 0;
  for (auto _ : state) {
    const uint64_t executed = RunLoop();
    if (executed == 0) {
      state.SkipWithError("the loop does not run to its STOP with the expected state");
      break;
    }
    instructions += executed;
  }
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
  CpuShutdown();
}
BENCHMARK(BM_FlowLoop)->Unit(benchmark::kMillisecond);

}  // namespace

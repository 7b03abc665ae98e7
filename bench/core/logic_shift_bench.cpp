// Emulated instructions per second on a block of logical, bit, shift and
// rotate instructions, registers and memory, run over and over.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "simulator/core/bus.h"
#include "simulator/core/cpu.h"

namespace {

constexpr uint16_t BLOCK[] = {
    0xE788,                  // LSL.L #3,D0
    0xB181,                  // EOR.L D0,D1
    0xE479,                  // ROR.W D2,D1
    0xC27C, 0x0FF0,          // AND.W #$0FF0,D1
    0x8681,                  // OR.L D1,D3
    0x4603,                  // NOT.B D3
    0x4843,                  // SWAP D3
    0x0503,                  // BTST D2,D3
    0x0844, 0x0005,          // BCHG #5,D4
    0xEAA6,                  // ASR.L D5,D6
    0xE397,                  // ROXL.L #1,D7
    0x4A87,                  // TST.L D7
    0x0A80, 0x9E37, 0x79B9,  // EORI.L #$9E3779B9,D0
    0x0210, 0x007F,          // ANDI.B #$7F,(A0)
    0xE2D0,                  // LSR.W (A0)
    0x4AD1,                  // TAS (A1)
};
constexpr int BLOCK_INSTRUCTIONS = 16;
constexpr uint32_t LOAD_ADDRESS = 0x1000;
constexpr uint32_t BLOCK_END = LOAD_ADDRESS + 2 * sizeof BLOCK / sizeof BLOCK[0];

void BM_LogicShiftBlock(benchmark::State& state) {
  CpuInit();
  for (uint32_t i = 0; i < sizeof BLOCK / sizeof BLOCK[0]; ++i) BusWriteWord(LOAD_ADDRESS + 2 * i, BLOCK[i]);
  CpuRegs[REG_D2] = 5;
  CpuRegs[REG_D5] = 3;
  CpuRegs[REG_D6] = 0x80000000;
  CpuRegs[REG_A0] = 0x2000;
  CpuRegs[REG_A1] = 0x2002;
  CpuPc = LOAD_ADDRESS;
  CpuStart();
  for (int i = 0; i < BLOCK_INSTRUCTIONS; ++i) CpuRunStep();
  if (CpuPc != BLOCK_END) {
    state.SkipWithError("the block does not run straight through: a handler is missing");
    CpuStop();
    CpuShutdown();
    return;
  }
  const auto blocks = static_cast<int>(state.range(0));
  uint64_t instructions = 0;
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      CpuPc = LOAD_ADDRESS;
      for (int i = 0; i < BLOCK_INSTRUCTIONS; ++i) CpuRunStep();
    }
    instructions += uint64_t{BLOCK_INSTRUCTIONS} * static_cast<uint64_t>(blocks);
  }
  benchmark::DoNotOptimize(CpuRegs[REG_D0]);
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
  CpuStop();
  CpuShutdown();
}
BENCHMARK(BM_LogicShiftBlock)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

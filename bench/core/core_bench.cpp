// Emulated instructions per second: the common benchmark loop, and a loop heavy
// in MOVEM, MULU and DIVU.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/core/bench_loop.h"

namespace {

constexpr uint32_t LOAD_ADDRESS = BENCH_LOOP_ADDRESS;

// The loop heavy in MOVEM, MULU and DIVU, loaded and started like the other.
// Each inner iteration saves D0-D3, scales D0 and D1 by the counter D5, divides
// them, adds quotients and remainders into D6 and restores D0-D3; D1 carries
// its result into the next iteration. The word at $1002 holds PASSES - 1.
constexpr uint8_t MULDIV_LOOP[58] = {
    0x3e, 0x3c, 0x03, 0xe7,  // $1000 MOVE.W #PASSES-1,D7
    0x4f, 0xf8, 0x70, 0x00,  // $1004 LEA $7000.W,A7
    0x7c, 0x00,              // $1008 MOVEQ #0,D6
    0x70, 0x01,              // $100A MOVEQ #1,D0
    0x72, 0x03,              // $100C MOVEQ #3,D1
    0x74, 0x05,              // $100E MOVEQ #5,D2
    0x76, 0x07,              // $1010 MOVEQ #7,D3
    0x3a, 0x3c, 0x00, 0xff,  // $1012 MOVE.W #255,D5
    0x48, 0xe7, 0xf0, 0x00,  // $1016 MOVEM.L D0-D3,-(A7)
    0xc0, 0xc5,              // $101A MULU D5,D0
    0x80, 0xfc, 0x00, 0x0d,  // $101C DIVU #13,D0
    0xdc, 0x40,              // $1020 ADD.W D0,D6
    0x4c, 0xdf, 0x00, 0x0f,  // $1022 MOVEM.L (A7)+,D0-D3
    0xc2, 0xc5,              // $1026 MULU D5,D1
    0x82, 0xfc, 0x00, 0x07,  // $1028 DIVU #7,D1
    0xdc, 0x81,              // $102C ADD.L D1,D6
    0x51, 0xcd, 0xff, 0xe6,  // $102E DBRA D5,$1016
    0x51, 0xcf, 0xff, 0xde,  // $1032 DBRA D7,$1012
    0x4e, 0x72, 0x27, 0x00,  // $1036 STOP #$2700
};

struct Expected {
  uint64_t instructions;
  uint32_t pc;
  bool (*registersOk)(uint32_t passes);
};

// The same arithmetic on the host: a 16 by 16 product, then a division that
// leaves the register alone when the quotient needs more than 16 bits.
uint32_t Divu(uint32_t dividend, uint32_t divisor) {
  const uint32_t q = dividend / divisor;
  return q > 0xFFFF ? dividend : (dividend % divisor) << 16 | q;
}

bool MulDivLoopOk(uint32_t passes) {
  uint32_t d1 = 3;
  uint32_t d6 = 0;
  for (uint32_t p = 0; p < passes; ++p)
    for (uint32_t d5 = 256; d5-- > 0;) {
      const uint32_t d0 = Divu(d5, 13);
      d6 = (d6 & 0xFFFF0000) | ((d6 + d0) & 0xFFFF);
      d1 = Divu((d1 & 0xFFFF) * d5, 7);
      d6 += d1;
    }
  return CpuRegs[REG_D0] == 1 && CpuRegs[REG_D1] == d1 && CpuRegs[REG_D6] == d6 &&
         (CpuRegs[REG_D5] & 0xFFFF) == 0xFFFF && (CpuRegs[REG_D7] & 0xFFFF) == 0xFFFF && CpuRegs[REG_A7] == 0x7000;
}

// Loads the program for the given passes, runs it to its STOP and checks the
// final state; returns the instructions executed, or 0 when anything is off.
// The counted run also checks the instruction count, one call per
// instruction; the timed runs use the lean runner and rely on that check.
template <size_t N>
uint64_t RunLoop(const uint8_t (&program)[N], const Expected& expected, uint32_t passes, bool counted) {
  CpuReset();
  for (uint32_t i = 0; i < N; ++i) BusWriteByte(LOAD_ADDRESS + i, program[i]);
  BusWriteWord(LOAD_ADDRESS + 2, static_cast<uint16_t>(passes - 1));
  CpuPc = LOAD_ADDRESS;

  uint64_t executed = expected.instructions;
  CpuStart();
  if (counted) {
    executed = BenchRunCounted(expected.instructions);
  } else {
    BenchRunToStop(expected.instructions);
  }
  int reason = 0;
  CpuGetStopStatus(&reason, nullptr);
  const bool ok = !CpuIsRunning() && reason == STOP_INSTRUCTION && executed == expected.instructions &&
                  CpuPc == expected.pc && CpuGetSr() == 0x2700 && expected.registersOk(passes);
  CpuStop();
  return ok ? executed : 0;
}

Expected BenchLoopExpected(uint32_t passes) {
  return {BenchLoopInstructions(passes), BENCH_LOOP_END_PC, BenchLoopRegistersOk};
}
// Setup 7, per pass 2 + 256 x 9, STOP.
Expected MulDivLoopExpected(uint32_t passes) { return {8 + uint64_t{2306} * passes, 0x103A, MulDivLoopOk}; }

template <size_t N>
void RunBenchmark(benchmark::State& state, const uint8_t (&program)[N], Expected (*expected)(uint32_t)) {
  CpuInit();
  if (RunLoop(program, expected(1), 1, true) == 0 || RunLoop(program, expected(2), 2, true) == 0) {
    state.SkipWithError("the loop does not run to its STOP with the expected state");
    CpuShutdown();
    return;
  }
  const auto passes = static_cast<uint32_t>(state.range(0));
  const Expected want = expected(passes);
  uint64_t instructions = 0;
  for (auto _ : state) {
    const uint64_t executed = RunLoop(program, want, passes, false);
    if (executed == 0) {
      state.SkipWithError("wrong final state");
      break;
    }
    instructions += executed;
  }
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
  CpuShutdown();
}

void BM_BenchLoop(benchmark::State& state) { RunBenchmark(state, BENCH_LOOP, BenchLoopExpected); }
BENCHMARK(BM_BenchLoop)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MulDivLoop(benchmark::State& state) { RunBenchmark(state, MULDIV_LOOP, MulDivLoopExpected); }
BENCHMARK(BM_MulDivLoop)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

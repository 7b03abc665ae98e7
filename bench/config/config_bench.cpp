// Start-up and shutdown cost of the settings file.
#include "bench/scratch_folder.h"
#include "simulator/config/config.h"

#include <benchmark/benchmark.h>

// Times one save plus one load per iteration, inside a scratch folder that is removed on return.
static void BM_ConfigSaveLoad(benchmark::State& state) {
  const BenchScratchFolder scratch("bench_config");
  if (!scratch.Ready()) return state.SkipWithError("no scratch folder");
  // This first load stays outside the timed loop.
  ConfigLoad();
  for (auto _ : state) {
    ConfigSave();
    ConfigLoad();
    benchmark::DoNotOptimize(ConfigGet(CFG_FRAME_WIDTH));
  }
}
BENCHMARK(BM_ConfigSaveLoad);

// Start-up and shutdown cost of the settings file.
#include "simulator/config/config.h"

#include <benchmark/benchmark.h>

#include <filesystem>

static void BM_ConfigSaveLoad(benchmark::State& state) {
  auto saved = std::filesystem::current_path();
  auto dir = std::filesystem::temp_directory_path() / "bench_config";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  ConfigLoad();
  for (auto _ : state) {
    ConfigSave();
    ConfigLoad();
    benchmark::DoNotOptimize(ConfigGet(CFG_FRAME_WIDTH));
  }
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConfigSaveLoad);

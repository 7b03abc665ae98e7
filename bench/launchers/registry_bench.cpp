// What a launcher's call costs when a settings file holds one section of
// many values: every call reads and parses both files whole, so the cost
// must grow with the file, not with its square. 88,000 short values fill
// the 1 MiB bound.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/scratch_folder.h"
#include "platform/vbrt/registry.h"

using namespace vbrt;

namespace {

void WriteSection(const std::string& file, int64_t values) {
  std::ofstream out(file, std::ios::binary);
  out << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n";
  char line[32];
  for (int64_t i = 0; i < values; ++i) {
    std::snprintf(line, sizeof line, "\"%05lld\"=\"\"\n", static_cast<long long>(i));
    out << line;
  }
  out.close();
  ::chmod(file.c_str(), 0644);
}

void BM_ReadValueFromASectionOfN(benchmark::State& state) {
  const BenchScratchFolder scratch("bench_registry");
  if (!scratch.Ready()) return state.SkipWithError("no scratch folder");
  const std::string folder = std::filesystem::current_path().string();
  setenv("VBRT_MACHINE_REGISTRY", (folder + "/machine.txt").c_str(), 1);
  setenv("VBRT_REGISTRY", (folder + "/user.txt").c_str(), 1);
  WriteSection(folder + "/machine.txt", state.range(0));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder + "/machine.txt"));
  for (auto _ : state) {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return state.SkipWithError("section not read");
    }
    DWORD size = 0;
    benchmark::DoNotOptimize(RegQueryValueExA(key, "00000", nullptr, nullptr, nullptr, &size));
    RegCloseKey(key);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadValueFromASectionOfN)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(88000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

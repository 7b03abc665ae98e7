// What the launchers' settings cost when a file holds one section of many
// values: one read of a file (new, or changed since it was last read), whose
// cost must grow with the file, not with its square, and take no more than
// 50 ms for the 1 MiB bound, which 95,300 short values fill; and a call once
// the files are read, which must not read them again.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/scratch_folder.h"
#include "platform/vbrt/registry.h"
#include "platform/vbrt/registry_files.h"

using namespace vbrt;

namespace {

// Memory freed by one iteration stays with the process for the next, so that
// each pays for its read and not for the system handing the same pages back.
[[maybe_unused]] const bool MEMORY_KEPT = mallopt(M_MMAP_THRESHOLD, 64 << 20) && mallopt(M_TRIM_THRESHOLD, 256 << 20);

void WriteSection(const std::string& file, int64_t values) {
  std::ofstream out(file, std::ios::binary);
  out << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n";
  char line[32];
  for (int64_t i = 0; i < values; ++i) {
    // Out of order, so that reading sorts them: 7919 is prime to 100000.
    std::snprintf(line, sizeof line, "\"%05lld\"=\"\"\n", static_cast<long long>(i * 7919 % 100000));
    out << line;
  }
  out.close();
  ::chmod(file.c_str(), 0644);
}

// One read of a settings file: the trust check, the bytes and the parse.
void BM_ReadSettingsFileOfN(benchmark::State& state) {
  const BenchScratchFolder scratch("bench_registry");
  if (!scratch.Ready()) return state.SkipWithError("no scratch folder");
  const std::string file = std::filesystem::current_path().string() + "/machine.txt";
  WriteSection(file, state.range(0));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  for (auto _ : state) {
    const SettingsFile read = ReadSettingsFile(file, true);
    if (read.problem) return state.SkipWithError("file not read");
    benchmark::DoNotOptimize(read.text.store.keys.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSettingsFileOfN)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(95300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One open and one query of a launcher, the files read before.
void BM_ReadValueFromASectionOfN(benchmark::State& state) {
  const BenchScratchFolder scratch("bench_registry");
  if (!scratch.Ready()) return state.SkipWithError("no scratch folder");
  const std::string folder = std::filesystem::current_path().string();
  setenv("VBRT_MACHINE_REGISTRY", (folder + "/machine.txt").c_str(), 1);
  setenv("VBRT_REGISTRY", (folder + "/user.txt").c_str(), 1);
  WriteSection(folder + "/machine.txt", state.range(0));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder + "/machine.txt"));
  // A file changed in the last second is read again at every call.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (auto _ : state) {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return state.SkipWithError("section not read");
    }
    DWORD size = 0;
    benchmark::DoNotOptimize(RegQueryValueExA(key, "07919", nullptr, nullptr, nullptr, &size));
    RegCloseKey(key);
  }
}
BENCHMARK(BM_ReadValueFromASectionOfN)->Arg(2000)->Arg(95300)->Unit(benchmark::kMicrosecond);

}  // namespace

// Throughput of whole two-pass runs: a typical teaching program with and
// without the listing, and a large generated program whose every line carries
// a numbered label that another line refers to, at growing sizes (the time
// must grow with the number of lines, not with its square).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/tools/asm/assembler.h"

namespace {

constexpr int BLOCKS = 500;

// A block of 20 lines: labels, branches both ways, several modes, data.
std::string TeachingProgram() {
  std::string text = " ORG $1000\nTABLE REG D0-D3/A0-A2\n";
  for (int i = 0; i < BLOCKS; ++i) {
    const std::string n = std::to_string(i);
    text += "LOOP" + n + " MOVE.L #" + n + ",D0\n";
    text += " MOVEM.L TABLE,-(SP)\n";
    text += " LEA DATA" + n + "(PC),A0\n";
    text += " MOVE.W (A0)+,D1\n";
    text += " ADD.W 4(A0,D1.W),D2\n";
    text += " CMPI.B #'A',D2\n";
    text += " BNE SKIP" + n + "\n";
    text += " ADDQ.L #1,D3\n";
    text += "SKIP" + n + ": LSL.L #2,D3\n";
    text += " AND.W #$00FF,D3\n";
    text += " DBRA D4,LOOP" + n + "\n";
    text += " JSR SUB" + n + "\n";
    text += " MOVEM.L (SP)+,TABLE\n";
    text += " BRA.S NEXT" + n + "\n";
    text += "DATA" + n + " DC.W 1,2,3,$" + n + "\n";
    text += " DC.B 'Text of block " + n + "',0\n";
    text += "SUB" + n + " MOVE.B D0,$FFFF8001 * a device register\n";
    text += " RTS\n";
    text += "NEXT" + n + " NOP\n";
    text += "; end of block\n";
  }
  return text + " END\n";
}

// Line i carries the label Li and refers to its neighbour (odd lines forward,
// even lines back), so every label is defined once and used once.
std::string NumberedLabels(int lines) {
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 28);
  char line[64];
  for (int i = 1; i <= lines; ++i) {
    const int other = (i % 2) ? i + 1 : i - 1;
    const char* shape = nullptr;
    switch (i % 4) {
      case 1: shape = "L%06d BNE L%06d\n"; break;
      case 2: shape = "L%06d MOVE.L L%06d,D0\n"; break;
      case 3: shape = "L%06d LEA L%06d,A0\n"; break;
      default: shape = "L%06d ADD.W L%06d,D1\n"; break;
    }
    std::snprintf(line, sizeof line, shape, i, other == lines + 1 ? 1 : other);
    text += line;
  }
  return text;
}

// A private folder for one benchmark's files, removed afterwards.
class Workspace {
 public:
  Workspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "asm_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  ~Workspace() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string Save(const std::string& text) const {
    const auto path = folder_ / "prog.asm";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  bool Ready() const { return !folder_.empty(); }

 private:
  std::filesystem::path folder_;
};

void Run(benchmark::State& state, const std::string& text, int lines, bool listing) {
  Workspace workspace;
  if (!workspace.Ready()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = workspace.Save(text);
  uint32_t warnings = 0;
  uint32_t errors = 0;
  int result = 0;
  for (auto _ : state) {
    result = Assemble(path.c_str(), listing ? 1 : 0, &warnings, &errors);
    benchmark::DoNotOptimize(result);
  }
  if (result != 0 || errors != 0 || warnings != 0) state.SkipWithError("the benchmark source has errors");
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_Assemble(benchmark::State& state) {
  const bool listing = state.range(0) != 0;
  Run(state, TeachingProgram(), BLOCKS * 20 + 3, listing);
  state.SetLabel(listing ? "lines, with listing" : "lines, program file only");
}
BENCHMARK(BM_Assemble)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssembleNumberedLabels(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Run(state, NumberedLabels(lines), lines, false);
  state.SetLabel("lines, program file only");
}
BENCHMARK(BM_AssembleNumberedLabels)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

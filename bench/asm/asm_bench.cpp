// Throughput of a whole two-pass run over a typical teaching program, with and
// without the listing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/tools/asm/assembler.h"

namespace {

constexpr int BLOCKS = 500;

// A block of 20 lines: labels, branches both ways, several modes, data.
std::string SourceText() {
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

void BM_Assemble(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "asm_bench";
  std::filesystem::create_directories(folder);
  const auto path = folder / "prog.asm";
  std::ofstream(path) << SourceText();
  uint32_t warnings = 0;
  uint32_t errors = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Assemble(path.c_str(), static_cast<uint8_t>(state.range(0)), &warnings, &errors));
  }
  if (errors != 0 || warnings != 0) state.SkipWithError("the benchmark source has errors");
  state.SetItemsProcessed(state.iterations() * (BLOCKS * 20 + 3));
  state.SetLabel(state.range(0) ? "lines, with listing" : "lines, program file only");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Assemble)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Emulated instructions per second of the common benchmark loop run by the
// workbench's own message loop with an offscreen frame, against the same
// loop calling CpuRunStep directly.
#include <benchmark/benchmark.h>

#include "bench/core/bench_loop.h"
#include "bench/qt_app.h"
#include "bench/scratch_folder.h"
#include "platform/win32/testing.h"
#include "simulator/resources/resource_ids.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/main_loop.h"

namespace {

constexpr uint32_t PASSES = 20;

void Report(benchmark::State& state, uint64_t instructions) {
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void BM_DirectRunStep(benchmark::State& state) {
  CpuInit();
  uint64_t instructions = 0;
  for (auto _ : state) {
    const uint64_t executed = BenchLoopRun(PASSES);
    if (executed == 0) {
      state.SkipWithError("the loop does not run to its STOP with the expected state");
      break;
    }
    instructions += executed;
  }
  Report(state, instructions);
  CpuShutdown();
}
BENCHMARK(BM_DirectRunStep)->Unit(benchmark::kMillisecond);

// Ends the workbench's loop when the run stops, after the workbench's own
// stop callback has done its work.
void StopThenQuit(int reason, int detail) {
  OnCpuStopped(reason, detail);
  PostQuitMessage(0);
}

// The run starts through the Run command and ends at the loop's STOP; the
// workbench's own loop takes every instruction, one per empty turn.
void BM_MainLoop(benchmark::State& state) {
  BenchStartQt();
  const BenchScratchFolder scratch("bench_main_loop");
  WorkbenchStart(GetModuleHandle(nullptr));
  CpuSetStopCallback(StopThenQuit);
  uint64_t instructions = 0;
  // Whatever the check left queued, the measured runs start on an empty queue.
  if (BenchLoopRun(1) == 0) state.SkipWithError("the loop does not run to its STOP with the expected state");
  PostQuitMessage(0);
  MainLoopRun();
  for (auto _ : state) {
    BenchLoopLoad(PASSES);
    SendMessage(GetFrameWindow(), WM_COMMAND, CMD_RUN, 0);
    MainLoopRun();
    if (!BenchLoopFinished(PASSES)) {
      state.SkipWithError("the loop does not run to its STOP with the expected state");
      break;
    }
    instructions += BenchLoopInstructions(PASSES);
  }
  Report(state, instructions);
  CpuSetStopCallback(OnCpuStopped);
  DestroyFrameWindow();
  MainLoopRun();
  WorkbenchShutdown();
  Win32DestroyAllWindows();
}
BENCHMARK(BM_MainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

// What the menu bar costs each command: the frame's menu state brought up
// to date alone, a Step key taken through the whole loop, and the memory a
// burst of queued Step keys leaves behind.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <unistd.h>

#include <fstream>

#include "bench/qt_app.h"
#include "bench/scratch_folder.h"
#include "platform/win32/testing.h"
#include "simulator/core/cpu.h"
#include "simulator/core/debug_access.h"
#include "simulator/core/exceptions.h"
#include "simulator/workbench/frame.h"
#include "simulator/workbench/main_loop.h"

namespace {

constexpr uint32_t CODE = 0x1000;
constexpr uint16_t NOP = 0x4E71;
constexpr int BURST_KEYS = 4000;

// The workbench with its frame shown and a long run of NOPs to step
// through, for the life of one benchmark.
class Workbench {
 public:
  Workbench() : scratch_("bench_menu") {
    BenchStartQt();
    WorkbenchStart(GetModuleHandle(nullptr));
    QCoreApplication::processEvents();
    Drain();
  }
  ~Workbench() {
    DestroyFrameWindow();
    MainLoopRun();
    WorkbenchShutdown();
    Win32DestroyAllWindows();
  }

  // Back at the first of enough NOPs for every key of a burst.
  static void RewindProgram() {
    MemPokeLong(0, 0x8000);
    MemPokeLong(4, CODE);
    for (uint32_t a = CODE; a < CODE + 4 * BURST_KEYS; a += 2) MemPokeWord(a, NOP);
    CpuReset();
  }

  // A Step key as the window system hands it over; the layer queues it.
  static void QueueStepKey() {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = Frame();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }

  // Turns until the queue is empty, and Qt has had its turn.
  static void Drain() {
    int exitCode = 0;
    MSG m{};
    while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) MainLoopTurn(&exitCode);
    QCoreApplication::processEvents();
    while (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) MainLoopTurn(&exitCode);
  }

 private:
  static QWidget* Frame() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == FRAME_TITLE && w->isVisible()) return w;
    return nullptr;
  }

  BenchScratchFolder scratch_;
};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The frame's menu state as every command leaves it, with the widgets it
// let go of deleted as the next turn of Qt would.
void BM_UpdateMenuState(benchmark::State& state) {
  Workbench bench;
  for (auto _ : state) {
    UpdateMenuState(GetFrameWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_UpdateMenuState)->Unit(benchmark::kMicrosecond);

void BM_StepKey(benchmark::State& state) {
  Workbench bench;
  Workbench::RewindProgram();
  int steps = 0;
  for (auto _ : state) {
    if (++steps == BURST_KEYS) {
      state.PauseTiming();
      Workbench::RewindProgram();
      steps = 0;
      state.ResumeTiming();
    }
    Workbench::QueueStepKey();
    Workbench::Drain();
  }
}
BENCHMARK(BM_StepKey)->Unit(benchmark::kMicrosecond);

// Keys queued faster than the loop takes them (scripted input, a slow
// machine): the loop takes them all before Qt runs again.
void BM_StepKeyBurst(benchmark::State& state) {
  Workbench bench;
  const double before = ResidentMegabytes();
  for (auto _ : state) {
    state.PauseTiming();
    Workbench::RewindProgram();
    for (int i = 0; i < BURST_KEYS; ++i) Workbench::QueueStepKey();
    state.ResumeTiming();
    Workbench::Drain();
    if (CpuGetRegister(REG_PC) != CODE + 2 * BURST_KEYS) {
      state.SkipWithError("not every key of the burst stepped");
      break;
    }
  }
  state.counters["resident_MB_before"] = before;
  state.counters["resident_MB_after"] = ResidentMegabytes();
}
BENCHMARK(BM_StepKeyBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

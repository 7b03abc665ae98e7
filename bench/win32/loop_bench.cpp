// The cost of the program's loop while the simulator runs: one PeekMessage
// per instruction, and how quickly a key typed meanwhile reaches the loop.
#include "platform/win32/testing.h"
#include "platform/win32/win32.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_win32_loop";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND Frame() {
  App();
  static HWND frame = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BENCH_FRAME";
    RegisterClassEx(&wc);
    HWND h = CreateWindowEx(0, "BENCH_FRAME", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                            nullptr, nullptr, nullptr);
    SetFocus(h);
    return h;
  }();
  return frame;
}

void BM_PeekMessageEmptyQueue(benchmark::State& state) {
  Frame();
  MSG m;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}
BENCHMARK(BM_PeekMessageEmptyQueue);

// A run: every turn that finds no message does one trivial step. Every 10 ms
// a key is typed into the frame; the latency until the loop takes it shows
// that the window stays responsive.
void BM_RunLoopTurns(benchmark::State& state) {
  HWND frame = Frame();
  QWidget* target = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "bench") target = w->focusWidget() ? w->focusWidget() : w;
  using Clock = std::chrono::steady_clock;
  uint64_t steps = 0, keys = 0;
  double latencySum = 0, latencyMax = 0;
  Clock::time_point typed{}, nextKey = Clock::now();
  bool waiting = false;
  MSG m;
  for (auto _ : state) {
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_KEYDOWN && waiting) {
        double us = std::chrono::duration<double, std::micro>(Clock::now() - typed).count();
        latencySum += us;
        latencyMax = std::max(latencyMax, us);
        ++keys;
        waiting = false;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
      continue;
    }
    ++steps;
    benchmark::DoNotOptimize(steps);
    if (!waiting && (steps & 0xFFF) == 0 && Clock::now() >= nextKey) {
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
      typed = Clock::now();
      nextKey = typed + std::chrono::milliseconds(10);
      waiting = true;
    }
  }
  state.counters["turns_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["key_latency_avg_us"] = keys ? latencySum / static_cast<double>(keys) : 0;
  state.counters["key_latency_max_us"] = latencyMax;
  (void)frame;
}
BENCHMARK(BM_RunLoopTurns)->MinTime(2.0);

}  // namespace

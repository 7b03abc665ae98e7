#pragma once
// The one QApplication of a benchmark program, made on first use: offscreen
// unless the environment names a platform, and left to the process's end,
// since windows of the layer outlive the benchmarks.

#include <QApplication>

inline void BenchStartQt() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  [[maybe_unused]] static const QApplication* app = new QApplication(argc, argv);
}

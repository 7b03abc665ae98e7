// TAVRIN, the MC68000 simulator workbench.
#include "simulator/workbench/main_loop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WorkbenchStart(instance);
  const int exitCode = MainLoopRun();
  WorkbenchShutdown();
  return exitCode;
}

// The process entry of a program written on the layer: Qt first, then the
// program's own WinMain with its command line.
#include "platform/application/process_settings.h"
#include "platform/win32/application.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"

#include <string>

int main(int argc, char** argv) {
  // Before Qt: a write past `ulimit -f` fails as on a full disk, and under
  // `ulimit -v` the threads share one malloc arena and Qt one pool thread.
  IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
  Win32Application app(argc, argv);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}

// The process entry of a program written on the layer: Qt first, then the
// program's own WinMain with its command line.
#include "platform/win32/application.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"

#include <string>

int main(int argc, char** argv) {
  Win32Application app(argc, argv);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}

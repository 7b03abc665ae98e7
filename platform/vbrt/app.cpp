/*
 * Keeps the folder and command line given to SetProgram for AppPath and Command to read, so
 * SetProgram has to run before them.
 */
#include "platform/vbrt/app.h"

#include "platform/vbrt/paths.h"

namespace vbrt {

namespace {

std::filesystem::path program_folder;
std::string command_line;

}  // namespace

void SetProgram(const std::filesystem::path& folder, std::string commandLine) {
  program_folder = folder;
  command_line = std::move(commandLine);
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // On failure the link reads as an empty path, and so does the folder; nothing is thrown.
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::string CommandLineText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  return text;
}

std::string AppPath() { return WindowsPath(program_folder); }

std::string Command() { return command_line; }

}  // namespace vbrt

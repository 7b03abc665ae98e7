#pragma once

#include <filesystem>
#include <string>

namespace vbrt {

// What the program knows about itself: its folder and its command line.
void SetProgram(const std::filesystem::path& folder, std::string commandLine);

// The folder of the running executable, read from the system.
std::filesystem::path ExecutableFolder();
// The command-line text after the program name: the arguments joined by blanks.
std::string CommandLineText(int argc, const char* const* argv);

// The program's folder as a Windows-style path: "C:\" at a root, otherwise
// without a trailing backslash.
std::string AppPath();
std::string Command();

}  // namespace vbrt

#pragma once
// Reading the source editors' files. Plain C++ file access: the workbench
// reaches the disk without the window layer.

#include <string>

// The whole file as it is on disk; false when it cannot be read or is no
// regular file (a FIFO would block the program).
bool ReadWholeFile(const std::string& path, std::string* contents);

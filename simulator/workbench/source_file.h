#pragma once
// Reading and writing the source editors' files. Plain C++ file access:
// the workbench reaches the disk without the window layer.

#include <string>

// The whole file as it is on disk; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* contents);

// Replaces the file with contents, or leaves it as it was: the text goes to
// a fresh file beside it, which is renamed over the old one only once all of
// it is written. false with a reason in error when anything fails.
bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string* error);

// How the workbench tells that a file could not be read or written: the
// file and the reason, e.g. "prog.lst" could not be written: File too large.
#pragma once

#include <string>

// failure: what could not be done, e.g. "could not be saved"; error: an
// errno value or a code of the file library.
std::string FileFailureText(const std::string& path, const char* failure, int error);

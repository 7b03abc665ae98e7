// How the workbench tells that a file could not be read or written: the
// file and the reason, e.g. "prog.lst" could not be written: File too large.
#pragma once

#include <string>

// failure: what could not be done, e.g. "could not be saved"; error: what
// a file call gave (see FileErrorReason).
std::string FileFailureText(const std::string& path, const char* failure, int error);

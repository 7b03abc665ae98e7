// An output file of the assembler that is written under a temporary name in
// its own folder and takes its real name only once every write has succeeded,
// so a full disk or a failed run never leaves a cut file behind, and the
// previous file stays whole.
#pragma once

#include <cstdio>
#include <string>

struct AsmOutputFile {
  std::FILE* file = nullptr;
  std::string path;
  std::string temporary;
  bool failed = false;
};

bool OutputFileOpen(AsmOutputFile* out, const char* path);
bool OutputFileIsOpen(const AsmOutputFile& out);
// A failed write is remembered, and later writes are skipped.
void OutputFileWrite(AsmOutputFile* out, const char* text);
// Flushes and closes the file and gives it its real name; false, with
// the temporary removed, when any write or this step failed.
bool OutputFileCommit(AsmOutputFile* out);
// Closes and removes the temporary; the file of the real name is untouched.
void OutputFileDiscard(AsmOutputFile* out);

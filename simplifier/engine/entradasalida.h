// The function description file: a small text of Windows-1252 bytes that
// holds a function's name, variables, minterms and don't cares.
#pragma once

#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/quinemcclases.h"

#include <cstdint>

// Creates or replaces the file whole, through a link. Returns 1 when
// written, -1 when the file cannot be created or may not be replaced (it is
// read-only, or no regular file), -2 when writing failed after that (a full
// disk); an old file is then left as it was. error, when given, receives
// the reason of a failure (see file_error.h).
// Throws TExcStd when f holds fewer names than NumVar, before the file is touched.
int EscribirFuncion(const char* fichero, const TFunLogicaCan& f, int* error = nullptr);

// The name, the variables and two lists of the longest the reader takes,
// with room for comments and line ends: over ten times a function of fifteen
// variables as the writer writes it. A larger file is refused unread.
constexpr uint64_t LONGITUD_MAXIMA_FICHERO = uint64_t{4} << 20;

// Reads the file, in Windows-1252 or in UTF-8, into f: 1, or a code from -1
// to -10 (see TextoErrorLectura); -1 also for anything but a regular file,
// -10 for a file larger than any function needs, which is not read.
// f is not emptied first; on a failure it keeps what was read until then.
int LeerFuncion(const char* fichero, TFunLogicaCan& f);

TqzString TextoErrorLectura(int codigo);

// Why a file could not be read or written: an errno value, or one of the
// cases the system has no errno for.
#pragma once

#include <string>

// The name stands for something that is not a regular file (a FIFO, a
// device, a socket): it is never opened for reading nor replaced.
inline constexpr int FILE_NOT_REGULAR = -1;
// The name is a link that another user made in a sticky folder that anyone
// may write (as /tmp): it is never followed.
inline constexpr int FILE_PLANTED_LINK = -2;

// The reason as a user reads it in English, e.g. "Permission denied",
// whatever the locale: a program that speaks English says it whole in
// English.
std::string FileErrorText(int error);

// The same reason in Spanish, e.g. "Permiso denegado", whatever the locale,
// for the programs that speak Spanish.
std::string TextoErrorFichero(int error);

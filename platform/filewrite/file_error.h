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

// The reason as a user reads it, e.g. "Permission denied".
std::string FileErrorText(int error);

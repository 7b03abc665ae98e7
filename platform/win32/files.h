#pragma once
// Files by the program's names. The program names files in its code page
// (ISO 8859-1), the file system in UTF-8: these calls convert inside, as
// the layer's file dialogs, directory search and LoadLibrary do, and what
// they tell of the file system (a reason, a name) comes in the program's
// code page. They are the file library's calls (platform/filewrite), which
// take the file system's names.

#include "platform/filewrite/bounded_read.h"
#include "platform/win32/types.h"

#include <string>
#include <string_view>

// The whole of a regular file that holds at most maxBytes (ReadBoundedFile).
BoundedRead ReadWholeFile(LPCSTR name, size_t maxBytes, std::string* contents);

// Replaces the file whole or not at all, on the disk before it returns
// (ReplaceFileContents); error receives the reason of a failure.
bool WriteWholeFile(LPCSTR name, std::string_view contents, int* error);

// Why a file could not be read or written, from the error of a call above.
std::string FileErrorReason(int error);

// Whether the name stands for a regular file, its links followed.
bool IsRegularFile(LPCSTR name);

// Whether nobody but root and the user running could have changed the file
// (CheckTrusted); when not, whyNot names what and who.
bool IsTrustedFile(LPCSTR name, std::string* whyNot);

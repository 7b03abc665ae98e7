// The temporaries a file's new version is written into before it takes the
// file's name. Each is named after its writer's process and locked by it
// while it is written, so that the next writer of the file can tell one left
// by a killed writer from one that is still being written.
#pragma once

#include <sys/types.h>

#include <string>

// The folder that holds file: "." for a bare name.
std::string FolderOf(const std::string& file);

// Creates a temporary beside target, "<target>.<pid>-<serial>.tmp", that no
// other writer uses, opened for writing and locked. Its descriptor, or -1
// with errno set.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string* temporary);

// Removes the temporaries beside target whose writer has gone: its process
// no longer runs and no one holds the temporary's lock.
void RemoveAbandonedTemporaries(const std::string& target);

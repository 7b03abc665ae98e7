// Every file the programs save is replaced whole or not at all. The new
// contents go to a temporary beside the file, every write checked, and take
// the file's name only once all of them have succeeded: a full disk, a
// failed write or a killed program leaves the old file as it was.
//
// The same rules hold for every file:
// - a symbolic link is written through: the file it names is replaced (or
//   created, when it does not exist yet) and the link stays;
// - except a link that another user made in a sticky folder anyone may
//   write (as /tmp), unless that user owns the folder: it may have been
//   planted to make us write over a file of ours, so it is never followed,
//   by writers nor readers, whatever the system's own setting for this;
// - what is not a regular file (a folder, a FIFO, a device) is never
//   replaced, and neither is a file without write permission, even for a
//   user the system would let write it;
// - a replaced file keeps its permissions; a new one gets newFileMode less
//   the umask;
// - temporaries left beside the file by a killed writer go at the next
//   write of that file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Whether the new contents and the folder's entry must be on the disk before
// the save counts as done. A file that can be made again need not be.
enum class FileSync { NONE, FILE_AND_FOLDER };

// One replacement of one file: Begin, any number of Write, then Commit or
// Discard. Destroying it discards what was not committed.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False, with Error() set and nothing touched, when the file may not be
  // replaced or its temporary cannot be made.
  bool Begin(const std::string& path, mode_t newFileMode = 0666);
  bool IsOpen() const { return fd_ >= 0; }
  // A failed write is remembered; later ones are skipped.
  void Write(std::string_view data);
  // Gives the contents the file's name; false, with Error() set and the old
  // file left as it was, when any write or this step failed.
  bool Commit(FileSync sync);
  // Removes the temporary; the file is untouched.
  void Discard();

  // An errno value or FILE_NOT_REGULAR; 0 while nothing has failed.
  int Error() const { return error_; }

 private:
  bool Fail(int error);
  void Flush();

  int fd_ = -1;
  int error_ = 0;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
};

// The whole file in one call. error, when given, receives the reason of a
// failure (see FileErrorText).
bool ReplaceFileContents(const std::string& path, std::string_view contents, FileSync sync, int* error = nullptr,
                         mode_t newFileMode = 0666);

// Syncs the folder that holds file, so that a name just given in it (a
// rename, a new file) survives a crash: 0, or an errno value.
int SyncFolderOf(const std::string& file);

// The file a path names once its symbolic links are followed, whether or not
// that file exists; false with error set for a loop of links, or with
// FILE_PLANTED_LINK and target set to the link that was not followed.
bool FollowLinks(const std::string& path, std::string* target, int* error);

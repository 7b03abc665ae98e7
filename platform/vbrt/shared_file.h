#pragma once

// A small file that the users of a group read and change in turn, such as
// settings a whole lab shares. It is changed in place, never replaced: its
// owner, group and mode stay as they were set, whoever changes it, and a link
// to it stays a link (the file it names is the one changed).
//
// - Readers hold a shared lock on the file itself, a changer an exclusive
//   one, from opening to closing; so whoever may open the file may lock it.
// - A change is first written whole to a journal beside the file
//   ("<file>.journal", group and mode as the file's), then over the file,
//   then the journal is emptied. A change cut short by a kill or a full disk
//   is then seen whole or not at all: while the journal holds a whole change
//   it is what readers see, and the next changer finishes it.
// - A journal that is there but cannot be used (a folder, a link, a file the
//   caller may not open) leaves the file unusable rather than unsafe.
// - What is not a regular file is never opened, a file past the size bound is
//   never read, and a file without write permission is never changed, even
//   by a user the system would let write it.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vbrt {

class SharedFile {
 public:
  enum class State {
    Open,         // Contents() holds the file
    Missing,      // no file; a changer made none either (see Error)
    Folder,       // a folder in its place
    NotRegular,   // a FIFO, a device or a socket in its place
    TooLarge,     // longer than the bound; not read
    Unreadable,   // could not be opened or read
    LockFailed,   // the lock or the journal cannot be used; see Error
  };

  // Opens path for reading (change false) or for changing, creating it (and
  // its folders) when missing, and locks it. The lock is held until destruction.
  SharedFile(const std::filesystem::path& path, bool change, size_t maxSize);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  State GetState() const { return state_; }
  const std::string& Contents() const { return contents_; }

  // Writes contents over the file; false with Error() set, the file as it
  // was, when it cannot be changed or a write fails.
  bool Write(std::string_view contents);

  // An errno value, and the file it concerns (the file or its journal).
  int Error() const { return error_; }
  const std::filesystem::path& ErrorFile() const { return errorFile_; }

 private:
  bool Fail(int error, const std::filesystem::path& file);
  // What keeps a file from being opened or read, from its status alone.
  std::optional<State> Refused(const struct stat& status) const;
  void Open(bool change);
  bool OpenJournal();
  bool ReadJournal(std::string* pending);
  void Finish();
  int WriteInPlace(std::string_view contents);

  std::filesystem::path file_;
  std::filesystem::path journal_;
  size_t maxSize_;
  State state_ = State::Unreadable;
  int fd_ = -1;
  int journalFd_ = -1;
  bool exclusive_ = false;
  struct stat status_ {};
  std::string contents_;
  int error_ = 0;
  std::filesystem::path errorFile_;
  int writeError_ = 0;  // why Write will fail, found while opening
  std::filesystem::path writeErrorFile_;
};

}  // namespace vbrt

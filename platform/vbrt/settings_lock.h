#pragma once

// The lock a user's programs take before they change that user's settings
// file, so that two started at once each read the other's change before
// making their own: "<file>.lock" beside the file its links name, the user's
// own, held from construction to destruction. The file itself is replaced
// at every change, so a lock on it would be lost with it.

#include <filesystem>

namespace vbrt {

class SettingsLock {
 public:
  // Makes the file's missing folders (rwxr-xr-x less the umask) and the lock
  // file, and waits for the lock. Only for a file that passed the trust
  // check: the links to it are followed and folders made on their way.
  explicit SettingsLock(const std::filesystem::path& settings);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Why it is not held (an errno value or a file_error.h code), and the file
  // that concerns.
  int Error() const { return error_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::filesystem::path file_;
};

// Makes folder and the folders above it that are missing, each
// rwxr-xr-x less the umask: a folder that others could write would make
// the settings in it untrusted. 0 or an errno value.
int MakeSettingsFolders(const std::filesystem::path& folder);

}  // namespace vbrt

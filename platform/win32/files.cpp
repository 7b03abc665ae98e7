/*
 * Thin adapters that turn the program's name for a file into the file system's, hand the work to
 * the file library, and convert texts that come back; nothing is kept between calls.
 */
#include "platform/win32/files.h"

#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/trusted_file.h"
#include "platform/win32/internal.h"

#include <filesystem>

BoundedRead ReadWholeFile(LPCSTR name, size_t maxBytes, std::string* contents) {
  return ReadBoundedFile(w32::FileSystemName(name), maxBytes, contents);
}

bool WriteWholeFile(LPCSTR name, std::string_view contents, int* error) {
  return ReplaceFileContents(w32::FileSystemName(name), contents, FileSync::FILE_AND_FOLDER, error);
}

std::string FileErrorReason(int error) { return w32::ProgramText(FileErrorText(error)); }

bool IsRegularFile(LPCSTR name) {
  std::error_code ec;
  // The error_code form does not throw: a missing file or a failed query gives another type, so
  // the answer is false.
  return std::filesystem::status(w32::FileSystemName(name), ec).type() == std::filesystem::file_type::regular;
}

bool IsTrustedFile(LPCSTR name, std::string* whyNot) {
  // whyNot is written on success as well, so it may not be null.
  const TrustCheck trust = CheckTrusted(w32::FileSystemName(name));
  *whyNot = w32::ProgramText(TrustCheckText(trust));
  return trust.Trusted();
}

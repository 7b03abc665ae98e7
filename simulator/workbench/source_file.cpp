/*
 * Copies a file's bytes into the caller's string, which stays untouched when the stream cannot be
 * opened.
 */
#include "simulator/workbench/source_file.h"

#include <iterator>

#include "platform/filewrite/regular_file.h"

bool ReadWholeFile(const std::string& path, std::string* contents) {
  RegularFileStream in(path);
  if (!in) return false;
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

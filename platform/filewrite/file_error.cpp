#include "platform/filewrite/file_error.h"

#include <cstring>

std::string FileErrorText(int error) {
  if (error == FILE_NOT_REGULAR) return "Not a regular file";
  return std::strerror(error);
}

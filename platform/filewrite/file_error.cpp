#include "platform/filewrite/file_error.h"

#include <cstring>

std::string FileErrorText(int error) {
  if (error == FILE_NOT_REGULAR) return "Not a regular file";
  if (error == FILE_PLANTED_LINK) return "A link another user made in a shared folder";
  return std::strerror(error);
}

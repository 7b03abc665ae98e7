#include "platform/filewrite/file_error.h"

#include <locale.h>

#include <cstring>

std::string FileErrorText(int error) {
  if (error == FILE_NOT_REGULAR) return "Not a regular file";
  if (error == FILE_PLANTED_LINK) return "A link another user made in a shared folder";
  // strerror speaks the locale's language; the "C" locale's texts are the
  // system's English ones.
  static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  if (english == locale_t{}) return "System error " + std::to_string(error);
  return ::strerror_l(error, english);
}

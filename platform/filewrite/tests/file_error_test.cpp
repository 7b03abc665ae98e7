#include "platform/filewrite/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "test_support/spanish_system_texts.h"

namespace {

// A program speaks one language in every box, whatever the language of the
// system's own messages; the library's own reasons included.
TEST(FileErrorText, EachLanguageWhateverTheLocale) {
  const SpanishSystemTexts spanish;
  if (!spanish.Available()) GTEST_SKIP() << SpanishSystemTexts::MISSING;
  const struct {
    int error;
    const char* english;
    const char* spanish;
  } cases[] = {
      {EACCES, "Permission denied", "Permiso denegado"},
      {ENOSPC, "No space left on device", "No queda espacio en el dispositivo"},
      {EFBIG, "File too large", "Fichero demasiado grande"},
      {FILE_NOT_REGULAR, "Not a regular file", "No es un fichero regular"},
      {FILE_PLANTED_LINK, "A link another user made in a shared folder",
       "Es un enlace que otro usuario hizo en una carpeta compartida"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(FileErrorText(c.error), c.english);
    EXPECT_EQ(TextoErrorFichero(c.error), c.spanish);
  }
}

}  // namespace

// The program's code page, ISO 8859-1: how its texts cross to Qt, and how
// its file names cross to the file system, which spells names in UTF-8.
// Every file call of the layer converts here, both ways, as Windows' own
// ANSI file calls convert to the file system's encoding.
#include "platform/text1252/text1252.h"
#include "platform/win32/internal.h"
#include "platform/win32/kernel.h"

#include <cstring>

namespace w32 {

QString FromAnsi(const char* text, int length) {
  if (!text) return {};
  return QString::fromLatin1(text, length < 0 ? static_cast<qsizetype>(std::strlen(text)) : length);
}

std::string ToAnsi(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString InCodePage(const QString& text) {
  const std::string bytes = ToAnsi(text);
  return FromAnsi(bytes.data(), static_cast<int>(bytes.size()));
}

// A malformed name comes from Qt as U+FFFD, which the code page lacks too.
bool ProgramFileName(std::string_view fileSystemName, std::string* name) {
  const QString text = QString::fromUtf8(fileSystemName.data(), static_cast<qsizetype>(fileSystemName.size()));
  if (InCodePage(text) != text) return false;
  *name = ToAnsi(text);
  return true;
}

std::string FileSystemName(LPCSTR name) { return Latin1ToUtf8(name ? name : ""); }

std::string ProgramText(std::string_view fileSystemText) {
  return ToAnsi(QString::fromUtf8(fileSystemText.data(), static_cast<qsizetype>(fileSystemText.size())));
}

}  // namespace w32

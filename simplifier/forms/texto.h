// The forms' texts are written here in UTF-8 and kept in Windows-1252, as
// the engine and the form layer keep them.
#pragma once

#include "platform/filewrite/file_error.h"
#include "platform/text1252/text1252.h"

#include <string>
#include <string_view>

inline std::string W(std::string_view utf8) { return Utf8ACp1252(utf8); }

// Why one of the files Tolbane writes for itself (its logs, the parse
// trace) could not be written; in UTF-8.
inline std::string NoSePuedeEscribir(std::string_view fichero, int error) {
  return "No se puede escribir \"" + std::string(fichero) + "\": " + FileErrorText(error) + ".";
}

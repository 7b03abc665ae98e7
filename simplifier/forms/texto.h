// The forms' texts are written here in UTF-8 and kept in Windows-1252, as
// the engine and the form layer keep them.
#pragma once

#include "platform/filewrite/file_error.h"
#include "platform/text1252/text1252.h"

#include <string>
#include <string_view>

inline std::string W(std::string_view utf8) { return Utf8ACp1252(utf8); }

// A file that could not be written and why, as every message that tells of
// one gives them; in UTF-8.
inline std::string FicheroYRazon(std::string_view fichero, int error) {
  return "\"" + std::string(fichero) + "\": " + FileErrorText(error) + ".";
}

inline std::string NoSePuedeEscribir(std::string_view fichero, int error) {
  return "No se puede escribir " + FicheroYRazon(fichero, error);
}

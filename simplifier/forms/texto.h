// The forms' texts are written here in UTF-8 and kept in Windows-1252, as
// the engine and the form layer keep them.
#pragma once

#include "platform/filewrite/file_error.h"
#include "platform/text1252/text1252.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

inline std::string W(std::string_view utf8) { return Utf8ACp1252(utf8); }

// A file that could not be written and why, as every message that tells of
// one gives them; in UTF-8.
inline std::string FicheroYRazon(std::string_view fichero, int error) {
  return "\"" + std::string(fichero) + "\": " + TextoErrorFichero(error) + ".";
}

// The path of a log written in the current folder, which Abrir and Guardar
// como move: the bare name would not tell the student which folder refused
// it. The bare name when not even the folder can be told.
inline std::string EnCarpetaActual(std::string_view bitacora) {
  std::error_code error;
  const std::filesystem::path carpeta = std::filesystem::current_path(error);
  return error ? std::string(bitacora) : (carpeta / bitacora).string();
}

inline std::string NoSePuedeEscribir(std::string_view fichero, int error) {
  return "No se puede escribir " + FicheroYRazon(fichero, error);
}

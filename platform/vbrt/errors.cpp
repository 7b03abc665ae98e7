/*
 * Gives each run-time error its message: the constructor looks the number up once and keeps the
 * text as what().
 */
#include "platform/vbrt/errors.h"

namespace vbrt {

namespace {

const char* Description(int32_t number) {
  switch (number) {
    case ERR_INVALID_CALL: return "Llamada a procedimiento o argumento no válidos";
    case ERR_OUT_OF_MEMORY: return "Memoria insuficiente";
    case ERR_INTERNAL: return "Error interno";
    case ERR_FILE_NOT_FOUND: return "No se encontró el archivo";
    case ERR_DEVICE_UNAVAILABLE: return "Dispositivo no disponible";
    case ERR_PATH_NOT_FOUND: return "No se encontró la ruta de acceso";
    // A number without a text of its own still gets a message.
    default: return "Error de la aplicación";
  }
}

}  // namespace

RuntimeError::RuntimeError(int32_t number) : std::runtime_error(Description(number)), Number(number) {}

}  // namespace vbrt

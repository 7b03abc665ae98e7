/*
 * Turns an error number into Spanish text from a fixed table, without asking the system's locale,
 * so the wording is the same where no Spanish locale is installed. The two codes of file_error.h
 * are answered first, then the table is searched, and the bare number is the last resort.
 */
#include <cerrno>

#include "platform/filewrite/file_error.h"

namespace {

// The texts are string literals, so the pointers stay valid for the whole run and the table can be
// constexpr.
struct Razon {
  int error;
  const char* texto;
};

// The reasons a file name, a read or a write can meet, as Spanish systems
// word them; any other is told by its number.
constexpr Razon RAZONES[] = {
    {EPERM, "Operación no permitida"},
    {ENOENT, "No existe el fichero o el directorio"},
    {EINTR, "Llamada al sistema interrumpida"},
    {EIO, "Error de entrada/salida"},
    {ENXIO, "No existe el dispositivo o la dirección"},
    {EBADF, "Descriptor de fichero incorrecto"},
    {EAGAIN, "Recurso no disponible temporalmente"},
    {ENOMEM, "No hay memoria suficiente"},
    {EACCES, "Permiso denegado"},
    {EBUSY, "Dispositivo o recurso ocupado"},
    {EEXIST, "El fichero ya existe"},
    {EXDEV, "Enlace entre dispositivos no válido"},
    {ENODEV, "No existe el dispositivo"},
    {ENOTDIR, "No es un directorio"},
    {EISDIR, "Es un directorio"},
    {EINVAL, "Argumento no válido"},
    {ENFILE, "Demasiados ficheros abiertos en el sistema"},
    {EMFILE, "Demasiados ficheros abiertos"},
    {ETXTBSY, "Fichero de texto ocupado"},
    {EFBIG, "Fichero demasiado grande"},
    {ENOSPC, "No queda espacio en el dispositivo"},
    {ESPIPE, "Búsqueda ilegal"},
    {EROFS, "Sistema de ficheros de solo lectura"},
    {EMLINK, "Demasiados enlaces"},
    {ENAMETOOLONG, "Nombre de fichero demasiado largo"},
    {ENOLCK, "No hay bloqueos disponibles"},
    {ENOSYS, "Función no implementada"},
    {ENOTEMPTY, "El directorio no está vacío"},
    {ELOOP, "Demasiados niveles de enlaces simbólicos"},
    {EOVERFLOW, "Valor demasiado grande para el tipo de datos definido"},
    {EOPNOTSUPP, "Operación no soportada"},
    {ESTALE, "Descriptor de fichero NFS obsoleto"},
    {EDQUOT, "Cuota de disco excedida"},
};

}  // namespace

std::string TextoErrorFichero(int error) {
  // The project's own codes are negative, so they cannot clash with errno values, which are
  // positive; without these two tests they would come out as a bare number.
  if (error == FILE_NOT_REGULAR) return "No es un fichero regular";
  if (error == FILE_PLANTED_LINK) return "Es un enlace que otro usuario hizo en una carpeta compartida";
  for (const Razon& razon : RAZONES) {
    // The first match wins, so a second row for the same number would never be used. On Linux
    // EWOULDBLOCK equals EAGAIN and ENOTSUP equals EOPNOTSUPP, so each pair shares one row.
    if (razon.error == error) return razon.texto;
  }
  // EPIPE, 32 on Linux, has no row and gives "Error del sistema 32"; 0 also ends here.
  return "Error del sistema " + std::to_string(error);
}

#pragma once

// The launch sequence: find MATLAB (stored choice, then the ".m" open command),
// make the example's folder current and start MATLAB on the example script.
// No user interface here: messages and the CD-ROM drive question go through
// Avisos.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/filewrite/trusted_file.h"

namespace launchers {

enum class Variante { Kadi, Ejemplos };

inline constexpr int NUM_EJEMPLOS = 8;

struct Compilacion {
  Variante variante;
  int16_t ejemplo;  // Kadi builds only
};

inline constexpr const char* TITULO_ERROR = "ERROR";
inline constexpr const char* TITULO_ATENCION = "ATENCIÓN";
inline constexpr const char* MENSAJE_SIN_MEMORIA =
    "Out of memory, please close other applications and retry. Thank you.\r\n"
    "No hay suficiente memoria, cierre las demás aplicaciones y vuelva a intentarlo. Gracias.";
inline constexpr const char* MENSAJE_NO_ENCONTRADO =
    "No se puede ejecutar el arranque debido a que el programa no encuentra "
    "el Matlab o los archivos de ejemplo";
inline constexpr const char* MENSAJE_SELECCIONE_FICHERO = "Debe seleccionar un fichero";

// Registry values; "" when missing, empty or too long.
std::string InicializarValores();
std::string InicializarValoresInstalacion();
std::string InicializarValoresInstalacionCD();
// When the settings file cannot take the change, what to tell the user:
// which file, and why.
std::optional<std::string> BorrarValoresInstalacion();
std::optional<std::string> GuardarValoresInstalacion(const std::string& directorio, const std::string& ejecutable);
std::optional<std::string> GuardarUnidadCD(const std::string& unidad);

// The folder part of a registered open command, where "Matlab.exe" is looked for.
std::string CarpetaDeOrden(const std::string& orden);

// The number at the start of Ejemplos' command line ("3abc" is 3), rounded to
// a whole number; only 1 to 8 name an example.
std::optional<int16_t> EjemploDeLineaDeOrdenes(const std::string& linea);

// What to tell the user when a settings file cannot be used: which file and
// why (the line not understood, who else could change it). The run then goes
// on without that file's settings.
std::optional<std::string> AvisoConfiguracion();

// Who else could change a file, in the user's words; when the one at fault
// is the file the message names, it is not named again.
std::string TextoConfianza(const TrustCheck& comprobacion, const std::string& fichero = {});

// What to tell the user when the MATLAB found (its host path) must not be
// started, since someone other than root and the user could have changed
// it; nullopt when it may start.
std::optional<std::string> AvisoProgramaNoFiable(const std::filesystem::path& programa);

// Root's MATLAB would run the example script (guion, in the Windows-style
// folder carpeta) as root: whoever could change it would act as root. The
// first name on its way (the script, its folder, a folder above) that
// someone other than root and the user running could change, judged as
// MATLAB is; nullopt when none, or when nothing is there to run.
std::optional<TrustCheck> EjemploNoFiable(const std::string& carpeta, const std::string& guion);

// What to tell root when MATLAB must not be started on that example;
// nullopt when it may, and always for other users, for whom an example
// runs with their own rights.
std::optional<std::string> AvisoEjemploNoFiable(const std::string& carpeta, const std::string& guion);

struct Avisos {
  // The launch sequence's own messages, with their titles.
  std::function<void(const std::string& texto, const std::string& titulo)> Mensaje;
  // A warning the user must act on, such as a program not started.
  std::function<void(const std::string& texto)> Advertencia;
  std::function<void()> PedirUnidadCD;  // shows the CD-ROM drive form modally
};

enum class Resultado {
  MatlabIniciado,  // the program ends now
  SinMatlab,       // nothing to start and nothing said
  Fallo,           // reported to the user
};

// What the user chose in this run. It holds for the rest of the run, before
// what the settings file holds, so that a choice the file could not keep is
// still used.
struct Eleccion {
  std::optional<std::pair<std::string, std::string>> instalacion;  // Directorio, Ejecutable
  std::optional<std::string> unidadCD;
};

Resultado SecuenciaArranque(Variante variante, int16_t numEjemplo, const Avisos& avisos, Eleccion& eleccion);

}  // namespace launchers

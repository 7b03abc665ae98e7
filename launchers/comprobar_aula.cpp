// ComprobarAula: checks a lab machine once it is set up, as a student's
// launcher would find it: the programs beside this one, Ejemplos' examples,
// the machine's settings file and the student's own with their rights and
// whether a choice can be stored, the MATLAB they name with its rights, the
// course medium's drive, and who else could change the examples (which a
// launcher run as root refuses). One line per check; the exit status is 1
// when a launcher would fail or refuse.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launchers/arranque.h"
#include "platform/filewrite/file_error.h"
#include "platform/filewrite/file_replacement.h"
#include "platform/filewrite/trusted_file.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/drives.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/registry.h"
#include "platform/vbrt/settings_lock.h"
#include "platform/vbrt/text.h"

using namespace launchers;
using namespace vbrt;
namespace fs = std::filesystem;

namespace {

const char* const PROGRAMAS[] = {"TAVRIN", "Tolbane", "Kadi1", "Kadi2", "Kadi3",   "Kadi4",
                                 "Kadi5",  "Kadi6",   "Kadi7", "Kadi8", "Ejemplos"};

int fallos = 0;

void Linea(bool bien, const std::string& texto) {
  std::printf("%s %s\n", bien ? "ok:  " : "FAIL:", texto.c_str());
  if (!bien) ++fallos;
}

void Nota(const std::string& texto) { std::printf("note: %s\n", texto.c_str()); }

void Aviso(const std::string& texto) { std::printf("warn: %s\n", texto.c_str()); }

std::string Grupo(gid_t gid) {
  const group* g = getgrgid(gid);
  return g ? g->gr_name : std::to_string(gid);
}

std::string Permisos(const struct stat& datos) {
  char modo[8];
  std::snprintf(modo, sizeof modo, "%04o", static_cast<unsigned>(datos.st_mode & 07777));
  return std::string(modo) + ", owner " + std::to_string(datos.st_uid) + ", group " + Grupo(datos.st_gid);
}

// The examples below base (a Windows-style folder): ejemploN\ejemploN.m.
bool HayEjemplos(const std::string& base) {
  for (int n = 1; n <= NUM_EJEMPLOS; ++n) {
    const std::string numero = std::to_string(n);
    if (!FileExists(base + "\\ejemplo" + numero + "\\ejemplo" + numero + ".m")) return false;
  }
  return true;
}

// The folders the launchers take examples from: "ejemplos" below Ejemplos'
// own folder, and below Libro\Tema10 of every drive (the course medium is
// one of them), each with the name it is found by.
std::vector<std::pair<std::string, std::string>> CarpetasDeEjemplos(const fs::path& programas) {
  std::vector<std::pair<std::string, std::string>> carpetas;
  std::error_code ec;
  const fs::path ejemplos = fs::canonical(programas / "Ejemplos", ec).parent_path();
  if (!ec) carpetas.emplace_back(WindowsPath(ejemplos) + "\\libro\\tema10\\ejemplos", "Ejemplos' examples");
  for (const auto& [letra, carpeta] : DriveTable()) {
    carpetas.emplace_back(std::string(1, letra) + ":\\Libro\\Tema10\\ejemplos",
                          "the examples on drive " + std::string(1, letra) + ":");
  }
  return carpetas;
}

// The first name on the way to an example that someone other than root and
// this user could change; nullopt when none. A missing example is told by
// the checks of the launchers that use it.
std::optional<TrustCheck> EjemploCambiable(const std::string& base) {
  std::vector<std::pair<std::string, bool>> nombres{{base, true}};
  for (int n = 1; n <= NUM_EJEMPLOS; ++n) {
    const std::string carpeta = base + "\\ejemplo" + std::to_string(n);
    nombres.emplace_back(carpeta, true);
    nombres.emplace_back(carpeta + "\\ejemplo" + std::to_string(n) + ".m", false);
  }
  for (const auto& [nombre, esCarpeta] : nombres) {
    const auto ruta = HostPath(nombre);
    if (!ruta) continue;
    const TrustCheck comprobacion = CheckTrusted(ruta->string(), esCarpeta);
    if (comprobacion.problem == Distrust::MISSING || comprobacion.problem == Distrust::NOT_REGULAR) continue;
    if (!comprobacion.Trusted()) return comprobacion;
  }
  return std::nullopt;
}

// The first example below base that a launcher run as root refuses, as it
// judges it; nullopt when none.
std::optional<TrustCheck> EjemploNoFiableParaRoot(const std::string& base) {
  for (int n = 1; n <= NUM_EJEMPLOS; ++n) {
    const std::string numero = std::to_string(n);
    if (auto comprobacion = EjemploNoFiable(base + "\\ejemplo" + numero, "ejemplo" + numero + ".m")) {
      return comprobacion;
    }
  }
  return std::nullopt;
}

// MATLAB runs each example with the rights of the user who starts it, so
// an example another user could change is that user's to run as the
// student. A teacher's own course folder is a normal lab, hence a warning;
// root's launchers refuse such examples.
void ComprobarEjemplos(const fs::path& programas) {
  const bool comoRoot = ::geteuid() == 0;
  for (const auto& [base, que] : CarpetasDeEjemplos(programas)) {
    const auto ruta = HostPath(base);
    std::error_code ec;
    if (!ruta || !fs::is_directory(*ruta, ec)) continue;
    if (comoRoot) {
      if (const auto comprobacion = EjemploNoFiableParaRoot(base)) {
        Linea(false, que + " in " + ruta->string() +
                         " are not started by a launcher run as root (MATLAB would run them as root): " +
                         TrustCheckText(*comprobacion));
      }
    } else if (const auto comprobacion = EjemploCambiable(base)) {
      Aviso(que + " in " + ruta->string() +
            " run with each student's rights, and another user could change them: " + TrustCheckText(*comprobacion));
    }
  }
}

void ComprobarProgramas(const fs::path& carpeta) {
  for (const char* programa : PROGRAMAS) {
    const fs::path ruta = carpeta / programa;
    Linea(::access(ruta.c_str(), X_OK) == 0, std::string(programa) + " in " + carpeta.string());
  }
  std::error_code ec;
  const fs::path ejemplos = fs::canonical(carpeta / "Ejemplos", ec).parent_path();
  if (ec) return;
  Linea(HayEjemplos(WindowsPath(ejemplos) + "\\libro\\tema10\\ejemplos"),
        "Ejemplos finds ejemplo1.m to ejemplo8.m in " + (ejemplos / "libro/tema10/ejemplos").string());
}

std::string Problema(const RegistryProblem& problema) {
  switch (problema.kind) {
    case RegistryProblem::Kind::Line:
      return "line " + std::to_string(problema.line) + " is not understood: " + Printable(problema.text);
    case RegistryProblem::Kind::Folder: return "a folder is in its place";
    case RegistryProblem::Kind::Unreadable: return "it cannot be read";
    case RegistryProblem::Kind::TooLarge: return "it is larger than 1 MiB";
    case RegistryProblem::Kind::Untrusted: return TrustCheckText(problema.trust);
  }
  return {};
}

// The nearest folder that exists on the way to file.
fs::path CarpetaExistente(const fs::path& fichero) {
  fs::path carpeta = fs::absolute(fichero).parent_path();
  std::error_code ec;
  while (!fs::is_directory(carpeta, ec) && carpeta.has_parent_path() && carpeta != carpeta.parent_path()) {
    carpeta = carpeta.parent_path();
  }
  return carpeta;
}

// Why a store into the user's file would fail, found as a store finds it
// (the lock taken, a temporary made beside the file) but leaving the file
// as it is; nullopt when it would not. The lock file a store makes stays,
// as after a launcher's first store.
std::optional<std::string> GuardadoImposible(const fs::path& fichero) {
  SettingsLock cerrojo(fichero);
  if (!cerrojo.Held()) return cerrojo.File().string() + ": " + FileErrorText(cerrojo.Error());
  FileReplacement sustitucion;
  if (!sustitucion.Begin(fichero.string(), 0644)) return fichero.string() + ": " + FileErrorText(sustitucion.Error());
  return std::nullopt;
}

// A settings file as the launchers take it: used only when nobody but root
// and this user could have changed it or a folder above it.
void ComprobarFichero(const fs::path& fichero, bool delEquipo, const std::vector<RegistryProblem>& problemas) {
  const std::string nombre = (delEquipo ? "machine settings file " : "settings file of this user ") + fichero.string();
  for (const RegistryProblem& problema : problemas) {
    if (problema.machine != delEquipo) continue;
    Linea(false, nombre + " is not used: " + Problema(problema));
    return;
  }
  struct stat datos {};
  if (::stat(fichero.c_str(), &datos) != 0) {
    if (delEquipo) {
      Nota("no " + nombre + ": each student's launchers ask for MATLAB and the CD-ROM drive once");
      return;
    }
    // A launcher makes it at its first store, but only where nobody else
    // could replace it.
    const fs::path carpeta = CarpetaExistente(fichero);
    const TrustCheck lugar = CheckTrusted(carpeta.string(), true);
    if (!lugar.Trusted()) {
      Linea(false, "no " + nombre + ", and a launcher will not make it there: " + TrustCheckText(lugar));
      return;
    }
    std::optional<std::string> motivo;
    if (carpeta == fs::absolute(fichero).parent_path()) {
      motivo = GuardadoImposible(fichero);
    } else if (::access(carpeta.c_str(), W_OK) != 0) {
      const int error = errno;
      motivo = carpeta.string() + ": " + FileErrorText(error);
    }
    Nota(motivo ? "no " + nombre + ", and a launcher cannot make it (" + *motivo +
                      "): it says so each time it stores a choice"
                : "no " + nombre + " yet: the first choice a launcher stores makes it");
    return;
  }
  const std::optional<std::string> motivo = delEquipo ? std::nullopt : GuardadoImposible(fichero);
  Linea(true, nombre + " (" + Permisos(datos) + ") is " + (motivo ? "read" : "used") +
                  ": only root or this user can change it and its folders");
  if (motivo) {
    Nota("no choice can be stored in it (" + *motivo +
         "): a launcher says so each time it stores one, and the next start asks again");
  }
}

void ComprobarConfiguracion() {
  const std::vector<RegistryProblem> problemas = RegistryProblems();
  const fs::path delEquipo = MachineRegistryFile();
  ComprobarFichero(delEquipo, true, problemas);
  if (RegistryFile() != delEquipo) ComprobarFichero(RegistryFile(), false, problemas);
}

// A program is started only when nobody but root and the student could
// have changed it: it runs with the student's rights.
void ComprobarPrograma(const std::string& que, const std::string& programa) {
  const auto ruta = ExistingFile(programa);
  if (!ruta) {
    Linea(false, que + " exists");
    return;
  }
  const TrustCheck comprobacion = CheckTrusted(ruta->string());
  Linea(comprobacion.Trusted(), comprobacion.Trusted()
                                    ? que + " (" + ruta->string() + ") exists and only root or this user can change it"
                                    : que + " is not started: " + TrustCheckText(comprobacion));
}

void ComprobarMatlab() {
  const std::string guardado = InicializarValoresInstalacion();
  if (!guardado.empty()) {
    ComprobarPrograma("stored MATLAB " + guardado, guardado);
    return;
  }
  const std::string orden = InicializarValores();
  if (!orden.empty()) {
    ComprobarPrograma("Matlab.exe beside the .m open command " + orden, CarpetaDeOrden(orden) + "Matlab.exe");
    return;
  }
  Nota("no MATLAB stored: each launcher asks for it on \"Localizaci\xc3\xb3n de MATLAB.EXE\" until one is chosen");
}

void ComprobarUnidadCD() {
  const std::string cd = InicializarValoresInstalacionCD();
  if (cd.empty()) {
    Nota("no CD-ROM drive stored: the Kadi launchers ask for it at their first start");
    return;
  }
  const std::string base = cd.substr(0, 1) + ":\\Libro\\Tema10\\ejemplos";
  const auto carpeta = HostPath(base);
  Linea(carpeta && HayEjemplos(base),
        "the Kadi launchers find ejemplo1.m to ejemplo8.m on the stored drive " + cd + " (" +
            (carpeta ? carpeta->string() : std::string("not mapped")) + ")");
}

}  // namespace

int main() {
  ComprobarProgramas(ExecutableFolder());
  ComprobarConfiguracion();
  ComprobarMatlab();
  ComprobarUnidadCD();
  ComprobarEjemplos(ExecutableFolder());
  return fallos == 0 ? 0 : 1;
}

// ComprobarAula: checks a lab machine once it is set up, as a student's
// launcher would find it: the programs beside this one, Ejemplos' examples,
// the settings file with its rights, the MATLAB it names and the course
// medium's drive. One line per check; the exit status is 1 when a launcher
// would fail.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "launchers/arranque.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/registry.h"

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

void ComprobarConfiguracion() {
  const fs::path fichero = RegistryFile();
  struct stat datos {};
  if (::stat(fichero.c_str(), &datos) != 0) {
    Nota("no settings file " + fichero.string() + " yet: the first launcher that stores a choice makes it");
    return;
  }
  Linea(S_ISREG(datos.st_mode) && ::access(fichero.c_str(), R_OK) == 0,
        "settings file " + fichero.string() + " (" + Permisos(datos) + ") is readable");
  if (auto aviso = AvisoConfiguracionDanada()) Linea(false, *aviso);
  if ((datos.st_mode & 0020) == 0) Nota("its group cannot write it: only its owner's launchers store choices");
  if (::access(fichero.c_str(), W_OK) != 0) {
    Nota("this user cannot store choices in it: a launcher says so each time it tries");
  }
  fs::path diario = fichero;
  diario += ".journal";
  struct stat datosDiario {};
  if (::lstat(diario.c_str(), &datosDiario) == 0) {
    Linea(S_ISREG(datosDiario.st_mode) && datosDiario.st_gid == datos.st_gid &&
              (datosDiario.st_mode & 0666) == (datos.st_mode & 0666),
          "journal " + diario.string() + " (" + Permisos(datosDiario) + ") has the file's group and mode");
  } else if (::access(fichero.parent_path().c_str(), W_OK) != 0) {
    Linea(false, "no journal beside the settings file, and this user cannot make one in its folder");
  }
}

void ComprobarMatlab() {
  const std::string guardado = InicializarValoresInstalacion();
  if (!guardado.empty()) {
    Linea(FileExists(guardado), "stored MATLAB " + guardado + " exists");
    return;
  }
  const std::string orden = InicializarValores();
  if (!orden.empty()) {
    Linea(FileExists(CarpetaDeOrden(orden) + "Matlab.exe"), "Matlab.exe beside the .m open command " + orden);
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
  return fallos == 0 ? 0 : 1;
}

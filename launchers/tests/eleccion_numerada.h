#pragma once
// Numbered choices of MATLAB, as the store tests make them in many
// processes at once: a choice or a key made of two shows.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "launchers/arranque.h"
#include "platform/vbrt/drives.h"
#include "platform/vbrt/registry.h"

namespace eleccion_numerada {

// Where a child process finds its parent's sandbox; the settings files
// come through the variables the sandbox set.
inline constexpr const char* CAJA = "GUARDADO_TEST_SANDBOX";

// In a child: the sandbox's mount table, as its parent has it; its folder.
inline std::filesystem::path EnLaCajaDelPadre() {
  const std::filesystem::path carpeta = std::getenv(CAJA);
  vbrt::SetMountSource({carpeta / "mounts", carpeta / "root", "tester"});
  return carpeta;
}

// A choice numbered n: the folder and the program say the same number, so a
// pair made of two choices shows.
inline std::string Carpeta(long n) { return "C:\\carpeta" + std::to_string(n); }
inline std::string Ejecutable(long n) { return "programa" + std::to_string(n) + ".exe"; }
inline std::string Par(long n) { return Carpeta(n) + "\\" + Ejecutable(n); }
inline std::string Unidad(long n) { return "d: [unidad" + std::to_string(n) + "]"; }

// The number of the stored choice; 0 for none, -1 for a pair of two choices.
inline long ParGuardado() {
  const std::string par = launchers::InicializarValoresInstalacion();
  long carpeta = 0, programa = 0;
  if (par.empty()) return 0;
  if (std::sscanf(par.c_str(), "C:\\carpeta%ld\\programa%ld.exe", &carpeta, &programa) != 2) return -1;
  return carpeta == programa && par == Par(carpeta) ? carpeta : -1;
}

inline long UnidadGuardada() {
  const std::string cd = launchers::InicializarValoresInstalacionCD();
  long n = 0;
  if (cd.empty()) return 0;
  return std::sscanf(cd.c_str(), "d: [unidad%ld]", &n) == 1 && cd == Unidad(n) ? n : -1;
}

inline int Guardar(long n) {
  return (launchers::GuardarValoresInstalacion(Carpeta(n), Ejecutable(n)) ? 1 : 0) |
         (launchers::GuardarUnidadCD(Unidad(n)) ? 2 : 0);
}

// A key of launcher n's own, as another program keeping its settings in the
// same file would store it.
inline std::string ClavePropia(long n) { return "SOFTWARE\\Lanzador" + std::to_string(n); }

// The key and its value in one change of the file.
inline bool GuardarPropia(long n) {
  return vbrt::RegistryTransaction([n] {
           vbrt::HKEY clave = 0;
           vbrt::LONG estado =
               vbrt::RegCreateKeyExA(vbrt::HKEY_LOCAL_MACHINE, ClavePropia(n).c_str(), 0, nullptr,
                                     vbrt::REG_OPTION_NON_VOLATILE, vbrt::KEY_SET_VALUE, nullptr, &clave, nullptr);
           if (estado != vbrt::ERROR_SUCCESS) return estado;
           const std::string par = Par(n);
           estado = vbrt::RegSetValueExA(clave, "Eleccion", 0, vbrt::REG_SZ,
                                         reinterpret_cast<const vbrt::BYTE*>(par.c_str()),
                                         static_cast<vbrt::DWORD>(par.size() + 1));
           vbrt::RegCloseKey(clave);
           return estado;
         }) == vbrt::ERROR_SUCCESS;
}

inline std::string Propia(long n) {
  vbrt::HKEY clave = 0;
  if (vbrt::RegOpenKeyExA(vbrt::HKEY_LOCAL_MACHINE, ClavePropia(n).c_str(), 0, vbrt::KEY_QUERY_VALUE, &clave) !=
      vbrt::ERROR_SUCCESS) {
    return "";
  }
  char texto[200] = "";
  vbrt::DWORD tamano = sizeof texto;
  vbrt::RegQueryValueExA(clave, "Eleccion", nullptr, nullptr, reinterpret_cast<vbrt::BYTE*>(texto), &tamano);
  vbrt::RegCloseKey(clave);
  return texto;
}

}  // namespace eleccion_numerada

// Any bytes as the launchers' settings file, read the way they read it:
// through their own readers, the drive table and the damage report.
#include <cstdlib>

#include "cmake/fuzz_common.h"
#include "launchers/arranque.h"
#include "platform/vbrt/drives.h"
#include "platform/vbrt/registry.h"

using namespace vbrt;

namespace {

void QueryValue(HKEY root, const char* key, const char* value) {
  HKEY handle = 0;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return;
  BYTE buffer[256];
  DWORD type = 0, length = sizeof buffer;
  // A value that does not fit answers "more data" with the size it needs.
  LONG status = RegQueryValueExA(handle, value, nullptr, &type, buffer, &length);
  if (status == ERROR_SUCCESS && length > sizeof buffer) __builtin_trap();
  if (status == ERROR_MORE_DATA && length <= sizeof buffer) __builtin_trap();
  RegCloseKey(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool pointed = [] {
    setenv("VBRT_REGISTRY", (FuzzScratchFolder() / "registry.txt").c_str(), 1);
    return true;
  }();
  (void)pointed;
  FuzzWriteFile("registry.txt", data, size);
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Directorio");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Ejecutable");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTACD", "CD");
  QueryValue(HKEY_CLASSES_ROOT, "mfile\\Shell\\open\\command", "");
  launchers::AvisoConfiguracionDanada();
  launchers::InicializarValoresInstalacion();
  launchers::InicializarValoresInstalacionCD();
  launchers::CarpetaDeOrden(launchers::InicializarValores());
  DriveTable();
  return 0;
}

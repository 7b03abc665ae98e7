// Any bytes as the launchers' settings file, read the way they read it:
// through their own readers, the drive table and the damage report. The last
// byte also asks for more: the same bytes as a journal beside the file, a
// file grown past the size bound, and a store of both choices, after which
// the file must read back whole with the rest of its settings unchanged.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "test_support/fuzz_common.h"
#include "launchers/arranque.h"
#include "platform/vbrt/drives.h"
#include "platform/vbrt/registry.h"

using namespace vbrt;

namespace {

constexpr uint8_t WITH_JOURNAL = 0x10;
constexpr uint8_t PAST_THE_BOUND = 0x20;
constexpr uint8_t STORE = 0x40;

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
  const uint8_t asks = size > 0 ? data[size - 1] : 0;
  const std::string file = FuzzWriteFile("registry.txt", data, size);
  std::error_code ignored;
  std::filesystem::remove(file + ".journal", ignored);
  if (asks & WITH_JOURNAL) FuzzWriteFile("registry.txt.journal", data, size);
  if (asks & PAST_THE_BOUND && ::truncate(file.c_str(), (off_t{1} << 20) + 1) != 0) return 0;
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Directorio");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Ejecutable");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTACD", "CD");
  QueryValue(HKEY_CLASSES_ROOT, "mfile\\Shell\\open\\command", "");
  const auto damage = launchers::AvisoConfiguracionDanada();
  launchers::InicializarValoresInstalacion();
  launchers::InicializarValoresInstalacionCD();
  const std::string command = launchers::InicializarValores();
  launchers::CarpetaDeOrden(command);
  DriveTable();
  if (!(asks & STORE)) return 0;

  const auto drives = RegistryDrives();
  if (launchers::GuardarValoresInstalacion("C:\\opt\\matlab\\bin", "matlab.exe") ||
      launchers::GuardarUnidadCD("d: [curso]")) {
    __builtin_trap();
  }
  if (launchers::InicializarValoresInstalacion() != "C:\\opt\\matlab\\bin\\matlab.exe" ||
      launchers::InicializarValoresInstalacionCD() != "d: [curso]" ||
      launchers::AvisoConfiguracionDanada() != damage || RegistryDrives() != drives ||
      launchers::InicializarValores() != command) {
    __builtin_trap();
  }
  return 0;
}

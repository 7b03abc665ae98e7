// Any bytes as the launchers' two settings files, read the way they read
// them: through their own readers, the drive table and the problem report.
// The last byte cuts the rest in two (the machine's file, then the user's)
// and asks for more: one file for both, the user's file grown past the size
// bound, a store of both choices, after which they must read back with the
// rest of the settings as they were, and a forgetting of both, after which
// they must read as gone. The machine's file is never written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support/fuzz_common.h"
#include "launchers/arranque.h"
#include "platform/vbrt/drives.h"
#include "platform/vbrt/registry.h"

using namespace vbrt;

namespace {

constexpr uint8_t SPLIT = 0x0F;
constexpr uint8_t ONE_FILE = 0x10;
constexpr uint8_t PAST_THE_BOUND = 0x20;
constexpr uint8_t STORE = 0x40;
constexpr uint8_t FORGET = 0x80;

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

// A settings file with the rights a launcher trusts.
std::string WriteSettings(const char* name, const uint8_t* data, size_t size) {
  const std::string file = FuzzWriteFile(name, data, size);
  ::chmod(file.c_str(), 0644);
  return file;
}

std::string ReadAll(const std::string& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string user = (FuzzScratchFolder() / "user.txt").string();
  static const std::string machine = (FuzzScratchFolder() / "machine.txt").string();
  const uint8_t asks = size > 0 ? data[size - 1] : 0;
  const size_t body = size > 0 ? size - 1 : 0;
  const size_t cut = body * (asks & SPLIT) / SPLIT;
  setenv("VBRT_REGISTRY", user.c_str(), 1);
  setenv("VBRT_MACHINE_REGISTRY", (asks & ONE_FILE ? user : machine).c_str(), 1);
  WriteSettings("machine.txt", data, cut);
  WriteSettings("user.txt", data + cut, body - cut);
  if (asks & PAST_THE_BOUND && ::truncate(user.c_str(), (off_t{1} << 20) + 1) != 0) return 0;
  const std::string machineText = ReadAll(machine);

  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Directorio");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTA", "Ejecutable");
  QueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\ORVENTACD", "CD");
  QueryValue(HKEY_CLASSES_ROOT, "mfile\\Shell\\open\\command", "");
  const auto problems = launchers::AvisoConfiguracion();
  launchers::InicializarValoresInstalacion();
  launchers::InicializarValoresInstalacionCD();
  const std::string command = launchers::InicializarValores();
  launchers::CarpetaDeOrden(command);
  DriveTable();

  const auto drives = RegistryDrives();
  const bool machineKept = !(asks & ONE_FILE);
  if (asks & STORE) {
    if (launchers::GuardarValoresInstalacion("C:\\opt\\matlab\\bin", "matlab.exe") ||
        launchers::GuardarUnidadCD("d: [curso]")) {
      __builtin_trap();
    }
    if (launchers::InicializarValoresInstalacion() != "C:\\opt\\matlab\\bin\\matlab.exe" ||
        launchers::InicializarValoresInstalacionCD() != "d: [curso]" || launchers::AvisoConfiguracion() != problems ||
        RegistryDrives() != drives || launchers::InicializarValores() != command) {
      __builtin_trap();
    }
  }
  if (asks & FORGET) {
    launchers::BorrarValoresInstalacion();
    if (!launchers::InicializarValoresInstalacion().empty() || !launchers::InicializarValoresInstalacionCD().empty() ||
        launchers::AvisoConfiguracion() != problems || RegistryDrives() != drives) {
      __builtin_trap();
    }
  }
  if (machineKept && ReadAll(machine) != machineText) __builtin_trap();
  return 0;
}

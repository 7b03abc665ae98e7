// A fresh folder for the files a test writes, removed with all it holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    // mkdtemp writes the real name over the six X's, so it needs a writable string, and ruta_ is
    // set only once the call has succeeded.
    std::string plantilla = (std::filesystem::temp_directory_path() / "simp-test-XXXXXX").string();
    if (!mkdtemp(plantilla.data())) throw std::runtime_error("no temporary folder");
    ruta_ = plantilla;
  }
  // A copy would remove the folder while the first object still uses it.
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  ~CarpetaTemporal() {
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(ruta_, error);
  }

  std::string Ruta(const std::string& nombre) const { return (ruta_ / nombre).string(); }
  const std::filesystem::path& Ruta() const { return ruta_; }

 private:
  std::filesystem::path ruta_;
};

// A file that cannot be opened reads as an empty string.
inline std::string LeerBytes(const std::string& ruta) {
  std::ifstream entrada(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed when the statement ends, so the bytes can be read back at
// once.
inline void EscribirBytes(const std::string& ruta, const std::string& bytes) {
  std::ofstream(ruta, std::ios::binary) << bytes;
}

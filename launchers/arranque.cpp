/*
 * Finds a MATLAB executable and starts it on one numbered example, with the example's folder made
 * current. SecuenciaArranque drives the work: it builds the folder, tries the program chosen in
 * this run or stored in the registry, then the folder of the command that opens .m files, and
 * checks what it found before starting it. The choices live under two registry keys, rewritten or
 * deleted in transactions. Functions returning an optional text give nullopt when there is nothing
 * to tell, and otherwise a warning ready to show.
 */
#include "launchers/arranque.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/filewrite/file_error.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/errors.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/process.h"
#include "platform/vbrt/registry.h"
#include "platform/vbrt/text.h"

using namespace vbrt;

namespace launchers {

namespace {

constexpr REGSAM ACCESO =
    KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK;
constexpr const char* CLAVE_INSTALACION = "SOFTWARE\\ORVENTA";
constexpr const char* CLAVE_CD = "SOFTWARE\\ORVENTACD";
constexpr const char* CLAVE_ORDEN_M = "mfile\\Shell\\open\\command";
// Also limits what LeerValor can read: a longer value makes the query fail and comes back as an
// empty text.
constexpr DWORD LONGITUD_BUFFER = 255;
constexpr int32_t ERROR_SIN_MEMORIA_OLE = 31001;

// The text stops at its first zero, as the path calls would read it.
std::string LeerValor(HKEY raiz, const char* clave, const char* valor) {
  // A missing key, a missing value and an empty value all give "", so callers can't tell them
  // apart. A null value name reads the key's default value.
  HKEY hClave = 0;
  if (RegOpenKeyExA(raiz, clave, 0, ACCESO, &hClave) != ERROR_SUCCESS) return "";
  char buffer[LONGITUD_BUFFER];
  DWORD longitud = LONGITUD_BUFFER;
  std::string texto;
  if (RegQueryValueExA(hClave, valor, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &longitud) == ERROR_SUCCESS &&
      longitud > 0) {
    // The length reported counts the closing zero, hence the minus one: "D:" is stored as 3 bytes
    // and at most 2 are scanned. The test for more than 0 above keeps the unsigned subtraction
    // from wrapping round.
    texto.assign(buffer, strnlen(buffer, longitud - 1));
  }
  RegCloseKey(hClave);
  return texto;
}

void BorrarClave(const char* clave) {
  HKEY hClave = 0;
  // Opening the key only shows that it exists; an absent key leaves nothing to do. The handle is
  // closed before the deletion, whose result is ignored.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, clave, 0, ACCESO, &hClave) != ERROR_SUCCESS) return;
  RegCloseKey(hClave);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, clave);
}

// Writes a key afresh with the given text values, as one change of the
// settings file: a kill or a full disk leaves the old values or the new ones,
// never some of each.
LONG ReescribirClave(const char* clave, const std::vector<std::pair<const char*, std::string>>& valores) {
  return RegistryTransaction([&] {
    // A key that cannot be deleted (it has sub-keys) is written over.
    BorrarClave(clave);
    HKEY hClave = 0;
    DWORD disposicion = 0;
    LONG estado = RegCreateKeyExA(HKEY_LOCAL_MACHINE, clave, 0, nullptr, REG_OPTION_NON_VOLATILE, ACCESO, nullptr,
                                  &hClave, &disposicion);
    // Stops at the first value that fails, and that status becomes the result of the transaction's
    // body.
    for (size_t i = 0; estado == ERROR_SUCCESS && i < valores.size(); ++i) {
      const std::string& texto = valores[i].second;
      // The size includes the closing zero, which LeerValor takes off again when reading.
      estado = RegSetValueExA(hClave, valores[i].first, 0, REG_SZ, reinterpret_cast<const BYTE*>(texto.c_str()),
                              static_cast<DWORD>(texto.size() + 1));
    }
    // The key is closed after a failed value as well; only a failed creation leaves no handle to
    // close.
    if (hClave != 0) RegCloseKey(hClave);
    return estado;
  });
}

// A change of the settings file that failed, told with the file and why:
// what could not be done, then what follows from it.
std::optional<std::string> AvisoSinGuardar(LONG estado, const std::string& que, const std::string& despues) {
  if (estado == ERROR_SUCCESS) return std::nullopt;
  // The failure details come from the registry layer and not from estado, so this must be called
  // before another registry operation can replace them.
  const auto fallo = RegistryLastFailure();
  const std::string fichero = fallo ? fallo->file.string() : RegistryFile().string();
  // The bare number is the fallback when no failure was recorded: a status of 5 would read "error
  // 5".
  std::string motivo = "error " + std::to_string(estado);
  if (fallo) motivo = fallo->error == SETTINGS_PAST_BOUND ? "pasaría de 1 MiB" : TextoErrorFichero(fallo->error);
  return "No se ha podido " + que + " en el fichero de configuración\r\n\"" + Printable(fichero, 200) + "\"\r\n(" +
         motivo + ").\r\n\r\n" + despues;
}

std::optional<std::string> AvisoEleccionSinGuardar(LONG estado) {
  return AvisoSinGuardar(
      estado, "guardar la elección",
      "Esta vez el programa sigue con lo elegido, pero en el próximo arranque habrá que elegirlo de nuevo.");
}

std::string Ruta(const std::string& directorio, const std::string& ejecutable) {
  return directorio + "\\" + ejecutable;
}

void IniciarMatlab(const std::filesystem::path& ejecutable, const std::string& carpeta, const std::string& guion) {
  // Drive first, then folder: ChDir alone does not change the current drive in Visual Basic's
  // model. The script is passed by its bare name and so depends on this folder being current. A
  // RuntimeError raised here is handled in SecuenciaArranque.
  ChDrive(carpeta);
  ChDir(carpeta);
  Shell(ejecutable.string(), {guion});
}

}  // namespace

// The null name asks for the key's default value, which is where Windows keeps the command line
// that opens a file type.
std::string InicializarValores() { return LeerValor(HKEY_CLASSES_ROOT, CLAVE_ORDEN_M, nullptr); }

std::string InicializarValoresInstalacion() {
  std::string directorio, ejecutable;
  // Both from one reading, never one before and one after another store.
  RegistryRead([&] {
    directorio = LeerValor(HKEY_LOCAL_MACHINE, CLAVE_INSTALACION, "Directorio");
    ejecutable = LeerValor(HKEY_LOCAL_MACHINE, CLAVE_INSTALACION, "Ejecutable");
  });
  // The executable's name decides whether there is a stored choice; a folder without one counts as
  // none.
  if (ejecutable.empty()) return "";
  return Ruta(directorio, ejecutable);
}

std::string InicializarValoresInstalacionCD() { return LeerValor(HKEY_LOCAL_MACHINE, CLAVE_CD, "CD"); }

std::optional<std::string> BorrarValoresInstalacion() {
  // Both keys go in one transaction. The body reports success even when a key was absent, so a
  // warning can only come from the transaction itself.
  const LONG estado = RegistryTransaction([] {
    BorrarClave(CLAVE_INSTALACION);
    BorrarClave(CLAVE_CD);
    return ERROR_SUCCESS;
  });
  return AvisoSinGuardar(estado, "olvidar la elección guardada",
                         "En el próximo arranque el programa volverá a usarla y a no encontrar el Matlab.");
}

std::optional<std::string> GuardarValoresInstalacion(const std::string& directorio, const std::string& ejecutable) {
  // The two parts are stored separately and joined by Ruta when they are read back.
  return AvisoEleccionSinGuardar(
      ReescribirClave(CLAVE_INSTALACION, {{"Directorio", directorio}, {"Ejecutable", ejecutable}}));
}

std::optional<std::string> GuardarUnidadCD(const std::string& unidad) {
  // The text is stored as given; SecuenciaArranque uses only its first character, as the drive
  // letter.
  return AvisoEleccionSinGuardar(ReescribirClave(CLAVE_CD, {{"CD", unidad}}));
}

// Takes the folder, with its final backslash, out of a command line: "C:\MATLAB\bin\matlab.exe" in
// quotes, followed by arguments, gives C:\MATLAB\bin\.
std::string CarpetaDeOrden(const std::string& orden) {
  std::string ruta(Trim(orden));
  // A quoted program path ends at its closing quote; what follows are arguments.
  if (ruta.starts_with('"')) {
    size_t cierre = ruta.find('"', 1);
    // The count is cierre - 1 because the text starts at index 1, after the opening quote. Without
    // a closing quote the whole rest is kept.
    ruta = ruta.substr(1, cierre == std::string::npos ? std::string::npos : cierre - 1);
  }
  size_t barra = ruta.rfind('\\');
  // With no backslash, or only one at the very start, just the first character is returned:
  // \matlab.exe gives \. An empty text stays empty, since substr(0, 1) accepts it.
  if (barra == std::string::npos || barra == 0) return ruta.substr(0, 1);
  return ruta.substr(0, barra + 1);
}

// Reads the number at the start of the text and ignores what follows: "3abc" gives 3, and "1e1"
// gives 1 because exponents are not scanned. Without a usable number the result is nullopt.
std::optional<int16_t> EjemploDeLineaDeOrdenes(const std::string& linea) {
  std::string_view texto = Trim(linea);
  size_t fin = texto.starts_with('+') || texto.starts_with('-') ? 1 : 0;
  const size_t cifras = fin;
  while (fin < texto.size() && std::isdigit(static_cast<unsigned char>(texto[fin]))) ++fin;
  bool hayCifras = fin > cifras;
  if (fin < texto.size() && texto[fin] == '.') {
    // Steps over the point and remembers where the decimals begin, so that ".5" counts as having
    // digits while "." alone does not.
    const size_t decimales = ++fin;
    while (fin < texto.size() && std::isdigit(static_cast<unsigned char>(texto[fin]))) ++fin;
    hayCifras = hayCifras || fin > decimales;
  }
  if (!hayCifras) return std::nullopt;
  // Read without the user's locale, whose decimal mark may be a comma.
  const size_t signo = texto.starts_with('+') ? 1 : 0;
  // from_chars refuses a leading plus, so it is cut off; a minus stays and the range check rejects
  // the number later. "+2.5x" leaves "2.5", which rounds to 2.
  std::string_view numero = texto.substr(signo, fin - signo);
  double valor = 0;
  if (std::from_chars(numero.data(), numero.data() + numero.size(), valor).ec != std::errc()) return std::nullopt;
  // Halves go to the even neighbour, as the runtime rounds.
  valor = std::nearbyint(valor);
  // Checked after rounding: 0.6 becomes 1 and passes, 0.5 becomes 0 and does not. The check also
  // has to come before the narrowing to int16_t.
  if (valor < 1 || valor > NUM_EJEMPLOS) return std::nullopt;
  return static_cast<int16_t>(valor);
}

// Gives a clause without a full stop, written to follow "porque" in the callers' messages.
// Distrust::NONE gives an empty text.
std::string TextoConfianza(const TrustCheck& comprobacion, const std::string& fichero) {
  // The file the message names already is "it".
  const bool elMismo = comprobacion.culprit == fichero;
  const std::string culpable = "\"" + Printable(comprobacion.culprit, 200) + "\"";
  const std::string sujeto = elMismo ? "" : culpable + " ";
  // The pronoun is joined to the verb ("cambiarlo"), while a quoted name needs the space before it
  // ("cambiar "...""). Sentences that begin with the culprit use sujeto instead, which is empty
  // when the file was already named.
  const std::string objeto = elMismo ? "lo" : " " + culpable;
  const std::string quien = Printable(comprobacion.who);
  switch (comprobacion.problem) {
    case Distrust::NONE: break;
    case Distrust::MISSING:
      return sujeto + "no se puede leer (" + TextoErrorFichero(comprobacion.error) + ")";
    case Distrust::NOT_REGULAR: return sujeto + "no es un fichero normal";
    case Distrust::OTHER_OWNER: return sujeto + "es del usuario " + quien + ", que puede cambiarlo";
    case Distrust::GROUP_WRITABLE: return "todos los usuarios del grupo " + quien + " pueden cambiar" + objeto;
    case Distrust::WORLD_WRITABLE: return "cualquier usuario puede cambiar" + objeto;
  }
  return {};
}

std::optional<std::string> AvisoConfiguracion() {
  std::string aviso;
  // All problems go into a single message, with a blank line between one and the next.
  for (const RegistryProblem& problema : RegistryProblems()) {
    if (!aviso.empty()) aviso += "\r\n\r\n";
    aviso += problema.machine ? "El fichero de configuración del equipo" : "El fichero de configuración";
    aviso += "\r\n\"" + Printable(problema.file.string(), 200) + "\"\r\n";
    switch (problema.kind) {
      case RegistryProblem::Kind::Line:
        aviso += "no es válido: no se entiende su línea " + std::to_string(problema.line) + ":\r\n\r\n" +
                 Printable(problema.text) + "\r\n\r\n";
        break;
      case RegistryProblem::Kind::Folder: aviso += "no es válido: en su lugar hay una carpeta.\r\n\r\n"; break;
      case RegistryProblem::Kind::Unreadable: aviso += "no se puede leer.\r\n\r\n"; break;
      case RegistryProblem::Kind::TooLarge: aviso += "no es válido: mide más de 1 MiB.\r\n\r\n"; break;
      case RegistryProblem::Kind::Untrusted:
        aviso += "no se usa porque " + TextoConfianza(problema.trust, problema.file.string()) + ".\r\n\r\n";
        break;
    }
    // The promise not to modify the file is made only for the one that is not the machine's.
    aviso += problema.machine ? "Esta vez el programa sigue sin los valores del equipo."
                              : "No se modificará. Esta vez el programa sigue sin los valores guardados.";
  }
  if (aviso.empty()) return std::nullopt;
  return aviso;
}

std::optional<std::string> AvisoProgramaNoFiable(const std::filesystem::path& programa) {
  // The outcome is nullopt when the program passes the check; a text means the caller must not
  // start it.
  const TrustCheck comprobacion = CheckTrusted(programa.string());
  if (comprobacion.Trusted()) return std::nullopt;
  return "No se inicia el programa\r\n\"" + Printable(programa.string(), 200) + "\"\r\nporque " +
         TextoConfianza(comprobacion, programa.string()) +
         ".\r\n\r\nElija otro programa o pida al administrador del equipo que corrija los permisos.";
}

// Returns the first check that failed, or nullopt when there is nothing to object, which includes
// a folder that HostPath cannot map.
std::optional<TrustCheck> EjemploNoFiable(const std::string& carpeta, const std::string& guion) {
  const auto lugar = HostPath(carpeta);
  if (!lugar) return std::nullopt;
  // MATLAB opens the very name it is given; the names the launcher looks
  // up match without regard to case, so such a match is judged too.
  std::vector<std::filesystem::path> nombres{*lugar / guion};
  // The second name is added only when it differs from the exact one, so the same file is not
  // checked twice.
  if (const auto parecido = HostPath(carpeta + "\\" + guion); parecido && *parecido != nombres[0]) {
    nombres.push_back(*parecido);
  }
  for (const std::filesystem::path& nombre : nombres) {
    const TrustCheck comprobacion = CheckTrusted(nombre.string());
    // A name missing in a folder nobody else may write stays missing.
    if (comprobacion.problem == Distrust::MISSING && comprobacion.error == ENOENT) continue;
    if (!comprobacion.Trusted()) return comprobacion;
  }
  return std::nullopt;
}

std::optional<std::string> AvisoEjemploNoFiable(const std::string& carpeta, const std::string& guion) {
  // The example is judged only when running as root, because MATLAB would then run it with root's
  // rights. Other users get no warning from here.
  if (::geteuid() != 0) return std::nullopt;
  const auto comprobacion = EjemploNoFiable(carpeta, guion);
  if (!comprobacion) return std::nullopt;
  const auto lugar = HostPath(carpeta);
  // lugar can be dereferenced because EjemploNoFiable returns a check only after HostPath has
  // mapped this same folder.
  const std::string ejemplo = (*lugar / guion).string();
  return "No se inicia el ejemplo\r\n\"" + Printable(ejemplo, 200) + "\"\r\nporque " +
         TextoConfianza(*comprobacion, ejemplo) +
         ".\r\n\r\nEste programa se ejecuta como root (el administrador del equipo), y el Matlab ejecutaría el "
         "ejemplo con los permisos de root. Inícielo como un usuario normal, o haga que solo root pueda cambiar el "
         "ejemplo y sus carpetas.";
}

// The example's folder is settled first, then the program is searched for, and the first one found
// decides the result. SinMatlab is returned without a message; Fallo comes after the user has been
// told why.
Resultado SecuenciaArranque(Variante variante, int16_t numEjemplo, const Avisos& avisos, Eleccion& eleccion) {
  // Evaluated anew at each call, so the second call sees a drive chosen meanwhile. A choice made
  // in this run wins over the stored one, which also covers a choice that could not be saved.
  auto unidadCD = [&] { return eleccion.unidadCD ? *eleccion.unidadCD : InicializarValoresInstalacionCD(); };
  const std::string n = std::to_string(numEjemplo);
  std::string base = AppPath();
  // A Kadi program running from drive C takes its examples from the CD; from another drive it uses
  // the folders beside itself.
  if (variante == Variante::Kadi && !base.empty() && std::toupper(static_cast<unsigned char>(base[0])) == 'C') {
    std::string cd = unidadCD();
    if (cd.empty()) {
      avisos.PedirUnidadCD();
      cd = unidadCD();
    }
    if (cd.empty()) return Resultado::SinMatlab;
    // Only the drive letter counts: "D:\" gives D:\Libro\Tema10, and example 3 is then ejemplo3.m
    // in D:\Libro\Tema10\ejemplos\ejemplo3.
    base = cd.substr(0, 1) + ":\\Libro\\Tema10";
  }
  // A program in a drive's root already has its path ending in a backslash, and a second one must
  // not be added.
  if (!base.ends_with('\\')) base += '\\';
  const std::string carpeta =
      base + (variante == Variante::Kadi ? "ejemplos\\ejemplo" : "libro\\tema10\\ejemplos\\ejemplo") + n;
  const std::string guion = "ejemplo" + n + ".m";

  // Stays 0 when the search simply finds nothing; that case and errors other than the memory ones
  // share the "not found" message below.
  int32_t error = 0;
  try {
    // A stored executable that has gone is no choice at all, but the user
    // hears of it when nothing else is found.
    bool guardadoPerdido = false;
    // MATLAB runs with the user's rights: one that someone else could have
    // changed is not started. The file found is the one checked and started:
    // a relative or rooted name would name another once the example's folder
    // is current.
    const auto iniciar = [&](const std::filesystem::path& programa) {
      // Both checks come before anything is started. A refusal ends the whole sequence with Fallo;
      // the search does not go on to another program.
      if (auto aviso = AvisoProgramaNoFiable(programa)) {
        avisos.Advertencia(*aviso);
        return Resultado::Fallo;
      }
      if (auto aviso = AvisoEjemploNoFiable(carpeta, guion)) {
        avisos.Advertencia(*aviso);
        return Resultado::Fallo;
      }
      IniciarMatlab(programa, carpeta, guion);
      return Resultado::MatlabIniciado;
    };
    const std::string ejecutable = eleccion.instalacion
                                       ? Ruta(eleccion.instalacion->first, eleccion.instalacion->second)
                                       : InicializarValoresInstalacion();
    if (!ejecutable.empty()) {
      if (const auto programa = ExistingFile(ejecutable)) return iniciar(*programa);
      guardadoPerdido = true;
    }
    const std::string orden = InicializarValores();
    // With no lost choice and no command for .m files there was nothing to try, so the caller gets
    // SinMatlab instead of an error message.
    if (orden.empty() && !guardadoPerdido) return Resultado::SinMatlab;
    if (!orden.empty()) {
      // Only the folder of the command is used; the program looked for there is Matlab.exe,
      // whatever the command itself names.
      if (const auto programa = ExistingFile(CarpetaDeOrden(orden) + "Matlab.exe")) return iniciar(*programa);
    }
  } catch (const RuntimeError& e) {
    error = e.Number;
  } catch (const std::bad_alloc&) {
    error = ERR_OUT_OF_MEMORY;
  }

  // Running out of memory says nothing about the choice, so this path returns before the choice is
  // forgotten.
  if (error == ERR_OUT_OF_MEMORY || error == ERROR_SIN_MEMORIA_OLE) {
    avisos.Mensaje(MENSAJE_SIN_MEMORIA, TITULO_ERROR);
    return Resultado::Fallo;
  }
  avisos.Mensaje(MENSAJE_NO_ENCONTRADO, TITULO_ERROR);
  if (variante == Variante::Kadi) {
    // The choice in memory is dropped even if the stored one then cannot be deleted; in that case
    // a warning follows the error message.
    eleccion = {};
    if (auto aviso = BorrarValoresInstalacion()) avisos.Advertencia(*aviso);
  }
  return Resultado::Fallo;
}

}  // namespace launchers

// How the launchers keep their choices on a lab machine: the machine's
// settings under each student's own, kills, file-size limits, launchers
// started at once, and files and programs that another user could change.
// Each launcher here is a process of its own, as on a lab machine.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "launchers/arranque.h"
#include "launchers/programa.h"
#include "launchers/tests/eleccion_numerada.h"
#include "platform/application/process_settings.h"
#include "platform/filewrite/tests/special_files.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/program.h"
#include "platform/vbrt/registry.h"
#include "platform/vbrt/tests/test_support.h"
#include "test_support/child_process.h"
#include "test_support/test_file_size_limit.h"

using namespace launchers;
using vbrt::WindowsPath;
namespace fs = std::filesystem;

using child_process::ChildProcess;
using namespace eleccion_numerada;

namespace {

constexpr gid_t ALUMNOS = 4600;

constexpr uid_t ANA = 4601, BEA = 4602;

class GuardadoTest : public ::testing::Test {
 protected:
  // What a child process needs to see this sandbox.
  child_process::Options EnLaCaja() const {
    child_process::Options opciones;
    opciones.environment[CAJA] = sandbox.Folder().string();
    return opciones;
  }
  // The stores of a launcher, by the helper that makes them (see
  // guardar_numerada.cpp).
  static child_process::Command Numerada(const std::vector<std::string>& argumentos) {
    child_process::Command orden{{GUARDAR_NUMERADA}};
    orden.words.insert(orden.words.end(), argumentos.begin(), argumentos.end());
    return orden;
  }

  // The files in memory where the system keeps some there: a store's syncs
  // then take no time on a machine whose disk is busy, and what is tested
  // here is the order of reads, writes and renames, whichever step a kill
  // or a limit meets, not the disk.
  vbrt_test::RegistrySandbox sandbox{vbrt_test::InMemoryTemporaries()};
};

// A lab as the README sets it up: the machine's file by root, mode 644, in a
// folder only root writes, and a home of their own for each student.
class AulaTest : public GuardadoTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
    fs::permissions(sandbox.Folder(), fs::perms(0755));
    for (uid_t alumno : {ANA, BEA}) {
      fs::create_directories(Casa(alumno));
      ASSERT_EQ(chown(Casa(alumno).c_str(), alumno, ALUMNOS), 0);
    }
  }
  fs::path Casa(uid_t alumno) const { return sandbox.Folder() / "home" / std::to_string(alumno); }
  fs::path Propio(uid_t alumno) const { return Casa(alumno) / ".config/teaching-tools/registry.txt"; }
  // A role run as a student of the group ALUMNOS (numeric ids need no
  // account) whose own settings file is in their home, or the one given.
  int ComoAlumno(uid_t alumno, const std::string& papel, const std::vector<std::string>& argumentos,
                 const fs::path& propio = {}) const {
    child_process::Options opciones = EnLaCaja();
    opciones.through = child_process::AsUser(alumno, ALUMNOS, {ALUMNOS});
    opciones.environment["HOME"] = Casa(alumno).string();
    opciones.environment["VBRT_REGISTRY"] = (propio.empty() ? Propio(alumno) : propio).string();
    return child_process::Run(papel, argumentos, opciones);
  }
  // The machine's file as it stands: its bytes, its inode and its time.
  std::string Maquina() const {
    struct stat datos {};
    stat(sandbox.MachineFile().c_str(), &datos);
    return vbrt_test::ReadText(sandbox.MachineFile()) + "@" + std::to_string(datos.st_ino) + "@" +
           std::to_string(datos.st_mtim.tv_sec) + "." + std::to_string(datos.st_mtim.tv_nsec);
  }
};

// Each kill comes once the storing child has reported a given number of
// whole stores (none to a few), so the choices it reported must be kept
// whatever the machine's speed. A random pause before the kill spreads the
// kills over every step of the store that follows; the checks hold wherever
// they fall.
TEST_F(GuardadoTest, AKillInTheMiddleOfAStoreLeavesTheOldChoiceOrTheNew) {
  constexpr int MUERTES = 100;
  constexpr long POR_RONDA = 1000000;
  sandbox.Write("; del administrador\n[Drives]\n\"D\"=\"/srv/curso\"\n");
  std::mt19937 azar(46);
  long par = 0, cd = 0;
  for (int ronda = 1; ronda <= MUERTES; ++ronda) {
    SCOPED_TRACE(ronda);
    const long desde = ronda * POR_RONDA;
    long guardado = 0;
    {
      ChildProcess hijo(Numerada({"sin-fin", std::to_string(desde)}), EnLaCaja());
      for (int guardados = 0; guardados < ronda % 3; ++guardados) {
        const auto linea = hijo.ReadLine();
        ASSERT_TRUE(linea.has_value()) << "the storing child ended: " << hijo.Wait();
        guardado = std::stol(*linea);
      }
      usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(azar));
      hijo.Kill();
      ASSERT_EQ(hijo.Wait(), 128 + SIGKILL);
    }

    const long ahora = ParGuardado();
    ASSERT_TRUE(ahora == par || ahora >= desde) << InicializarValoresInstalacion();
    ASSERT_GE(ahora, guardado);
    const long cdAhora = UnidadGuardada();
    ASSERT_TRUE(cdAhora == cd || cdAhora >= desde) << InicializarValoresInstalacionCD();
    ASSERT_GE(cdAhora, guardado);
    par = ahora;
    cd = cdAhora;
    EXPECT_FALSE(AvisoConfiguracion().has_value());
  }
  EXPECT_GT(par, 0);
  EXPECT_NE(vbrt_test::ReadText(sandbox.File()).find("; del administrador\n[Drives]\n\"D\"=\"/srv/curso\"\n"),
            std::string::npos);
}

// A process past its file size limit either gets an error from the write
// (SIGXFSZ ignored) or is ended by the signal, at any point of the store.
TEST_F(GuardadoTest, UnderAFileSizeLimitAStoreKeepsTheOldChoiceOrSaysItFailed) {
  const long NUEVA = 123456789012345;
  int fallidos = 0, guardados = 0;
  for (bool ignorada : {true, false}) {
    for (rlim_t limite = 0; limite <= 600; limite += 20) {
      SCOPED_TRACE(std::to_string(limite) + (ignorada ? " bytes, SIGXFSZ ignored" : " bytes"));
      sandbox.Write("; del administrador\n[Drives]\n\"D\"=\"/srv/curso\"\n");
      ASSERT_EQ(Guardar(1), 0);
      const int estado = child_process::Run(Numerada({"bajo-limite", std::to_string(limite),
                                                      ignorada ? "ignorada" : "por-defecto", std::to_string(NUEVA)}),
                                            EnLaCaja());
      const long par = ParGuardado(), cd = UnidadGuardada();
      if (estado == 0) {
        ++guardados;
        EXPECT_EQ(par, NUEVA);
        EXPECT_EQ(cd, NUEVA);
        continue;
      }
      ++fallidos;
      EXPECT_TRUE(par == 1 || par == NUEVA) << par;
      EXPECT_TRUE(cd == 1 || cd == NUEVA) << cd;
      if (!ignorada) {
        EXPECT_EQ(estado, 128 + SIGXFSZ);
        continue;
      }
      // What the store said it could not keep is the old choice still.
      ASSERT_TRUE(estado == 1 || estado == 2 || estado == 3) << estado;
      EXPECT_EQ(par, estado & 1 ? 1 : NUEVA);
      EXPECT_EQ(cd, estado & 2 ? 1 : NUEVA);
    }
  }
  EXPECT_GT(fallidos, 0);
  EXPECT_GT(guardados, 0);
}

// Ejemplos started on example 3 from the given folder, where MATLAB is
// chosen on "Localización de MATLAB.EXE"; it must say once that the
// choice was not stored, for the file was too large, and end.
CHILD_ROLE(EjemplosEligeMatlab) {
  EnLaCajaDelPadre();
  static int argc = 2;
  static char nombre[] = "Ejemplos", ejemplo[] = "3";
  static char* argv[] = {nombre, ejemplo, nullptr};
  IgnoreSigxfszAndHoldOneArenaAndOnePoolThread();
  vbrt::Program runtime(argc, argv, "Ejemplos", "1.00");
  vbrt::SetProgram(args.at(0), "3");
  std::vector<std::string> avisos;
  vbrt::SetModalResponder(
      [&](const vbrt::ModalRecord& r, QWidget&, vbrt::Form*) { avisos.push_back(r.text.toStdString()); });
  launchers::Programa lanzador({Variante::Ejemplos, 0});
  EXPECT_TRUE(vbrt::Start([&] { lanzador.Arrancar(); }));
  Form1& f = lanzador.form1;
  f.Drive1.SetDrive("e");
  f.Dir1.SetPath("E:\\matlab\\bin");
  f.File1.SetListIndex(0);
  f.Command1.Press();
  EXPECT_TRUE(vbrt::Ended());
  EXPECT_EQ(avisos.size(), 1u);
  for (const std::string& aviso : avisos)
    EXPECT_NE(aviso.find("\r\n(Fichero demasiado grande)"), std::string::npos) << aviso;
  return ::testing::Test::HasFailure() ? 1 : 0;
}

// A launcher started as a user's shell starts it under `ulimit -f`: the
// choice made on "Localización de MATLAB.EXE" cannot be stored, the launcher
// says why and starts MATLAB all the same, with the file size signal at its
// default action again.
TEST_F(GuardadoTest, UnderAFileSizeLimitALauncherSaysItsChoiceWasNotStoredAndStartsMatlab) {
  constexpr rlim_t LIMITE = 1024;
  const fs::path matlab = sandbox.Folder() / "e" / "matlab" / "bin" / "matlab.exe";
  const fs::path registro = sandbox.Folder() / "registro";
  vbrt_test::WriteRecorder(matlab, registro, "grep SigIgn /proc/$$/status");
  const fs::path programa = sandbox.Folder() / "ejemplos";
  fs::create_directories(programa / "libro" / "tema10" / "ejemplos" / "ejemplo3");
  // Longer than the limit, so the store's journal cannot hold it.
  const std::string antes =
      "; " + std::string(2 * LIMITE, '-') + "\n[Drives]\n\"E\"=\"" + (sandbox.Folder() / "e").string() + "\"\n";
  sandbox.Write(antes);

  const int estado = RunAsStartedUnderFileSizeLimit(LIMITE, "EjemplosEligeMatlab", {programa.string()}, EnLaCaja());
  EXPECT_EQ(vbrt_test::ReadText(sandbox.File()), antes);
  // A launcher that failed may never have started MATLAB: nothing is waited for.
  ASSERT_EQ(estado, 0) << (estado == 128 + SIGXFSZ ? "ended by SIGXFSZ" : "");
  const auto lineas = vbrt_test::WaitForRecord(registro);
  ASSERT_TRUE(lineas.has_value()) << "MATLAB was not started";
  ASSERT_EQ(lineas->size(), 4u);
  EXPECT_EQ((*lineas)[2], "ejemplo3.m");
  unsigned long long ignoradas = ~0ull;
  EXPECT_EQ(std::sscanf((*lineas)[3].c_str(), "SigIgn: %llx", &ignoradas), 1) << (*lineas)[3];
  EXPECT_EQ(ignoradas & (1ull << (SIGXFSZ - 1)), 0u) << (*lineas)[3];
}

// The launcher's own start, not only the start the test above makes as it
// does, ignores the signal before Qt's first words.
TEST_F(GuardadoTest, ALaunchersOwnStartIgnoresTheFileSizeSignalBeforeQtSpeaks) {
  EXPECT_TRUE(IgnoresTheFileSizeSignalOnceStarted(EJEMPLOS, EnLaCaja()));
}

// Each store rewrites the whole file, so a store that read it before
// another's write and wrote after would lose that other's key. Sixteen
// launchers released at once meet so in every round, whatever the machine.
TEST_F(GuardadoTest, LaunchersStoringAtOnceLeaveOneLaunchersChoice) {
  constexpr int LANZADORES = 16;
  for (int ronda = 0; ronda < 2; ++ronda) {
    SCOPED_TRACE(ronda);
    fs::remove(sandbox.File());
    std::vector<std::unique_ptr<ChildProcess>> hijos;
    for (long n = 1; n <= LANZADORES; ++n) {
      // Once its parent lets them all go, it stores its choice and a key of
      // its own.
      hijos.push_back(std::make_unique<ChildProcess>(Numerada({"a-la-vez", std::to_string(n)}), EnLaCaja()));
    }
    for (const auto& hijo : hijos) hijo->Release();
    for (const auto& hijo : hijos) EXPECT_EQ(hijo->Wait(), 0);
    const long par = ParGuardado(), cd = UnidadGuardada();
    EXPECT_TRUE(par >= 1 && par <= LANZADORES) << InicializarValoresInstalacion();
    EXPECT_TRUE(cd >= 1 && cd <= LANZADORES) << InicializarValoresInstalacionCD();
    for (long n = 1; n <= LANZADORES; ++n) EXPECT_EQ(Propia(n), Par(n)) << n;
  }
}

// A store that would take the student's file past its bound is refused with
// a message that says so, and the old choice stays.
TEST_F(GuardadoTest, AStorePastTheBoundIsRefusedAndSaysSo) {
  const std::string inicio = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" + vbrt_test::SettingsText(Carpeta(1)) +
                             "\"\n\"Ejecutable\"=\"" + Ejecutable(1) + "\"\n;";
  sandbox.Write(inicio + std::string((size_t{1} << 20) - 40 - inicio.size() - 1, 'x') + "\n");
  const auto aviso =
      GuardarValoresInstalacion("C:\\Archivos de programa\\MATLAB\\R2024b\\bin\\glnxa64\\version_nueva", "matlab.exe");
  ASSERT_TRUE(aviso.has_value());
  EXPECT_NE(aviso->find("\"" + sandbox.File().string() + "\"\r\n(pasaría de 1 MiB)"), std::string::npos) << *aviso;
  EXPECT_EQ(ParGuardado(), 1);
  EXPECT_EQ(fs::file_size(sandbox.File()), (size_t{1} << 20) - 40);
}

// A student's turn: the choice seen before, then the new one stored and seen.
CHILD_ROLE(TurnoDeAlumno) {
  EnLaCajaDelPadre();
  const long antes = std::stol(args.at(0)), ahora = std::stol(args.at(1));
  if (ParGuardado() != antes || UnidadGuardada() != antes) return 10;
  if (const int fallo = Guardar(ahora)) return fallo;
  return ParGuardado() == ahora && UnidadGuardada() == ahora ? 0 : 11;
}

// Each student stores and reads back their own choice over the machine's,
// never sees the other's, and the machine's file stays as it was.
TEST_F(AulaTest, EachStudentStoresAndReadsTheirOwnChoiceOverTheMachines) {
  sandbox.WriteMachine("; del administrador\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" +
                       vbrt_test::SettingsText(Carpeta(7)) + "\"\n\"Ejecutable\"=\"" + Ejecutable(7) +
                       "\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"" + Unidad(7) + "\"\n");
  const std::string maquina = Maquina();
  struct Turno {
    uid_t alumno;
    long antes, ahora;
  };
  const Turno turnos[] = {{ANA, 7, 1}, {BEA, 7, 2}, {ANA, 1, 3}, {BEA, 2, 4}};
  for (const Turno& turno : turnos) {
    SCOPED_TRACE(turno.ahora);
    const int estado =
        ComoAlumno(turno.alumno, "TurnoDeAlumno", {std::to_string(turno.antes), std::to_string(turno.ahora)});
    EXPECT_EQ(estado, 0);
    struct stat datos {};
    ASSERT_EQ(stat(Propio(turno.alumno).c_str(), &datos), 0);
    EXPECT_EQ(datos.st_uid, turno.alumno);
    EXPECT_EQ(datos.st_mode & 07777, 0644u);
    EXPECT_EQ(Maquina(), maquina);
  }
}

// The warning about a settings file must name the file, who could change
// it and the one at fault; the choice read must then be the one given.
CHILD_ROLE(AvisoDeConfiguracion) {
  EnLaCajaDelPadre();
  const std::string &fichero = args.at(0), &quien = args.at(1), &culpable = args.at(2);
  const auto aviso = AvisoConfiguracion();
  if (!aviso) return 1;
  if (aviso->find("\"" + fichero + "\"\r\nno se usa porque ") == std::string::npos) return 2;
  if (aviso->find(quien) == std::string::npos || aviso->find(culpable + ".\r\n") == std::string::npos) return 3;
  return ParGuardado() == std::stol(args.at(3)) ? 0 : 4;
}

// A settings file that another user could change is not used: the launcher
// names it and who could change it, and goes on without it.
TEST_F(AulaTest, ASettingsFileOrFolderAnotherUserMayChangeIsRefusedWithItsMessage) {
  const fs::path etc = sandbox.MachineFile().parent_path();
  const fs::path compartido = sandbox.Folder() / "var" / "registry.txt";
  const std::string eleccion = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" + vbrt_test::SettingsText(Carpeta(7)) +
                               "\"\n\"Ejecutable\"=\"" + Ejecutable(7) + "\"\n";
  struct Caso {
    const char* que;
    std::function<void()> preparar;
    bool delEquipo;
    fs::path culpable;
    std::string quien;
  };
  const std::string grupo = "todos los usuarios del grupo " + std::to_string(ALUMNOS) + " pueden cambiar";
  const Caso casos[] = {
      {"machine's file writable by the group",
       [&] {
         ASSERT_EQ(chown(sandbox.MachineFile().c_str(), 0, ALUMNOS), 0);
         ASSERT_EQ(chmod(sandbox.MachineFile().c_str(), 0664), 0);
       },
       true, sandbox.MachineFile(), grupo},
      {"machine's folder writable by the group",
       [&] {
         ASSERT_EQ(chown(etc.c_str(), 0, ALUMNOS), 0);
         ASSERT_EQ(chmod(etc.c_str(), 02775), 0);
       },
       true, etc, grupo},
      {"machine's file of a student",
       [&] { ASSERT_EQ(chown(sandbox.MachineFile().c_str(), ANA, ALUMNOS), 0); }, true, sandbox.MachineFile(),
       "es del usuario " + std::to_string(ANA)},
      {"a link a student planted in a sticky folder",
       [&] {
         ASSERT_EQ(chmod(etc.c_str(), 01777), 0);
         vbrt_test::WriteText(Casa(ANA) / "suyo.txt", eleccion);
         fs::remove(sandbox.MachineFile());
         fs::create_symlink(Casa(ANA) / "suyo.txt", sandbox.MachineFile());
         ASSERT_EQ(lchown(sandbox.MachineFile().c_str(), ANA, ALUMNOS), 0);
       },
       true, sandbox.MachineFile(), "es del usuario " + std::to_string(ANA)},
      {"the group's shared file of an old lab as the student's own",
       [&] {
         vbrt_test::WriteText(compartido, eleccion);
         ASSERT_EQ(chown(compartido.parent_path().c_str(), 0, ALUMNOS), 0);
         ASSERT_EQ(chmod(compartido.parent_path().c_str(), 02775), 0);
         ASSERT_EQ(chown(compartido.c_str(), 0, ALUMNOS), 0);
         ASSERT_EQ(chmod(compartido.c_str(), 0664), 0);
       },
       false, compartido.parent_path(), grupo},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    fs::remove_all(etc);
    fs::create_directories(etc);
    sandbox.WriteMachine(eleccion);
    caso.preparar();
    const std::string fichero = caso.delEquipo ? sandbox.MachineFile().string() : compartido.string();
    // The file at fault is named, unless it is the settings file itself.
    const std::string culpable = caso.culpable == fichero ? "" : " \"" + caso.culpable.string() + "\"";
    const int estado =
        ComoAlumno(BEA, "AvisoDeConfiguracion", {fichero, caso.quien, culpable, caso.delEquipo ? "0" : "7"},
                   caso.delEquipo ? fs::path() : compartido);
    EXPECT_EQ(estado, 0);
  }
}

// Ejemplos' launch sequence for example 1 of the given folder, with MATLAB
// stored as the given program unless the .m open command is to find it; it
// must start it, or refuse it with one warning that names it and who could
// change it.
CHILD_ROLE(ArrancarEjemploUno) {
  EnLaCajaDelPadre();
  const fs::path programa = args.at(0);
  const bool porLaOrdenM = args.at(1) == "1";
  const std::string &ejemplos = args.at(2), &quien = args.at(3);
  if (!porLaOrdenM && GuardarValoresInstalacion(WindowsPath(programa.parent_path()), programa.filename()).has_value()) {
    return 1;
  }
  std::vector<std::string> advertencias, mensajes;
  Avisos avisos;
  avisos.Mensaje = [&](const std::string& texto, const std::string&) { mensajes.push_back(texto); };
  avisos.Advertencia = [&](const std::string& texto) { advertencias.push_back(texto); };
  avisos.PedirUnidadCD = [] {};
  vbrt::SetProgram(ejemplos, "1");
  Eleccion eleccion;
  const Resultado resultado = SecuenciaArranque(Variante::Ejemplos, 1, avisos, eleccion);
  if (quien.empty()) return resultado == Resultado::MatlabIniciado && advertencias.empty() ? 0 : 2;
  if (resultado != Resultado::Fallo || advertencias.size() != 1 || !mensajes.empty()) return 3;
  const std::string& aviso = advertencias[0];
  const bool nombra =
      aviso.find("\"" + programa.string() + "\"") != std::string::npos && aviso.find(quien) != std::string::npos;
  return nombra ? 0 : 4;
}

// A MATLAB that another user could change would run with the student's
// rights: it is not started, and the message says which file and who could
// change it. The student's own program starts.
TEST_F(AulaTest, AMatlabAnotherUserMayChangeIsNotStarted) {
  const fs::path ejemplos = sandbox.Folder() / "programas";
  fs::create_directories(ejemplos / "libro/tema10/ejemplos/ejemplo1");
  const fs::path registros = sandbox.Folder() / "registros";
  fs::create_directories(registros);
  fs::permissions(registros, fs::perms(01777));
  const fs::path deGrupo = sandbox.Folder() / "grupo";
  fs::create_directories(deGrupo);
  ASSERT_EQ(chown(deGrupo.c_str(), 0, ALUMNOS), 0);
  ASSERT_EQ(chmod(deGrupo.c_str(), 02775), 0);
  struct Caso {
    const char* que;
    fs::path programa;
    bool porLaOrdenM;  // found beside the .m open command of the machine's file
    std::string quien;
  };
  const std::string grupo = "todos los usuarios del grupo " + std::to_string(ALUMNOS) + " pueden cambiar";
  const Caso casos[] = {
      {"another student's program", Casa(ANA) / "bin/matlab.exe", false, "es del usuario " + std::to_string(ANA)},
      {"another student's, beside the .m open command", Casa(ANA) / "otro/Matlab.exe", true,
       "es del usuario " + std::to_string(ANA)},
      {"a program the group may write", sandbox.Folder() / "opt/matlab.exe", false, grupo},
      {"a program in a folder the group may write", deGrupo / "matlab.exe", false, grupo},
      {"the student's own program", Casa(BEA) / "bin/matlab.exe", false, ""},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& caso = casos[i];
    SCOPED_TRACE(caso.que);
    const fs::path registro = registros / std::to_string(i);
    vbrt_test::WriteRecorder(caso.programa, registro);
    fs::permissions(caso.programa, fs::perms(0755));
    const uid_t dueno = caso.programa.string().starts_with(Casa(ANA).string())   ? ANA
                        : caso.programa.string().starts_with(Casa(BEA).string()) ? BEA
                                                                                   : 0;
    for (fs::path p = caso.programa; p != sandbox.Folder(); p = p.parent_path()) {
      if (p == Casa(ANA).parent_path()) break;
      ASSERT_EQ(chown(p.c_str(), dueno, ALUMNOS), 0);
    }
    if (caso.quien == grupo && caso.programa.parent_path() != deGrupo) {
      ASSERT_EQ(chmod(caso.programa.c_str(), 0775), 0);
    }
    const std::string carpeta = WindowsPath(caso.programa.parent_path());
    sandbox.WriteMachine(caso.porLaOrdenM ? "[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n@=\"" +
                                                vbrt_test::SettingsText(carpeta + "\\otro.exe %1") + "\"\n"
                                          : "");
    const int estado =
        ComoAlumno(BEA, "ArrancarEjemploUno",
                   {caso.programa.string(), caso.porLaOrdenM ? "1" : "0", ejemplos.string(), caso.quien});
    ASSERT_EQ(estado, 0);
    if (caso.quien.empty()) {
      EXPECT_TRUE(vbrt_test::WaitForRecord(registro).has_value());
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(fs::exists(registros / std::to_string(j))) << casos[j].que;
    }
    fs::remove(Propio(BEA));
  }
}

// One start of Kadi3 from drive C, which must end as expected: 0, or what
// differed. When it asks for the CD-ROM drive, the drive given is stored.
// It warns once, with a box that holds the text given, or never; a file size
// limit, when given, holds for the start, with SIGXFSZ ignored as the
// programs ignore it.
CHILD_ROLE(ArrancarKadi3) {
  const fs::path carpeta = EnLaCajaDelPadre();
  const auto esperado = static_cast<Resultado>(std::stoi(args.at(0)));
  const int noEncontrado = std::stoi(args.at(1)), preguntasCD = std::stoi(args.at(2));
  const std::string& unidad = args.at(3);
  const std::string aviso = args.size() > 4 ? args.at(4) : "";
  if (args.size() > 5) {
    signal(SIGXFSZ, SIG_IGN);
    const rlim_t limite = std::stoul(args.at(5));
    const rlimit tope{limite, limite};
    if (setrlimit(RLIMIT_FSIZE, &tope) != 0) return 99;
  }
  int mensajes = 0, otros = 0, preguntas = 0;
  std::vector<std::string> advertencias;
  Avisos avisos;
  avisos.Mensaje = [&](const std::string& texto, const std::string&) {
    ++(texto == MENSAJE_NO_ENCONTRADO ? mensajes : otros);
  };
  avisos.Advertencia = [&](const std::string& texto) { advertencias.push_back(texto); };
  avisos.PedirUnidadCD = [&] {
    ++preguntas;
    if (!unidad.empty()) GuardarUnidadCD(unidad);
  };
  vbrt::SetProgram(carpeta, "");
  Eleccion eleccion;
  if (SecuenciaArranque(Variante::Kadi, 3, avisos, eleccion) != esperado) return 1;
  if (mensajes != noEncontrado || otros != 0) return 2;
  if (preguntas != preguntasCD) return 3;
  const bool avisado = advertencias.size() == 1 && advertencias[0].find(aviso) != std::string::npos;
  return (aviso.empty() ? advertencias.empty() : avisado) ? 0 : 4;
}

CHILD_ROLE(GuardarEleccion) {
  EnLaCajaDelPadre();
  return GuardarValoresInstalacion(args.at(0), args.at(1)) ? 1 : 0;
}

// A Kadi launcher that forgets a stale choice of the machine's writes only
// the student's file: the next start asks again, and the next choice is
// the student's own. The machine's file is never written.
TEST_F(AulaTest, ForgettingAStaleChoiceAsksAgainWithoutWritingTheMachinesFile) {
  const fs::path curso = sandbox.Folder() / "curso";
  fs::create_directories(curso / "Libro/Tema10/ejemplos/ejemplo3");
  const fs::path registro = Casa(BEA) / "registro";
  const fs::path matlab = sandbox.Folder() / "opt/matlab.exe";
  vbrt_test::WriteRecorder(matlab, registro);
  fs::permissions(matlab, fs::perms(0755));
  sandbox.WriteMachine("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"C:\\\\ya\\\\no\\\\existe\"\n"
                       "\"Ejecutable\"=\"matlab.exe\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d: [curso]\"\n"
                       "[Drives]\n\"D\"=\"" + curso.string() + "\"\n");
  const std::string maquina = Maquina();
  // One start of Kadi3 as the student.
  const auto arrancar = [&](Resultado esperado, int noEncontrado, int preguntasCD, const std::string& unidad) {
    return ComoAlumno(BEA, "ArrancarKadi3",
                      {std::to_string(static_cast<int>(esperado)), std::to_string(noEncontrado),
                       std::to_string(preguntasCD), unidad});
  };
  EXPECT_EQ(arrancar(Resultado::Fallo, 1, 0, ""), 0);
  const std::string propio = vbrt_test::ReadText(Propio(BEA));
  EXPECT_NE(propio.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]"), std::string::npos) << propio;
  EXPECT_NE(propio.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]"), std::string::npos) << propio;
  EXPECT_EQ(Maquina(), maquina);

  // Asked for the drive again, with nothing to start: the location form.
  EXPECT_EQ(arrancar(Resultado::SinMatlab, 0, 1, "d: [curso]"), 0);
  EXPECT_EQ(ComoAlumno(BEA, "GuardarEleccion", {WindowsPath(matlab.parent_path()), "matlab.exe"}), 0);
  ASSERT_EQ(arrancar(Resultado::MatlabIniciado, 0, 0, ""), 0);
  const auto lineas = vbrt_test::WaitForRecord(registro);
  ASSERT_TRUE(lineas.has_value()) << "MATLAB was not started";
  EXPECT_EQ((*lineas)[0], matlab.string());
  EXPECT_EQ(Maquina(), maquina);
}

}  // namespace

namespace {

CHILD_ROLE(PlantarEnlace) { return symlink(args.at(0).c_str(), args.at(1).c_str()) == 0 ? 0 : 1; }

// A store of choice 5, which must hold for the run though the file is the
// group's: 0, or what differed.
CHILD_ROLE(GuardarEnElFicheroDelGrupo) {
  EnLaCajaDelPadre();
  if (Guardar(5) != 0) return 1;
  if (ParGuardado() != 5 || UnidadGuardada() != 5) return 2;
  const auto aviso = AvisoConfiguracion();
  const std::string grupo = "todos los usuarios del grupo " + std::to_string(ALUMNOS) + " pueden cambiar";
  return aviso && aviso->find(grupo) != std::string::npos ? 0 : 3;
}

// A lab still on the old shared file, in a folder of the students' group:
// one student plants there links to names in another's home. The other's
// launcher refuses the file, keeps the choice for the run, and makes
// nothing through the links: no folder, lock or temporary in their home.
TEST_F(AulaTest, AStoreMakesNothingThroughALinkAnotherStudentPlanted) {
  const fs::path compartido = sandbox.Folder() / "var";
  fs::create_directories(compartido);
  ASSERT_EQ(chown(compartido.c_str(), 0, ALUMNOS), 0);
  ASSERT_EQ(chmod(compartido.c_str(), 02775), 0);
  const fs::path enlace = compartido / "registry.txt";
  for (const fs::path& destino :
       {Casa(BEA) / ".config/teaching-tools/registry.txt/x", Casa(BEA) / ".ssh/authorized_keys"}) {
    SCOPED_TRACE(destino);
    fs::remove(enlace);
    ASSERT_EQ(ComoAlumno(ANA, "PlantarEnlace", {destino.string(), enlace.string()}), 0);
    const auto antes = special_files::Snapshot(Casa(BEA));
    EXPECT_EQ(ComoAlumno(BEA, "GuardarEnElFicheroDelGrupo", {}, enlace), 0);
    EXPECT_EQ(special_files::Snapshot(Casa(BEA)), antes);
    EXPECT_FALSE(fs::exists(Casa(BEA) / ".ssh"));
  }
}

// When a Kadi launcher cannot forget a stale choice, it says so in a box,
// as for a choice it could not store: at every start that meets it, never a
// bare "no encuentra".
TEST_F(AulaTest, AForgetThatCannotBeStoredIsToldAtEachStart) {
  const fs::path curso = sandbox.Folder() / "curso";
  fs::create_directories(curso / "Libro/Tema10/ejemplos/ejemplo3");
  sandbox.WriteMachine("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"C:\\\\ya\\\\no\\\\existe\"\n"
                       "\"Ejecutable\"=\"matlab.exe\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d: [curso]\"\n"
                       "[Drives]\n\"D\"=\"" + curso.string() + "\"\n");
  const std::string propio = "; mis ajustes\n";
  const fs::path cerrojo = Propio(BEA).string() + ".lock";
  struct Caso {
    const char* que;
    std::vector<std::string> limite;  // none, or the file size limit
    fs::path fichero;
    std::string motivo;
  };
  const Caso casos[] = {
      {"a lock of another user's", {}, cerrojo, "Permiso denegado"},
      {"a file size limit", {std::to_string(propio.size())}, Propio(BEA), "Fichero demasiado grande"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    vbrt_test::WriteText(Propio(BEA), propio);
    for (fs::path p = Propio(BEA); p != Casa(BEA); p = p.parent_path()) ASSERT_EQ(chown(p.c_str(), BEA, ALUMNOS), 0);
    fs::remove(cerrojo);
    if (caso.fichero == cerrojo) {
      vbrt_test::WriteText(cerrojo, "");
      ASSERT_EQ(chown(cerrojo.c_str(), ANA, ALUMNOS), 0);
    }
    std::vector<std::string> argumentos = {std::to_string(static_cast<int>(Resultado::Fallo)), "1", "0", "",
                                           "No se ha podido olvidar la elección guardada en el fichero de "
                                           "configuración\r\n\"" + caso.fichero.string() + "\"\r\n(" + caso.motivo + ")"};
    argumentos.insert(argumentos.end(), caso.limite.begin(), caso.limite.end());
    for (int arranque = 1; arranque <= 2; ++arranque) {
      SCOPED_TRACE(arranque);
      EXPECT_EQ(ComoAlumno(BEA, "ArrancarKadi3", argumentos), 0);
      EXPECT_EQ(vbrt_test::ReadText(Propio(BEA)), propio);
    }
  }
}

}  // namespace

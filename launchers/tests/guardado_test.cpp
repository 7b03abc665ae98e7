// How the launchers store their choices in a settings file that a lab
// shares: other users, kills, full disks and launchers started at once. Each
// launcher here is a process of its own, as on a lab machine.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "launchers/arranque.h"
#include "platform/vbrt/tests/test_support.h"

using namespace launchers;
namespace fs = std::filesystem;

namespace {

// Runs body in a child process; its exit code, or 128 + the signal that
// ended it.
int EnOtroProceso(const std::function<int()>& cuerpo) {
  const pid_t pid = fork();
  if (pid == 0) _exit(cuerpo());
  int estado = 0;
  if (pid < 0 || waitpid(pid, &estado, 0) != pid) return -1;
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

constexpr gid_t ALUMNOS = 4600;

// The same, as a student of the group ALUMNOS (numeric ids need no account).
int ComoAlumno(uid_t alumno, mode_t mascara, const std::function<int()>& cuerpo) {
  return EnOtroProceso([&] {
    if (setgroups(1, &ALUMNOS) != 0 || setresgid(ALUMNOS, ALUMNOS, ALUMNOS) != 0 ||
        setresuid(alumno, alumno, alumno) != 0) {
      return 99;
    }
    umask(mascara);
    return cuerpo();
  });
}

// A choice numbered n: the folder and the program say the same number, so a
// pair made of two choices shows.
std::string Carpeta(long n) { return "C:\\carpeta" + std::to_string(n); }
std::string Programa(long n) { return "programa" + std::to_string(n) + ".exe"; }
std::string Eleccion(long n) { return Carpeta(n) + "\\" + Programa(n); }
std::string Unidad(long n) { return "d: [unidad" + std::to_string(n) + "]"; }

// The number of the stored choice; 0 for none, -1 for a pair of two choices.
long ParGuardado() {
  const std::string par = InicializarValoresInstalacion();
  long carpeta = 0, programa = 0;
  if (par.empty()) return 0;
  if (std::sscanf(par.c_str(), "C:\\carpeta%ld\\programa%ld.exe", &carpeta, &programa) != 2) return -1;
  return carpeta == programa && par == Eleccion(carpeta) ? carpeta : -1;
}

long UnidadGuardada() {
  const std::string cd = InicializarValoresInstalacionCD();
  long n = 0;
  if (cd.empty()) return 0;
  return std::sscanf(cd.c_str(), "d: [unidad%ld]", &n) == 1 && cd == Unidad(n) ? n : -1;
}

int Guardar(long n) {
  return (GuardarValoresInstalacion(Carpeta(n), Programa(n)) ? 1 : 0) | (GuardarUnidadCD(Unidad(n)) ? 2 : 0);
}

class GuardadoTest : public ::testing::Test {
 protected:
  vbrt_test::RegistrySandbox sandbox;
};

TEST_F(GuardadoTest, AKillInTheMiddleOfAStoreLeavesTheOldChoiceOrTheNew) {
  constexpr int MUERTES = 200;
  constexpr long POR_RONDA = 1000000;
  sandbox.Write("; del administrador\n[Drives]\n\"D\"=\"/srv/curso\"\n");
  std::mt19937 azar(46);
  long par = 0, cd = 0;
  for (int ronda = 1; ronda <= MUERTES; ++ronda) {
    SCOPED_TRACE(ronda);
    const long desde = ronda * POR_RONDA;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (long n = desde;; ++n) Guardar(n);
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(azar));
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);

    const long ahora = ParGuardado();
    ASSERT_TRUE(ahora == par || ahora >= desde) << InicializarValoresInstalacion();
    const long cdAhora = UnidadGuardada();
    ASSERT_TRUE(cdAhora == cd || cdAhora >= desde) << InicializarValoresInstalacionCD();
    par = ahora;
    cd = cdAhora;
    EXPECT_FALSE(AvisoConfiguracionDanada().has_value());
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
      const int estado = EnOtroProceso([&] {
        if (ignorada) signal(SIGXFSZ, SIG_IGN);
        const rlimit tope{limite, limite};
        if (setrlimit(RLIMIT_FSIZE, &tope) != 0) return 99;
        return Guardar(NUEVA);
      });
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

TEST_F(GuardadoTest, LaunchersStoringAtOnceLeaveOneLaunchersChoice) {
  constexpr int LANZADORES = 100;
  for (int ronda = 0; ronda < 3; ++ronda) {
    SCOPED_TRACE(ronda);
    fs::remove(sandbox.File());
    int salida[2];
    ASSERT_EQ(pipe(salida), 0);
    std::vector<pid_t> hijos;
    for (long n = 1; n <= LANZADORES; ++n) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // All start together, when the pipe closes.
        close(salida[1]);
        char nada;
        while (read(salida[0], &nada, 1) > 0) {
        }
        _exit(Guardar(n));
      }
      hijos.push_back(pid);
    }
    close(salida[0]);
    close(salida[1]);
    for (pid_t pid : hijos) {
      int estado = 0;
      ASSERT_EQ(waitpid(pid, &estado, 0), pid);
      EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    const long par = ParGuardado(), cd = UnidadGuardada();
    EXPECT_TRUE(par >= 1 && par <= LANZADORES) << InicializarValoresInstalacion();
    EXPECT_TRUE(cd >= 1 && cd <= LANZADORES) << InicializarValoresInstalacionCD();
  }
}

// Two students of one group store their choices in turn in the file the lab
// shares. The file keeps its owner, group and mode, and each student reads
// what the other stored and then what they stored themselves.
TEST_F(GuardadoTest, StudentsOfOneGroupStoreInTurnInTheFileTheyShare) {
  if (geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  constexpr uid_t ANA = 4601, BEA = 4602;
  struct Aula {
    const char* que;
    mode_t carpeta;
    bool delAdministrador;  // else the first student's launcher makes it
    bool diarioDelAdministrador;
    mode_t mascara;
  };
  const Aula aulas[] = {
      {"group folder, file of the administrator", 02775, true, false, 022},
      {"sticky folder, file of the administrator", 01777, true, false, 022},
      {"group folder, file made by the first store", 02775, false, false, 002},
      {"folder the students cannot write, file and journal of the administrator", 0755, true, true, 022},
  };
  fs::permissions(sandbox.Folder(), fs::perms(0755));
  for (size_t i = 0; i < std::size(aulas); ++i) {
    const Aula& aula = aulas[i];
    SCOPED_TRACE(aula.que);
    const fs::path carpeta = sandbox.Folder() / ("aula" + std::to_string(i));
    const fs::path fichero = carpeta / "registry.txt";
    fs::create_directory(carpeta);
    ASSERT_EQ(chown(carpeta.c_str(), 0, ALUMNOS), 0);
    ASSERT_EQ(chmod(carpeta.c_str(), aula.carpeta), 0);
    setenv("VBRT_REGISTRY", fichero.c_str(), 1);
    const std::string comentario = "; del administrador\n";
    if (aula.delAdministrador) {
      vbrt_test::WriteText(fichero, comentario + "[Drives]\n\"D\"=\"/srv/curso\"\n");
      ASSERT_EQ(chown(fichero.c_str(), 0, ALUMNOS), 0);
      ASSERT_EQ(chmod(fichero.c_str(), 0664), 0);
    }
    if (aula.diarioDelAdministrador) {
      const fs::path diario = fichero.string() + ".journal";
      vbrt_test::WriteText(diario, "");
      ASSERT_EQ(chown(diario.c_str(), 0, ALUMNOS), 0);
      ASSERT_EQ(chmod(diario.c_str(), 0664), 0);
    }
    const uid_t turnos[] = {ANA, BEA, ANA, BEA};
    for (long n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      const int estado = ComoAlumno(turnos[n - 1], aula.mascara, [&] {
        if (ParGuardado() != n - 1 || UnidadGuardada() != n - 1) return 10;
        if (const int fallo = Guardar(n)) return fallo;
        return ParGuardado() == n && UnidadGuardada() == n ? 0 : 11;
      });
      EXPECT_EQ(estado, 0);
      struct stat datos {};
      ASSERT_EQ(stat(fichero.c_str(), &datos), 0);
      EXPECT_EQ(datos.st_uid, aula.delAdministrador ? 0 : ANA);
      EXPECT_EQ(datos.st_gid, ALUMNOS);
      EXPECT_EQ(datos.st_mode & 07777, 0664u);
    }
    if (aula.delAdministrador) {
      EXPECT_TRUE(vbrt_test::ReadText(fichero).starts_with(comentario));
    }
  }
}

// Another student made the journal theirs alone: a store cannot take the
// lock, says so and changes nothing, and reading goes on.
TEST_F(GuardadoTest, AJournalOfAnotherStudentStopsStoresWithAMessage) {
  if (geteuid() != 0) GTEST_SKIP() << "running as other users needs root";
  fs::permissions(sandbox.Folder(), fs::perms(0755));
  fs::create_directories(sandbox.File().parent_path());
  fs::permissions(sandbox.File().parent_path(), fs::perms(0777));
  ASSERT_EQ(Guardar(1), 0);
  ASSERT_EQ(chmod(sandbox.File().c_str(), 0666), 0);
  const fs::path diario = sandbox.File().string() + ".journal";
  ASSERT_EQ(chown(diario.c_str(), 4601, ALUMNOS), 0);
  ASSERT_EQ(chmod(diario.c_str(), 0600), 0);
  const std::string antes = vbrt_test::ReadText(sandbox.File());
  const int estado = ComoAlumno(4602, 022, [&] {
    const auto aviso = GuardarValoresInstalacion(Carpeta(2), Programa(2));
    if (!aviso) return 1;
    if (aviso->find(diario.string()) == std::string::npos || aviso->find("Permission denied") == std::string::npos) {
      return 2;
    }
    return ParGuardado() == 1 ? 0 : 3;
  });
  EXPECT_EQ(estado, 0);
  EXPECT_EQ(vbrt_test::ReadText(sandbox.File()), antes);
}

}  // namespace

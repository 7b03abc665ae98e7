// A lab as the README sets it up, with accounts the system lists by name:
// alumno1 and alumno2 of group alumnos, users with a group of their own as
// Debian makes them, and a teacher, profesor, who keeps a course at home.
// The launchers, their settings and ComprobarAula are run as those users
// and as root, each a process of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launchers/programa.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/forms.h"
#include "platform/vbrt/program.h"
#include "platform/vbrt/tests/test_support.h"
#include "test_support/child_process.h"
#include "test_support/lab_accounts.h"

namespace fs = std::filesystem;
using lab_accounts::Group;
using lab_accounts::User;

namespace {

constexpr gid_t ALUMNOS = 4700;
const User ALUMNO1{"alumno1", 4701, ALUMNOS}, ALUMNO2{"alumno2", 4702, ALUMNOS};
// ana's group is hers alone; bea's lists alumno1 too, and carla's is also
// the primary group of carlos.
const User ANA{"ana", 4711, 4711}, BEA{"bea", 4712, 4712}, CARLA{"carla", 4713, 4713}, CARLOS{"carlos", 4714, 4713};
// proyecto lists dani alone and is nobody's primary group, but it is not
// named as dani.
const User DANI{"dani", 4715, 4715};
constexpr gid_t PROYECTO = 4716;
const User PROFESOR{"profesor", 4720, 4720}, ROOT{"root", 0, 0};

// Kadi<n> started from the folder given, as its program starts: each box it
// shows is printed as "title: text" and closed; then "sigue" when the
// launcher goes on, "termina" when it has ended.
CHILD_ROLE(Lanzador) {
  static int argc = 1;
  static char nombre[] = "Kadi";
  static char* argv[] = {nombre, nullptr};
  vbrt::Program runtime(argc, argv, "Kadi", "1.00");
  vbrt::SetProgram(args.at(0), "");
  vbrt::SetModalResponder([](const vbrt::ModalRecord& caja, QWidget&, vbrt::Form*) {
    std::printf("%s: %s\n", caja.caption.toStdString().c_str(), caja.text.toStdString().c_str());
  });
  launchers::Programa lanzador({launchers::Variante::Kadi, static_cast<int16_t>(std::stoi(args.at(1)))});
  std::printf("%s\n", vbrt::Start([&] { lanzador.Arrancar(); }) ? "sigue" : "termina");
  return 0;
}

class AulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto porque = lab_accounts::Unavailable()) GTEST_SKIP() << *porque;
    fs::permissions(sandbox.Folder(), fs::perms(0755));
  }

  fs::path Casa(const User& u) const { return sandbox.Folder() / "home" / u.name; }
  fs::path Propio(const User& u) const { return Casa(u) / ".config/teaching-tools/registry.txt"; }

  // Makes folder and the folders above it up to the user's home, theirs.
  void Carpeta(const User& u, const fs::path& carpeta) const {
    fs::create_directories(carpeta);
    for (fs::path p = carpeta; p != Casa(u).parent_path(); p = p.parent_path()) {
      ASSERT_EQ(chown(p.c_str(), u.uid, u.gid), 0) << p;
    }
  }

  lab_accounts::Output Como(const User& u, const std::vector<std::string>& programa) const {
    return cuentas.RunAs(u,
                         {{"HOME", Casa(u).string()},
                          {"VBRT_REGISTRY", Propio(u).string()},
                          {"VBRT_MACHINE_REGISTRY", sandbox.MachineFile().string()}},
                         programa);
  }

  // Root as the administrator runs a launcher: the machine's file as its own.
  lab_accounts::Output ComoRoot(const std::vector<std::string>& programa) const {
    return cuentas.RunAs(ROOT,
                         {{"HOME", Casa(ROOT).string()},
                          {"VBRT_REGISTRY", sandbox.MachineFile().string()},
                          {"VBRT_MACHINE_REGISTRY", sandbox.MachineFile().string()}},
                         programa);
  }

  // A course's examples, ejemplo1.m to ejemplo8.m, as root makes them.
  static void Ejemplos(const fs::path& curso) {
    for (int n = 1; n <= 8; ++n) {
      const std::string numero = std::to_string(n);
      vbrt_test::WriteText(curso / ("Libro/Tema10/ejemplos/ejemplo" + numero + "/ejemplo" + numero + ".m"), "x\n");
    }
  }

  // Everything in folder, and folder up to the user's home, theirs.
  void DeUsuario(const User& u, const fs::path& carpeta, gid_t grupo) const {
    Carpeta(u, carpeta);
    for (const auto& entrada : fs::recursive_directory_iterator(carpeta)) {
      ASSERT_EQ(chown(entrada.path().c_str(), u.uid, grupo), 0);
    }
  }

  // The same course twice: made by root where only root writes, and kept
  // by the teacher at home.
  fs::path DeRoot() const { return sandbox.Folder() / "srv/curso"; }
  fs::path EnCasa() const { return Casa(PROFESOR) / "curso"; }
  void Cursos() const {
    Ejemplos(DeRoot());
    Ejemplos(EnCasa());
    DeUsuario(PROFESOR, EnCasa(), PROFESOR.gid);
  }

  vbrt_test::RegistrySandbox sandbox;
  const lab_accounts::Accounts cuentas{{ALUMNO1, ALUMNO2, ANA, BEA, CARLA, CARLOS, DANI, PROFESOR},
                                       {{"alumnos", ALUMNOS, {}},
                                        {"ana", ANA.gid, {}},
                                        {"bea", BEA.gid, {"alumno1"}},
                                        {"carla", CARLA.gid, {}},
                                        {"dani", DANI.gid, {}},
                                        {"proyecto", PROYECTO, {"dani"}},
                                        {"profesor", PROFESOR.gid, {}}}};
};

// A folder the group may write is the user's own only when the group is:
// named as the user, listing no one else, nobody else's primary group.
TEST_F(AulaTest, AFolderOfTheUsersOwnGroupKeepsTheirChoiceAndOneOfAGroupOfOthersIsRefused) {
  struct Caso {
    const char* que;
    User alumno;
    gid_t grupo;              // of the folder that holds the user's file, mode 0775
    std::string nombreGrupo;  // empty: it is the user's own
  };
  const Caso casos[] = {
      {"the user's own private group", ANA, ANA.gid, ""},
      {"every student's group", ANA, ALUMNOS, "alumnos"},
      {"a group named as the user that lists another", BEA, BEA.gid, "bea"},
      {"a group named as the user, another's primary group", CARLA, CARLA.gid, "carla"},
      {"a group of the user alone, named otherwise", DANI, PROYECTO, "proyecto"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    const fs::path carpeta = Propio(caso.alumno).parent_path();
    fs::remove_all(Casa(caso.alumno));
    Carpeta(caso.alumno, carpeta);
    ASSERT_EQ(chown(carpeta.c_str(), caso.alumno.uid, caso.grupo), 0);
    ASSERT_EQ(chmod(carpeta.c_str(), 0775), 0);

    const lab_accounts::Output guardado = Como(caso.alumno, {PROBAR_ELECCION, "C:\\matlab", "matlab.exe"});
    ASSERT_EQ(guardado.status, 0) << guardado.text;
    if (caso.nombreGrupo.empty()) {
      EXPECT_EQ(guardado.text, "choice: C:\\matlab\\matlab.exe\n");
      const lab_accounts::Output leido = Como(caso.alumno, {PROBAR_ELECCION});
      EXPECT_EQ(leido.text, "choice: C:\\matlab\\matlab.exe\n");
      struct stat datos {};
      ASSERT_EQ(stat(Propio(caso.alumno).c_str(), &datos), 0);
      EXPECT_EQ(datos.st_uid, caso.alumno.uid);
    } else {
      EXPECT_NE(guardado.text.find("\"\r\nno se usa porque todos los usuarios del grupo " + caso.nombreGrupo +
                                   " pueden cambiar \"" + carpeta.string() + "\"."),
                std::string::npos)
          << guardado.text;
      EXPECT_FALSE(fs::exists(Propio(caso.alumno)));
      EXPECT_EQ(Como(caso.alumno, {PROBAR_ELECCION}).text.find("choice: \n"), 0u);
    }
  }
}

// Examples run with the rights of the student who starts them: ComprobarAula
// names each example folder another user could change, and who, as a
// warning; the launchers still start them.
TEST_F(AulaTest, ComprobarAulaWarnsOfExamplesAnotherStudentCouldChange) {
  const fs::path curso = Casa(ALUMNO1) / "curso";
  Ejemplos(curso);
  DeUsuario(ALUMNO1, curso, ALUMNOS);
  // ComprobarAula beside an Ejemplos whose libro links to the same course.
  const fs::path programas = sandbox.Folder() / "programas";
  fs::create_directories(programas);
  fs::copy_file(COMPROBAR_AULA, programas / "ComprobarAula");
  vbrt_test::WriteText(programas / "Ejemplos", "");
  fs::create_symlink(curso / "Libro", programas / "libro");
  sandbox.WriteMachine("[Drives]\n\"D\"=\"" + curso.string() + "\"\n");
  Carpeta(ALUMNO2, Casa(ALUMNO2));

  const lab_accounts::Output informe = Como(ALUMNO2, {(programas / "ComprobarAula").string()});
  const std::string quien = Casa(ALUMNO1).string() + " may be changed by user alumno1 (its owner)";
  EXPECT_NE(informe.text.find("warn: the examples on drive D: in " + (curso / "Libro/Tema10/ejemplos").string() +
                              " run with each student's rights, and another user could change them: " + quien),
            std::string::npos)
      << informe.text;
  EXPECT_NE(informe.text.find("warn: Ejemplos' examples in " + (programas / "libro/Tema10/ejemplos").string()),
            std::string::npos)
      << informe.text;

  // The owner's own course is theirs to change.
  const lab_accounts::Output propio = Como(ALUMNO1, {(programas / "ComprobarAula").string()});
  EXPECT_EQ(propio.text.find("warn:"), std::string::npos) << propio.text;
}

// Each example folder counts, not only the course's: ComprobarAula names
// one another user could change as a warning to a student, whose launchers
// start it, and as a failure to root, whose launchers refuse it. So is a
// course in the teacher's home.
TEST_F(AulaTest, ComprobarAulaNamesEachExampleAnotherUserCouldChangeAndFailsItForRoot) {
  Cursos();
  const fs::path deRoot = DeRoot(), enCasa = EnCasa();
  const fs::path ejemplo5 = deRoot / "Libro/Tema10/ejemplos/ejemplo5";
  ASSERT_EQ(chown(ejemplo5.c_str(), PROFESOR.uid, PROFESOR.gid), 0);
  const struct {
    const char* que;
    fs::path curso, culpable;
  } casos[] = {
      {"one example folder of the teacher's", deRoot, ejemplo5},
      {"a course in the teacher's home", enCasa, Casa(PROFESOR)},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    sandbox.WriteMachine("[Drives]\n\"D\"=\"" + caso.curso.string() + "\"\n");
    const std::string ejemplos = "the examples on drive D: in " + (caso.curso / "Libro/Tema10/ejemplos").string();
    const std::string quien = caso.culpable.string() + " may be changed by user profesor (its owner)";

    const std::string aviso =
        "warn: " + ejemplos + " run with each student's rights, and another user could change them: ";
    const lab_accounts::Output alumno = Como(ALUMNO1, {COMPROBAR_AULA});
    EXPECT_NE(alumno.text.find(aviso + quien + "\n"), std::string::npos) << alumno.text;
    EXPECT_EQ(alumno.text.find("FAIL: the examples"), std::string::npos) << alumno.text;

    const std::string fallo =
        "FAIL: " + ejemplos + " are not started by a launcher run as root (MATLAB would run them as root): ";
    const lab_accounts::Output root = ComoRoot({COMPROBAR_AULA});
    EXPECT_NE(root.text.find(fallo + quien + "\n"), std::string::npos) << root.text;
    EXPECT_EQ(root.text.find("warn: the examples"), std::string::npos) << root.text;
  }
}

// Root's MATLAB would run the example as root, so whoever could change it
// would act as root: a launcher run as root starts only an example nobody
// but root could change, and otherwise names it and who could change it.
// A student starts the teacher's examples as ever.
TEST_F(AulaTest, RootStartsOnlyAnExampleNobodyElseCouldChange) {
  Cursos();
  const fs::path deRoot = DeRoot(), enCasa = EnCasa();
  const fs::path guion = "Libro/Tema10/ejemplos/ejemplo3/ejemplo3.m";
  // MATLAB, root's own; it records who ran it, one record a start.
  const fs::path matlab = sandbox.Folder() / "opt/matlab.exe", registros = sandbox.Folder() / "registros";
  fs::create_directories(registros);
  fs::permissions(registros, fs::perms(01777));
  // Kadi3 on drive C:, so it takes the example from the CD-ROM drive.
  const fs::path programas = sandbox.Folder() / "programas";
  fs::create_directories(programas);
  const std::string carpetaMatlab = vbrt_test::SettingsText(vbrt_test::OnDriveC(matlab.parent_path()));

  struct Caso {
    const char* que;
    User quien;
    fs::path curso;
    std::function<void()> preparar;
    std::string porque;  // why root's launcher refuses it; empty: MATLAB starts
  };
  const Caso casos[] = {
      {"the teacher's course, by root", ROOT, enCasa, [] {},
       "\"" + Casa(PROFESOR).string() + "\" es del usuario profesor, que puede cambiarlo"},
      {"the teacher's course, by a student", ALUMNO1, enCasa, [] {}, ""},
      {"root's course with the teacher's script, by root", ROOT, deRoot,
       [&] { ASSERT_EQ(chown((deRoot / guion).c_str(), PROFESOR.uid, PROFESOR.gid), 0); },
       "es del usuario profesor, que puede cambiarlo"},
      {"root's own course, by root", ROOT, deRoot, [&] { ASSERT_EQ(chown((deRoot / guion).c_str(), 0, 0), 0); }, ""},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& caso = casos[i];
    SCOPED_TRACE(caso.que);
    caso.preparar();
    const fs::path registro = registros / std::to_string(i);
    vbrt_test::WriteRecorder(matlab, registro, "id -u");
    fs::permissions(matlab, fs::perms(0755));
    sandbox.WriteMachine("[Drives]\n\"D\"=\"" + caso.curso.string() +
                         "\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" + carpetaMatlab +
                         "\"\n\"Ejecutable\"=\"matlab.exe\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"d: "
                         "[curso]\"\n");
    const std::vector<std::string> kadi3{fs::read_symlink("/proc/self/exe").string(), child_process::ROLE_OPTION,
                                         "Lanzador", programas.string(), "3"};
    const lab_accounts::Output salida = caso.quien.uid == 0 ? ComoRoot(kadi3) : Como(caso.quien, kadi3);
    ASSERT_EQ(salida.status, 0) << salida.text;
    if (caso.porque.empty()) {
      EXPECT_EQ(salida.text, "termina\n");
      const auto lineas = vbrt_test::WaitForRecord(registro);
      ASSERT_TRUE(lineas.has_value()) << "MATLAB was not started";
      EXPECT_EQ(*lineas,
                (std::vector<std::string>{matlab.string(), fs::canonical(caso.curso / guion).parent_path().string(),
                                          "ejemplo3.m", std::to_string(caso.quien.uid)}));
    } else {
      const std::string consejo =
          "Este programa se ejecuta como root (el administrador del equipo), y el Matlab ejecutaría el ejemplo con los "
          "permisos de root. Inícielo como un usuario normal, o haga que solo root pueda cambiar el ejemplo y sus "
          "carpetas.";
      EXPECT_EQ(salida.text, "ATENCIÓN: No se inicia el ejemplo\r\n\"" + (caso.curso / guion).string() +
                                 "\"\r\nporque " + caso.porque + ".\r\n\r\n" + consejo + "\nsigue\n");
      EXPECT_FALSE(fs::exists(registro));
    }
  }
}

// A store that would fail is told as a launcher tells it: which file, why.
TEST_F(AulaTest, ComprobarAulaSaysWhenNoChoiceCanBeStoredInTheUsersFile) {
  const fs::path propio = Propio(ALUMNO2), carpeta = propio.parent_path();
  struct Caso {
    const char* que;
    std::function<void()> preparar;
    std::string motivo;
  };
  const Caso casos[] = {
      {"another user's lock file beside it",
       [&] {
         vbrt_test::WriteText(propio.string() + ".lock", "");
         ASSERT_EQ(chown((propio.string() + ".lock").c_str(), ALUMNO1.uid, ALUMNOS), 0);
       },
       propio.string() + ".lock: Permission denied"},
      {"a folder that cannot be written", [&] { ASSERT_EQ(chmod(carpeta.c_str(), 0555), 0); },
       propio.string() + ".lock: Permission denied"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    fs::remove_all(Casa(ALUMNO2));
    Carpeta(ALUMNO2, carpeta);
    vbrt_test::WriteText(propio, "[Drives]\n");
    ASSERT_EQ(chown(propio.c_str(), ALUMNO2.uid, ALUMNOS), 0);
    caso.preparar();
    const lab_accounts::Output informe = Como(ALUMNO2, {COMPROBAR_AULA});
    EXPECT_NE(informe.text.find("ok:   settings file of this user " + propio.string() + " (0644, owner " +
                                std::to_string(ALUMNO2.uid) + ", group alumnos) is read:"),
              std::string::npos)
        << informe.text;
    EXPECT_NE(informe.text.find("note: no choice can be stored in it (" + caso.motivo + "): a launcher says so"),
              std::string::npos)
        << informe.text;
    fs::permissions(carpeta, fs::perms(0755));
  }
}

}  // namespace

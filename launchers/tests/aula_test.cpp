// A lab as the README sets it up, with accounts the system lists by name:
// alumno1 and alumno2 of group alumnos, and users with a group of their own
// as Debian makes them. The launchers' settings and ComprobarAula are run as
// those users, each a process of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/vbrt/tests/test_support.h"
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

  vbrt_test::RegistrySandbox sandbox;
  const lab_accounts::Accounts cuentas{
      {ALUMNO1, ALUMNO2, ANA, BEA, CARLA, CARLOS},
      {{"alumnos", ALUMNOS, {}}, {"ana", ANA.gid, {}}, {"bea", BEA.gid, {"alumno1"}}, {"carla", CARLA.gid, {}}}};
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
  for (int n = 1; n <= 8; ++n) {
    const std::string numero = std::to_string(n);
    vbrt_test::WriteText(curso / ("Libro/Tema10/ejemplos/ejemplo" + numero + "/ejemplo" + numero + ".m"), "x\n");
  }
  Carpeta(ALUMNO1, curso);
  for (const auto& entrada : fs::recursive_directory_iterator(curso)) {
    ASSERT_EQ(chown(entrada.path().c_str(), ALUMNO1.uid, ALUMNOS), 0);
  }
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

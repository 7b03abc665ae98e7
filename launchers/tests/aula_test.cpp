// A lab as the README sets it up, with accounts the system lists by name:
// alumno1 and alumno2 of group alumnos, and users with a group of their own
// as Debian makes them. The launchers' settings are stored and read as those
// users, each a process of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace

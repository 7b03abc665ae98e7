// ComprobarAula as an administrator runs it: it names a settings file or a
// MATLAB that the launchers would refuse, with who could change it, and
// only notes what a launcher still asks for.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/vbrt/tests/test_support.h"
#include "test_support/lab_accounts.h"

namespace fs = std::filesystem;

namespace {

// The report, one line per check.
std::string Comprobar() {
  std::string informe;
  // The child inherits this process's environment, which is how it finds the sandbox's settings
  // files. Only its standard output is captured.
  FILE* salida = popen(COMPROBAR_AULA, "r");
  if (!salida) return "";
  char bloque[4096];
  for (size_t n; (n = fread(bloque, 1, sizeof bloque, salida)) > 0;) informe.append(bloque, n);
  // The exit status is dropped: the tests judge the report by its text alone.
  pclose(salida);
  return informe;
}

// A group without an entry in the group database is given by its number. The name is copied at
// once, since getgrgid may reuse its buffer.
std::string NombreDeGrupo(gid_t gid) {
  const group* g = getgrgid(gid);
  return g ? g->gr_name : std::to_string(gid);
}

// Each case opens at most one path to other users, runs the report, looks for the expected lines
// and puts the path back before the next case.
TEST(ComprobarAulaTest, NamesWhatTheLaunchersRefuseAndWhoCouldChangeIt) {
  vbrt_test::RegistrySandbox sandbox;
  const fs::path matlab = sandbox.Folder() / "opt/matlab/matlab.exe";
  vbrt_test::WriteText(matlab, "#!/bin/sh\n");
  fs::permissions(matlab, fs::perms(0755));
  // The folder as the settings file names it: on drive C:, with backslashes.
  const std::string carpeta = vbrt_test::OnDriveC(matlab.parent_path());
  // Two spellings of one folder: guardado goes into the settings file, carpeta is what the report
  // should print.
  const std::string guardado = vbrt_test::SettingsText(carpeta);
  const std::string eleccion = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" + guardado +
                               "\"\n\"Ejecutable\"=\"matlab.exe\"\n";
  // Write permission for a group counts when it is not the owner's own.
  const std::optional<gid_t> compartido = lab_accounts::SharedGroup();
  // An ordinary user can give a file only to a group they belong to, so without a shared one the
  // chown below could not work.
  if (!compartido) GTEST_SKIP() << "this user has no group but their own to give files";
  const std::string grupo = NombreDeGrupo(*compartido);
  const std::string equipo = sandbox.MachineFile().string(), propio = sandbox.File().string();
  struct Caso {
    const char* que;
    fs::path cambiado;  // its mode set to modo
    mode_t modo;
    std::vector<std::string> lineas;
  };
  // The lines are matched as substrings, so the first may stop at "(0644" and leave out the owner
  // and group, which vary by machine.
  const Caso casos[] = {
      {"all as a launcher needs", {}, 0,
       {"ok:   machine settings file " + equipo + " (0644",
        "note: no settings file of this user " + propio + " yet: the first choice a launcher stores makes it",
        "ok:   stored MATLAB " + carpeta + "\\matlab.exe (" + matlab.string() +
            ") exists and only root or this user can change it"}},
      {"machine's file writable by its group", sandbox.MachineFile(), 0664,
       {"FAIL: machine settings file " + equipo + " is not used: " + equipo + " may be changed by every user of group " +
            grupo,
        "note: no MATLAB stored"}},
      {"MATLAB's folder writable by its group", matlab.parent_path(), 0775,
       {"FAIL: stored MATLAB " + carpeta + "\\matlab.exe is not started: " + matlab.parent_path().string() +
        " may be changed by every user of group " + grupo}},
      {"user's folder writable by all", sandbox.File().parent_path(), 0777,
       {"FAIL: settings file of this user " + propio + " is not used: " + sandbox.File().parent_path().string() +
        " may be changed by every user"}},
  };
  // The last case changes this folder, so it must exist; the user's file itself is not made, which
  // gives the first case its note.
  fs::create_directories(sandbox.File().parent_path());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    sandbox.WriteMachine(eleccion);
    const fs::perms antes = caso.cambiado.empty() ? fs::perms::none : fs::status(caso.cambiado).permissions();
    struct stat datos {};
    if (!caso.cambiado.empty()) {
      ASSERT_EQ(stat(caso.cambiado.c_str(), &datos), 0);
      // An owner of -1 leaves the owner as it is. The group must change as well as the mode: 0775
      // lets the group write, but that counts only for a shared group.
      ASSERT_EQ(chown(caso.cambiado.c_str(), static_cast<uid_t>(-1), *compartido), 0);
      ASSERT_EQ(chmod(caso.cambiado.c_str(), caso.modo), 0);
    }
    const std::string informe = Comprobar();
    for (const std::string& linea : caso.lineas) EXPECT_NE(informe.find(linea), std::string::npos) << informe;
    if (caso.cambiado.empty()) {
      EXPECT_EQ(informe.find("FAIL: machine"), std::string::npos) << informe;
      EXPECT_EQ(informe.find("FAIL: stored"), std::string::npos) << informe;
    } else {
      // Later cases rely on this: the MATLAB case needs the machine's file accepted again, or the
      // report would find no MATLAB stored instead of refusing its folder.
      ASSERT_EQ(chown(caso.cambiado.c_str(), static_cast<uid_t>(-1), datos.st_gid), 0);
      fs::permissions(caso.cambiado, antes);
    }
  }

  // No machine's file is no fault: each student's launchers ask.
  fs::remove(sandbox.MachineFile());
  // The permissions are back as they were, so the missing file is what sets this run apart from
  // the first case.
  const std::string informe = Comprobar();
  EXPECT_NE(informe.find("note: no machine settings file " + equipo), std::string::npos) << informe;
  EXPECT_EQ(informe.find("FAIL: machine"), std::string::npos) << informe;
}

}  // namespace

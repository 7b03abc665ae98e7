/*
 * Runs the launchers inside the test process, from the settings they read to the MATLAB they
 * start. A fixture builds three drives from temporary folders, maps them in a sandboxed settings
 * file and puts a program that records its start in MATLAB's place. A test writes its settings,
 * starts a build, works the forms, and then compares the record, the stored values and the log of
 * modal forms and messages with what it expects. The responder that answers modals has to be set
 * before the start, because they can come up during it. Derived fixtures begin with a form already
 * on screen.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "test_support/caption_fit.h"
#include "test_support/lab_accounts.h"
#include "test_support/user_input.h"
#include "test_support/test_pictures.h"
#include "launchers/arranque.h"
#include "launchers/dibujos.h"
#include "launchers/programa.h"
#include "platform/filewrite/tests/special_files.h"
#include "platform/vbrt/app.h"
#include "platform/vbrt/forms.h"
#include "platform/vbrt/paths.h"
#include "platform/vbrt/tests/test_support.h"

using namespace launchers;
using namespace vbrt;
namespace fs = std::filesystem;
using vbrt_test::WriteRecorder;
using vbrt_test::WriteText;

namespace {

// The 0 stands where Kadi has its fixed example: this build takes its number from the command line
// or the chooser.
const Compilacion EJEMPLOS{Variante::Ejemplos, 0};

Compilacion Kadi(int16_t n) { return {Variante::Kadi, n}; }

// Gives the open command of .m files as the key's default value, written "@". The command may hold
// quotes and backslashes of its own, so it goes through SettingsText before it is put between
// quotes.
std::string Asociacion(const std::string& orden) {
  return "[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n@=\"" + vbrt_test::SettingsText(orden) + "\"\n";
}

// Folder and program are two values, which the launcher joins with a backslash: "E:\Matlab\Bin"
// and "matlab.exe" are read back as "E:\Matlab\Bin\matlab.exe".
std::string Instalacion(const std::string& directorio, const std::string& ejecutable) {
  return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=\"" + vbrt_test::SettingsText(directorio) + "\"\n\"Ejecutable\"=\"" +
         vbrt_test::SettingsText(ejecutable) + "\"\n";
}

std::string UnidadCD(const std::string& cd) {
  return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=\"" + vbrt_test::SettingsText(cd) + "\"\n";
}

// Drives: C holds a launcher folder (so the Kadi builds ask for the CD-ROM
// drive), D is the course medium, E holds MATLAB and launchers off drive C.
class LanzadorTest : public ::testing::Test {
 protected:
  // The example folders are spelled with different capitals on each drive, so a start succeeds
  // only if names are matched without regard to case. Drive C gets no examples: a Kadi build
  // standing there has to take them from D.
  void SetUp() override {
    const fs::path raiz = sandbox.Folder();
    c = raiz / "c";
    d = raiz / "d";
    e = raiz / "e";
    registro = raiz / "registro";
    matlab = e / "Matlab" / "Bin" / "matlab.exe";
    WriteRecorder(matlab, registro);
    fs::create_directories(c / "Programas");
    fs::create_directories(e / "Kadi");
    fs::create_directories(e / "Ejemplos");
    for (int n = 1; n <= 8; ++n) {
      fs::create_directories(e / "Kadi" / "ejemplos" / ("ejemplo" + std::to_string(n)));
      fs::create_directories(e / "Ejemplos" / "Libro" / "Tema10" / "Ejemplos" / ("Ejemplo" + std::to_string(n)));
      fs::create_directories(d / "LIBRO" / "tema10" / "ejemplos" / ("ejemplo" + std::to_string(n)));
    }
    // Kept apart from the keys because each call of Registro writes the whole file anew; without
    // these lines in front, the drive letters would lose their folders.
    unidades = "[Drives]\n\"C\"=\"" + c.string() + "\"\n\"D\"=\"" + d.string() + "\"\n\"E\"=\"" + e.string() + "\"\n";
    // No keys beyond the drives: a test that writes none of its own starts as on a first run.
    Registro("");
    // The current drive and folder outlast a test, so they are set again here, once the settings
    // have given C its folder.
    ChDrive("C");
    ChDir("C:\\");
    ClearModalLog();
    // A responder that does nothing leaves a modal form or message to close without a choice.
    // Tests that need an answer set their own.
    SetModalResponder([](const ModalRecord&, QWidget&, Form*) {});
  }
  // The responder goes first, since it may hold references to locals of a test that has ended. The
  // forms are destroyed before the sandbox, and the process goes back to the folder it began in
  // rather than staying in one about to be removed.
  void TearDown() override {
    SetModalResponder(nullptr);
    programa.reset();
    fs::current_path(inicio);
  }

  // Replaces whatever an earlier call or a launcher stored, so a test may call it again to begin
  // from known settings.
  void Registro(const std::string& claves) { sandbox.Write(unidades + claves); }

  // Starts a build from a program folder; true while the program goes on.
  bool Arrancar(const Compilacion& compilacion, const fs::path& carpeta, const std::string& linea = "") {
    // The program's folder and command line are set before the build is constructed and started.
    // On a second call in one test the earlier Programa lives until the new one has been
    // constructed, and is then destroyed.
    SetProgram(carpeta, linea);
    programa = std::make_unique<Programa>(compilacion);
    return Start([this] { programa->Arrancar(); });
  }

  // MATLAB's record: its path, its working folder and its argument.
  void EsperarMatlab(const fs::path& ejecutable, const fs::path& carpeta, const std::string& guion) {
    // MATLAB runs as a process of its own, so its record may come after Arrancar has returned. A
    // failed ASSERT here leaves this helper but not the test that called it.
    auto lineas = vbrt_test::WaitForRecord(registro, vbrt_test::RECORD_TRIES, true);
    ASSERT_TRUE(lineas.has_value()) << "MATLAB was not started";
    // The script is a bare name, such as "ejemplo2.m", so it means the right file only from the
    // example's folder; that is why the working folder is compared too. The folder must exist, or
    // canonical throws.
    EXPECT_EQ(*lineas, (std::vector<std::string>{ejecutable.string(), fs::canonical(carpeta).string(), guion}));
  }

  // Forms are listed by caption behind "form:" and messages by their text, so the two can't be
  // taken for each other in a comparison.
  std::vector<QString> Mensajes() const {
    std::vector<QString> textos;
    for (const ModalRecord& r : ModalLog()) textos.push_back(r.form ? "form:" + r.caption : r.text);
    return textos;
  }

  // Expects the failure message as the one entry in the log. A modal form shown before it would
  // fail the count, and a test that starts twice has to clear the log in between.
  void EsperarFallo() const {
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].text.toStdString(), MENSAJE_NO_ENCONTRADO);
    EXPECT_EQ(ModalLog()[0].caption, "ERROR");
    EXPECT_EQ(ModalLog()[0].style, vbInformation);
  }

  // Taken when the fixture is constructed, before SetUp moves the current drive and folder.
  const fs::path inicio = fs::current_path();
  vbrt_test::RegistrySandbox sandbox;
  fs::path c, d, e, registro, matlab;
  std::string unidades;
  std::unique_ptr<Programa> programa;
};

class KadiTest : public LanzadorTest, public ::testing::WithParamInterface<int> {};

// Covers the shortest route: a stored program that exists is started at once, with no form and no
// message, and the launcher ends.
TEST_P(KadiTest, StartsItsOwnExampleWithTheStoredMatlab) {
  const int n = GetParam();
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  // The command line names example 5 to show that Kadi pays it no heed: for every n but 5, obeying
  // it would start the wrong example.
  EXPECT_FALSE(Arrancar(Kadi(static_cast<int16_t>(n)), e / "Kadi", "5 ignorada"));
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(ModalLog().empty());
  EsperarMatlab(matlab, e / ("Kadi/ejemplos/ejemplo" + std::to_string(n)), "ejemplo" + std::to_string(n) + ".m");
}

// Range leaves out its end, so this gives 1 to 8.
INSTANTIATE_TEST_SUITE_P(Kadi1a8, KadiTest, ::testing::Range(1, 9));

TEST_F(LanzadorTest, EjemplosStartsTheExampleAtTheStartOfItsCommandLine) {
  const std::pair<const char*, int> lineas[] = {{"2", 2}, {"3abc", 3}};
  for (const auto& [linea, n] : lineas) {
    // Without this the second round could read the record of the first start and pass on it.
    fs::remove(registro);
    Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
    EXPECT_FALSE(Arrancar(EJEMPLOS, e / "Ejemplos", linea)) << linea;
    // The folder on disk is "Ejemplo2" but the script is expected as "ejemplo2.m": its name is
    // made from the number, not from the folder found.
    EsperarMatlab(matlab, e / ("Ejemplos/Libro/Tema10/Ejemplos/Ejemplo" + std::to_string(n)),
                  "ejemplo" + std::to_string(n) + ".m");
  }
}

// A fraction is rounded to the nearest whole number, and a half to the even one: "3.5" gives 4 but
// "2.5" gives 2. The digits are read as one number before the range 1 to 8 is applied, so "38"
// gives nothing rather than 3. Blanks and a plus sign in front are accepted; a letter in front, as
// in "abc3", means no number.
TEST_F(LanzadorTest, EjemplosReadsTheNumberAtTheStartOfItsCommandLine) {
  const std::optional<int16_t> ninguno;
  const std::pair<const char*, std::optional<int16_t>> casos[] = {
      {"2", 2},           {"3abc", 3},    {" 5 ", 5},     {"+7", 7},         {"3.5", 4},
      {"2.5", 2},         {"9", ninguno}, {"0", ninguno}, {"-3", ninguno},   {"38", ninguno},
      {"texto", ninguno}, {"", ninguno},  {".", ninguno}, {"abc3", ninguno},
  };
  for (const auto& [linea, numero] : casos) EXPECT_EQ(EjemploDeLineaDeOrdenes(linea), numero) << linea;
}

// The settings name no MATLAB here, yet the location form isn't even loaded: the program is looked
// for once an example has been chosen, not before.
TEST_F(LanzadorTest, EjemplosWithoutAnExampleOnItsCommandLineOnlyShowsTheChooser) {
  for (const char* linea : {"9", "0", "texto", ""}) {
    ClearModalLog();
    EXPECT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", linea)) << linea;
    EXPECT_TRUE(programa->form2.Visible()) << linea;
    EXPECT_FALSE(programa->form1.Loaded()) << linea;
    EXPECT_TRUE(ModalLog().empty()) << linea;
  }
  EXPECT_FALSE(fs::exists(registro));
}

// With no MATLAB known, a number on the command line brings up both forms. The chooser is then
// moved to another example, the sixth, and the third one must still be what starts.
TEST_F(LanzadorTest, OnAFirstRunTheLocationFormComesFirstAndStartsTheCommandLinesExample) {
  ASSERT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", "3abc"));
  Form1& f = programa->form1;
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(programa->form2.Visible());
  // Lets the pending window events be handled; the active window may not be settled before that.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &f.Window());
  EXPECT_TRUE(ModalLog().empty());

  // Another choice on the chooser, without its Aceptar, does not change it.
  programa->form2.Option1.Press(5);
  // The order follows the form: the drive decides which folders are listed and the folder which
  // files, so an index into the file list means something only at the end.
  f.Drive1.SetDrive("e");
  f.Dir1.SetPath("E:\\Matlab\\Bin");
  f.File1.SetListIndex(0);
  f.Command1.Press();
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo3", "ejemplo3.m");
}

// The location form as the user works it: the folder and the file reached
// by the mouse or the keys are the ones the form lists, stores and starts.
class UbicacionTest : public LanzadorTest {
 protected:
  // Kadi is started without a stored MATLAB, which leaves the location form on screen. Its window
  // has to be active for the keys sent later to reach its controls.
  void SetUp() override {
    LanzadorTest::SetUp();
    ASSERT_TRUE(Arrancar(Kadi(2), e / "Kadi"));
    user_input::Activate(&f().Window());
  }

  Form1& f() const { return programa->form1; }
  // The controls hand out their widgets as a base type. These casts are unchecked: if Drive1
  // stopped using a QComboBox, or Dir1 and File1 a QListWidget, they have to change with it.
  QComboBox* unidades() const { return &static_cast<QComboBox&>(f().Drive1.Widget()); }
  QListWidget* carpetas() const { return &static_cast<QListWidget&>(f().Dir1.Widget()); }
  QListWidget* ficheros() const { return &static_cast<QListWidget&>(f().File1.Widget()); }

  // The folder and file are what the form must show after the action, not input to it.
  struct Paso {
    const char* que;
    std::function<void()> accion;
    QString carpeta, fichero;
  };
  // Checks the form after each step, not just at the end. The file list has its own path, compared
  // apart from the folder list's, so a list that lags behind the other is caught at the step that
  // caused it.
  void Seguir(const std::vector<Paso>& pasos) const {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.que);
      p.accion();
      EXPECT_EQ(f().Dir1.Path(), p.carpeta);
      EXPECT_EQ(f().File1.Path(), p.carpeta);
      EXPECT_EQ(f().File1.FileName(), p.fichero);
      EXPECT_TRUE(ModalLog().empty());
    }
  }

  // Aceptar has stored the program chosen and started it.
  void EsperarElegido() {
    // Reads the choice back through the launcher's own reader, then checks that the same program
    // was started on the example of Kadi 2, the build SetUp starts.
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(ModalLog().empty());
    EXPECT_EQ(InicializarValoresInstalacion(), "E:\\Matlab\\Bin\\matlab.exe");
    EsperarMatlab(matlab, e / "Kadi/ejemplos/ejemplo2", "ejemplo2.m");
  }
};

TEST_F(UbicacionTest, TheMouseChoosesTheDriveFolderAndFile) {
  using namespace user_input;
  // Rows count from 0. The drives are C, D and E, so E is row 2. At the root the folder list holds
  // E:\, Ejemplos, Kadi and Matlab, so Matlab is row 3; once it is open the list is E:\, Matlab
  // and Bin, so Bin is row 2. A single click on Bin must leave the path as it was.
  Seguir({
      {"the drive E, then its root", [this] {
         ChooseItem(unidades(), 2);
         DoubleClickItem(carpetas(), 0);
       }, "E:\\", ""},
      {"Matlab opened", [this] { DoubleClickItem(carpetas(), 3); }, "E:\\Matlab", ""},
      {"Bin clicked once", [this] { ClickItem(carpetas(), 2); }, "E:\\Matlab", ""},
      {"Bin opened", [this] { DoubleClickItem(carpetas(), 2); }, "E:\\Matlab\\Bin", ""},
      {"the program", [this] { ClickItem(ficheros(), 0); }, "E:\\Matlab\\Bin", "matlab.exe"},
  });
  Click(&f().Command1.Widget());
  EsperarElegido();
}

// Enter opens a folder and does nothing more; in the file list it is
// Aceptar's.
TEST_F(UbicacionTest, TheKeysChooseTheDriveFolderAndFileAndEnterActsOnce) {
  using namespace user_input;
  // Had Enter in the folder list pressed Aceptar as well, no file would be chosen yet and a
  // message would be in the log; Seguir's check for an empty log after each step rules that out.
  Seguir({
      {"Down, Down in the drive list, Tab, Enter on its root", [this] {
         // Two presses of Down go from C over D to E. Home then puts the folder list on row 0, the
         // root, whatever folder was current on the drive.
         unidades()->setFocus();
         Key(Qt::Key_Down);
         Key(Qt::Key_Down);
         Key(Qt::Key_Tab);
         Key(Qt::Key_Home);
         Key(Qt::Key_Return);
       }, "E:\\", ""},
      {"Down to Matlab, Enter", [] {
         // Row 0 is the root, so three steps pass Ejemplos and Kadi and reach Matlab.
         for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
         Key(Qt::Key_Return);
       }, "E:\\Matlab", ""},
      {"Down to Bin, Enter", [] {
         // Opening Matlab leaves the list on Matlab's own row, with Bin just below. This step uses
         // the keypad's Enter, which has a key code of its own and must act like Return.
         Key(Qt::Key_Down);
         Key(Qt::Key_Enter);
       }, "E:\\Matlab\\Bin", ""},
      {"Tab, Down to the only program", [] {
         Key(Qt::Key_Tab);
         Key(Qt::Key_Down);
       }, "E:\\Matlab\\Bin", "matlab.exe"},
  });
  // The focus is in the file list now, where Enter is left to Aceptar.
  Key(Qt::Key_Return);
  EsperarElegido();
}

// The folder runs up to the program's last backslash and keeps it. Backslashes in the arguments
// don't count, as the -r command shows, and quotes protect blanks in the path. A program without a
// backslash gives just its first character: "matlab %1" becomes "m".
TEST_F(LanzadorTest, TheOpenCommandForMFilesGivesMatlabsFolder) {
  const std::pair<const char*, const char*> ordenes[] = {
      {"\"E:\\Matlab\\Bin\\matlab.exe\" %1", "E:\\Matlab\\Bin\\"},
      {"  E:\\MATLAB\\BIN\\Matlab.exe %1 ", "E:\\MATLAB\\BIN\\"},
      {"\"E:\\Matlab\\Bin\\Matlab.exe\" -r \"run('C:\\x\\y.m')\"", "E:\\Matlab\\Bin\\"},
      {"\"C:\\Program Files\\MATLAB\\bin\\matlab.exe\"", "C:\\Program Files\\MATLAB\\bin\\"},
      {"matlab %1", "m"},
      {"\\matlab", "\\"},
      {"", ""},
  };
  for (const auto& [orden, carpeta] : ordenes) EXPECT_EQ(CarpetaDeOrden(orden), carpeta) << orden;

  // The same reading as part of a start: nothing is stored under ORVENTA, so the folder has to
  // come from the open command.
  Registro(Asociacion("\"E:\\Matlab\\Bin\\matlab.exe\" %1"));
  EXPECT_FALSE(Arrancar(Kadi(4), e / "Kadi"));
  EsperarMatlab(matlab, e / "Kadi/ejemplos/ejemplo4", "ejemplo4.m");
}

// The program is found from the folder the launcher stands in, and that
// very file is checked and started: a relative or rooted name would name
// another file once the example's folder is current, one that others may
// change here.
TEST_F(LanzadorTest, TheMatlabFoundIsTheOneCheckedAndStarted) {
  // Both names are tried from the launcher's place and from this folder, which becomes current
  // before MATLAB runs.
  const fs::path ejemplo = e / "Kadi/ejemplos/ejemplo2";
  struct Caso {
    const char* que;
    std::string claves;
    fs::path hallado;  // from C:\, where the launcher stands
    fs::path otro;     // from the example's folder
  };
  // "bin" is relative, so it follows the current folder. An empty folder gives "\matlab.exe",
  // which follows the current drive: C at the start, E once the example's folder is current. The
  // open command "\bin\m" yields just the folder "\bin\", in which Matlab.exe is then looked for.
  const Caso casos[] = {
      {"a relative folder", Instalacion("bin", "matlab.exe"), c / "bin/matlab.exe", ejemplo / "bin/matlab.exe"},
      {"no folder", Instalacion("", "matlab.exe"), c / "matlab.exe", e / "matlab.exe"},
      {"an open command rooted on no drive", Asociacion("\"\\bin\\m\" %1"), c / "bin/Matlab.exe",
       e / "bin/Matlab.exe"},
  };
  // The two programs write to different records, so the file that appears tells which of them ran.
  const fs::path otroRegistro = sandbox.Folder() / "otro";
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    WriteRecorder(caso.hallado, registro);
    WriteRecorder(caso.otro, otroRegistro);
    // Open to change by anyone, this file would be refused with a message if it were the one
    // checked. An empty log together with the right record therefore shows that one and the same
    // file was checked and started.
    fs::permissions(caso.otro, fs::perms(0777));
    Registro(caso.claves);
    // The start before this one may have left another drive and folder current, and the names in
    // these cases are resolved from them.
    ChDrive("C");
    ChDir("C:\\");
    ClearModalLog();
    // Nothing is waited for when nothing was started.
    ASSERT_FALSE(Arrancar(Kadi(2), e / "Kadi"));
    ASSERT_TRUE(ModalLog().empty()) << ModalLog()[0].text.toStdString();
    // Waits for whichever record comes first, so that a start of the wrong program is reported as
    // such rather than as no start at all.
    const auto iniciado = vbrt_test::WaitForFirstRecord({registro, otroRegistro}, vbrt_test::RECORD_TRIES, true);
    ASSERT_TRUE(iniciado.has_value()) << "MATLAB was not started";
    ASSERT_EQ(iniciado->file, registro) << "the program started is not the one checked";
    EsperarMatlab(caso.hallado, ejemplo, "ejemplo2.m");
    EXPECT_FALSE(fs::exists(otroRegistro));
    // The cases share folders: the first leaves bin/matlab.exe on C, which the third could take
    // for its own Matlab.exe, as names are matched without regard to case.
    for (const fs::path& p : {registro, caso.hallado, caso.otro}) fs::remove(p);
  }
}

// With nothing stored and no open command there is no failure to report: the form itself asks. A
// stored or registered MATLAB that turns out to be missing does bring a message, as later tests
// show.
TEST_F(LanzadorTest, NoMatlabAnywhereShowsTheLocationFormWithoutAMessage) {
  EXPECT_TRUE(Arrancar(Kadi(2), e / "Kadi"));
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_FALSE(programa->form2.Loaded());
  EXPECT_TRUE(ModalLog().empty());

  // Aceptar with no file chosen only asks for one.
  programa->form1.Command1.Press();
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].text, "Debe seleccionar un fichero");
  EXPECT_EQ(ModalLog()[0].caption, QString::fromUtf8("ATENCIÓN"));
  EXPECT_EQ(ModalLog()[0].style, vbInformation);
  // Pressing Aceptar without a file must store nothing, not even the folder shown.
  EXPECT_EQ(InicializarValoresInstalacion(), "");
  EXPECT_TRUE(programa->form1.Visible());

  // The user picks the executable: it is stored and MATLAB starts.
  Form1& f = programa->form1;
  // The path is given in small letters though the folders are "Matlab" and "Bin". It still finds
  // the one program there, and the stored value keeps the spelling given here.
  f.Drive1.SetDrive("e");
  f.Dir1.SetPath("E:\\matlab\\bin");
  ASSERT_EQ(f.File1.ListCount(), 1);
  f.File1.SetListIndex(0);
  f.Command1.Press();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(InicializarValoresInstalacion(), "E:\\matlab\\bin\\matlab.exe");
  EsperarMatlab(matlab, e / "Kadi/ejemplos/ejemplo2", "ejemplo2.m");
}

// Cancelar ends the launcher without asking anything more, and its window is gone.
TEST_F(LanzadorTest, CancelarOnTheLocationFormEndsTheProgram) {
  EXPECT_TRUE(Arrancar(Kadi(2), e / "Kadi"));
  programa->form1.Command2.Press();
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(programa->form1.Window().isVisible());
}

// MATLAB is there but the example isn't. This build stands on E and doesn't need the CD-ROM drive,
// yet its stored drive is forgotten along with the program's path, so that the next start asks
// again.
TEST_F(LanzadorTest, AMissingExampleFolderIsReportedAndKadiForgetsItsSettings) {
  fs::remove_all(e / "Kadi/ejemplos/ejemplo6");
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe") + UnidadCD("d:"));
  EXPECT_TRUE(Arrancar(Kadi(6), e / "Kadi"));
  EsperarFallo();
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_EQ(InicializarValoresInstalacion(), "");
  EXPECT_EQ(InicializarValoresInstalacionCD(), "");
  EXPECT_FALSE(fs::exists(registro));

  // Ejemplos keeps them.
  fs::remove_all(e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo6");
  // Written again because the Kadi start above has just cleared the stored program.
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  ClearModalLog();
  EXPECT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", "6"));
  EsperarFallo();
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_TRUE(programa->form2.Visible());
  EXPECT_EQ(InicializarValoresInstalacion(), "E:\\Matlab\\Bin\\matlab.exe");
}

// Sets the order of the search: the stored program comes first, and the open command is used when
// that file doesn't exist.
TEST_F(LanzadorTest, AStoredMatlabThatIsGoneFallsBackToTheOpenCommand) {
  Registro(Instalacion("E:\\Viejo", "matlab.exe") + Asociacion("E:\\Matlab\\Bin\\matlab.exe %1"));
  EXPECT_FALSE(Arrancar(Kadi(1), e / "Kadi"));
  EsperarMatlab(matlab, e / "Kadi/ejemplos/ejemplo1", "ejemplo1.m");
}

// The stored path leads nowhere and there is no open command to fall back on. As with a missing
// example folder, the failure is told once and both stored choices are cleared.
TEST_F(LanzadorTest, AStoredMatlabThatIsGoneIsReportedWhenNothingElseIsFound) {
  Registro(Instalacion("E:\\Viejo", "matlab.exe") + UnidadCD("d:"));
  EXPECT_TRUE(Arrancar(Kadi(1), e / "Kadi"));
  EsperarFallo();
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_EQ(InicializarValoresInstalacion(), "");
  EXPECT_EQ(InicializarValoresInstalacionCD(), "");
}

// The command's program name is dropped and its folder kept, so what is missed here is a MATLAB in
// E:\Otro.
TEST_F(LanzadorTest, AnOpenCommandWithoutMatlabBesideItIsReported) {
  Registro(Asociacion("\"E:\\Otro\\programa.exe\" %1"));
  EXPECT_TRUE(Arrancar(Kadi(1), e / "Kadi"));
  EsperarFallo();
}

// Passed through a shell, this path would be split at the blank and the semicolon, and the touch
// would run. MATLAB's working folder is the example's, so that is where the file "hecho" would
// turn up.
TEST_F(LanzadorTest, BlanksAndShellCharactersInTheStoredPathAreOnlyPartOfTheName) {
  const fs::path raro = e / "Mat lab;$(touch hecho)&" / "matlab.exe";
  WriteRecorder(raro, registro);
  Registro(Instalacion("E:\\Mat lab;$(touch hecho)&", "matlab.exe"));
  EXPECT_FALSE(Arrancar(Kadi(7), e / "Kadi"));
  EsperarMatlab(raro, e / "Kadi/ejemplos/ejemplo7", "ejemplo7.m");
  EXPECT_FALSE(fs::exists(e / "Kadi/ejemplos/ejemplo7/hecho"));
}

// Drive C has no example folders, so the start can succeed only with the drive chosen in the form.
// The stored value is the list's whole text, "d: [d]", and the second start has to make sense of
// it.
TEST_F(LanzadorTest, KadiOnDriveCAsksForTheCdRomDriveAndStoresIt) {
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  SetModalResponder([](const ModalRecord& r, QWidget&, Form* form) {
    ASSERT_EQ(r.caption, "Unidad de CD-ROM");
    auto* form3 = dynamic_cast<Form3*>(form);
    ASSERT_NE(form3, nullptr);
    form3->Drive1.SetDrive("d");
    form3->Command1.Press();
  });
  EXPECT_FALSE(Arrancar(Kadi(2), c / "Programas"));
  EXPECT_EQ(Mensajes(), std::vector<QString>{"form:Unidad de CD-ROM"});
  EXPECT_EQ(InicializarValoresInstalacionCD(), "d: [d]");
  EsperarMatlab(matlab, d / "LIBRO/tema10/ejemplos/ejemplo2", "ejemplo2.m");

  // Once stored, the drive is not asked for again.
  fs::remove(registro);
  // The responder is still set and would answer again, so the start alone wouldn't show that the
  // form came up; the empty log does.
  ClearModalLog();
  EXPECT_FALSE(Arrancar(Kadi(3), c / "Programas"));
  EXPECT_TRUE(ModalLog().empty());
  EsperarMatlab(matlab, d / "LIBRO/tema10/ejemplos/ejemplo3", "ejemplo3.m");
}

// The files that decide what starts are the machine's, the user's and the
// program itself: their state, to tell that a start wrote nothing.
std::string Estado(const fs::path& fichero) {
  // The contents alone wouldn't tell a file rewritten with the same text. A new inode gives away a
  // file put in its place, and the time, down to nanoseconds, a write to the same file.
  struct stat datos {};
  if (stat(fichero.c_str(), &datos) != 0) return "missing";
  return vbrt_test::ReadText(fichero) + "@" + std::to_string(datos.st_ino) + "@" +
         std::to_string(datos.st_mtim.tv_sec) + "." + std::to_string(datos.st_mtim.tv_nsec);
}

// A stale choice of the machine's is forgotten in the user's own file: the
// next start asks for the drive and MATLAB again, and stores the answers
// there. The machine's file is never written.
TEST_F(LanzadorTest, AStaleChoiceOfTheMachinesIsForgottenInTheUsersFileAndAskedForAgain) {
  // The machine's file holds the stale choices while the user's holds only the drives, so
  // forgetting them can't be done by removing lines from the user's file.
  sandbox.WriteMachine(unidades + Instalacion("E:\\Viejo", "matlab.exe") + UnidadCD("d:"));
  const std::string maquina = Estado(sandbox.MachineFile());
  EXPECT_TRUE(Arrancar(Kadi(1), c / "Programas"));
  EsperarFallo();
  EXPECT_TRUE(programa->form1.Visible());
  const std::string propio = vbrt_test::ReadText(sandbox.File());
  // A minus before the key's name marks it as deleted. In the user's file that hides the machine's
  // key of the same name, which stays as it is.
  EXPECT_NE(propio.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]"), std::string::npos) << propio;
  EXPECT_NE(propio.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]"), std::string::npos) << propio;
  EXPECT_EQ(Estado(sandbox.MachineFile()), maquina);

  ClearModalLog();
  SetModalResponder([](const ModalRecord&, QWidget& ventana, Form* form) {
    auto* form3 = dynamic_cast<Form3*>(form);
    ASSERT_NE(form3, nullptr);
    user_input::Activate(&ventana);
    // Row 1 is D, after C.
    user_input::ChooseItem(&static_cast<QComboBox&>(form3->Drive1.Widget()), 1);
    user_input::Click(&form3->Command1.Widget());
  });
  ASSERT_TRUE(Arrancar(Kadi(1), c / "Programas"));
  // The drive's form is the one entry: no failure message this time, because the stale program is
  // no longer seen and the start goes on like a first one.
  EXPECT_EQ(Mensajes(), std::vector<QString>{"form:Unidad de CD-ROM"});
  Form1& f = programa->form1;
  EXPECT_TRUE(f.Visible());
  f.Drive1.SetDrive("e");
  f.Dir1.SetPath("E:\\Matlab\\Bin");
  user_input::ClickItem(&static_cast<QListWidget&>(f.File1.Widget()), 0);
  user_input::Click(&f.Command1.Widget());
  EXPECT_TRUE(Ended());
  EsperarMatlab(matlab, d / "LIBRO/tema10/ejemplos/ejemplo1", "ejemplo1.m");
  EXPECT_EQ(InicializarValoresInstalacion(), "E:\\Matlab\\Bin\\matlab.exe");
  EXPECT_EQ(InicializarValoresInstalacionCD(), "d: [d]");
  EXPECT_EQ(Estado(sandbox.MachineFile()), maquina);
}

// A MATLAB that others may change would run with the user's rights: it is
// not started, the message names it and who could change it, and the
// location form stays for another choice. Nothing stored is forgotten.
TEST_F(LanzadorTest, AMatlabOthersMayChangeIsNotStartedAndTheMessageSaysWho) {
  // Needs a group that the user shares with others; where there is none the case can't be set up,
  // and the test is skipped rather than failed.
  const std::optional<gid_t> compartido = lab_accounts::SharedGroup();
  if (!compartido) GTEST_SKIP() << "this user has no group but their own to give files";
  // The owner of -1 leaves the user as it is and changes the group alone. Mode 0775 then lets the
  // group write but not everyone, which decides the wording of the message.
  ASSERT_EQ(chown(matlab.c_str(), static_cast<uid_t>(-1), *compartido), 0);
  fs::permissions(matlab, fs::perms(0775));
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  SetModalResponder([](const ModalRecord&, QWidget& ventana, Form*) {
    EXPECT_TRUE(ventana.grab().save(QString::fromStdString(TestPicturePath("launcher_forms/untrusted_matlab.png"))));
  });
  EXPECT_TRUE(Arrancar(Kadi(2), e / "Kadi"));
  ASSERT_EQ(ModalLog().size(), 1u);
  const std::string aviso = ModalLog()[0].text.toStdString();
  EXPECT_EQ(ModalLog()[0].caption, QString::fromUtf8(TITULO_ATENCION));
  EXPECT_EQ(ModalLog()[0].style, vbExclamation);
  // The group's name depends on the account running the tests, so the text is checked up to it and
  // after it.
  EXPECT_NE(aviso.find("No se inicia el programa\r\n\"" + matlab.string() + "\"\r\nporque todos los usuarios del grupo "),
            std::string::npos)
      << aviso;
  EXPECT_NE(aviso.find(" pueden cambiarlo.\r\n"), std::string::npos) << aviso;
  EXPECT_TRUE(programa->form1.Visible());
  // Unlike a MATLAB that is missing, one that is refused stays stored.
  EXPECT_EQ(InicializarValoresInstalacion(), "E:\\Matlab\\Bin\\matlab.exe");
  // That nothing starts can be shown only by waiting for a while; the wait is kept short as it
  // runs to its end whenever the test passes.
  EXPECT_FALSE(vbrt_test::WaitForRecord(registro, 50).has_value());
}

// A machine's file that others may change is named once at the start, and
// the run goes on without it: nothing of it is used.
TEST_F(LanzadorTest, AMachinesFileOthersMayChangeIsNamedOnceAndNotUsed) {
  // The path stored here is a good one, so a launcher that used the file would start MATLAB
  // instead of showing the location form.
  sandbox.WriteMachine(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  fs::permissions(sandbox.MachineFile(), fs::perms(0666));
  SetModalResponder([](const ModalRecord&, QWidget& ventana, Form*) {
    EXPECT_TRUE(ventana.grab().save(QString::fromStdString(TestPicturePath("launcher_forms/untrusted_settings.png"))));
  });
  EXPECT_TRUE(Arrancar(Kadi(2), e / "Kadi"));
  ASSERT_EQ(ModalLog().size(), 1u);
  EXPECT_EQ(ModalLog()[0].text.toStdString(),
            "El fichero de configuración del equipo\r\n\"" + sandbox.MachineFile().string() +
                "\"\r\nno se usa porque cualquier usuario puede cambiarlo.\r\n\r\nEsta vez el programa sigue sin los "
                "valores del equipo.");
  EXPECT_EQ(ModalLog()[0].caption, QString::fromUtf8(TITULO_ATENCION));
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_FALSE(fs::exists(registro));
}

// The settings file cannot take the choices: each store says which file
// and why, in the launchers' language whatever the system's, and MATLAB
// still starts on what was chosen.
TEST_F(LanzadorTest, AStoreTheSettingsFileCannotTakeIsToldAndMatlabStillStarts) {
  const fs::path cerrojo = sandbox.File().string() + ".lock";
  struct Caso {
    const char* que;
    std::function<void()> preparar;
    fs::path fichero;
    const char* motivo;
  };
  // The file named in the message differs: the settings file itself when it can't be written, its
  // lock when that is what stands in the way.
  const Caso casos[] = {
      {"a read-only file", [&] { fs::permissions(sandbox.File(), fs::perms(0444)); }, sandbox.File(),
       "Permiso denegado"},
      {"a FIFO for its lock", [&] { special_files::MakeFifo(cerrojo.string()); }, cerrojo, "No es un fichero regular"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    // Comes before the case is prepared, so that the change of mode falls on the file just
    // written. The lock and the record of the round before are removed for the same reason.
    Registro("");
    fs::remove(cerrojo);
    fs::remove(registro);
    caso.preparar();
    // Read after the preparation, to be compared at the end: a store that fails must not leave
    // part of itself behind.
    const std::string antes = vbrt_test::ReadText(sandbox.File());
    ClearModalLog();
    SetModalResponder([](const ModalRecord&, QWidget& ventana, Form* form) {
      // A message comes without a form, so a null form here means one of the two notices. They are
      // only photographed, the second over the first.
      if (auto* form3 = dynamic_cast<Form3*>(form)) {
        form3->Drive1.SetDrive("d");
        form3->Command1.Press();
      } else if (!form) {
        EXPECT_TRUE(ventana.grab().save(QString::fromStdString(TestPicturePath("launcher_forms/store_failed.png"))));
      }
    });
    ASSERT_TRUE(Arrancar(Kadi(2), c / "Programas"));
    Form1& f = programa->form1;
    EXPECT_TRUE(f.Visible());
    f.Drive1.SetDrive("e");
    f.Dir1.SetPath("E:\\Matlab\\Bin");
    f.File1.SetListIndex(0);
    f.Command1.Press();
    EXPECT_TRUE(Ended());
    // The examples come from D and the program from E, the two choices that couldn't be stored:
    // both still hold for this run.
    EsperarMatlab(matlab, d / "LIBRO/tema10/ejemplos/ejemplo2", "ejemplo2.m");

    const std::vector<ModalRecord> log = ModalLog();
    // One form and two notices: the drive and the program are stored one after the other, and each
    // failure is told by itself.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].caption, "Unidad de CD-ROM");
    for (const ModalRecord& aviso : {log[1], log[2]}) {
      const std::string texto = aviso.text.toStdString();
      EXPECT_EQ(aviso.caption, QString::fromUtf8(TITULO_ATENCION));
      EXPECT_EQ(aviso.style, vbExclamation);
      EXPECT_NE(texto.find("\r\n\"" + caso.fichero.string() + "\"\r\n(" + caso.motivo + ")."), std::string::npos)
          << texto;
    }
    EXPECT_EQ(vbrt_test::ReadText(sandbox.File()), antes);
  }
}

// Kadi on drive C asks for the CD-ROM drive; the user's choice is stored
// and the example starts from it.
class UnidadCDTest : public LanzadorTest {
 protected:
  // Runs the whole start with the user's part left to the caller, who has to end on D. The
  // responder takes a copy of the choice because it stays set after this call returns, when the
  // parameter may be gone.
  void Elegir(const std::function<void(Form3&)>& eleccion) {
    Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
    SetModalResponder([eleccion](const ModalRecord&, QWidget& ventana, Form* form) {
      auto* form3 = dynamic_cast<Form3*>(form);
      ASSERT_NE(form3, nullptr);
      user_input::Activate(&ventana);
      eleccion(*form3);
    });
    EXPECT_FALSE(Arrancar(Kadi(2), c / "Programas"));
    EXPECT_EQ(Mensajes(), std::vector<QString>{"form:Unidad de CD-ROM"});
    EXPECT_EQ(InicializarValoresInstalacionCD(), "d: [d]");
    EsperarMatlab(matlab, d / "LIBRO/tema10/ejemplos/ejemplo2", "ejemplo2.m");
  }
  static QComboBox* Unidades(Form3& form3) { return &static_cast<QComboBox&>(form3.Drive1.Widget()); }
};

// Row 1 of the list is D; C comes first.
TEST_F(UnidadCDTest, TheDriveClickedIsStored) {
  Elegir([](Form3& form3) {
    user_input::ChooseItem(Unidades(form3), 1);
    user_input::Click(&form3.Command1.Widget());
  });
}

// Enter, unused by the closed drive list, is Aceptar's.
TEST_F(UnidadCDTest, TheDriveChosenByKeysIsStored) {
  Elegir([](Form3& form3) {
    // The list starts on C, so one Down reaches D without the list being opened.
    Unidades(form3)->setFocus();
    user_input::Key(Qt::Key_Down);
    user_input::Key(Qt::Key_Return);
  });
}

// Cancelar and closing differ. The button ends the launcher; a form closed without an answer lets
// it go on to the location form, although a good MATLAB is stored. Neither starts anything.
TEST_F(LanzadorTest, CancelarOnTheCdRomFormEndsWithoutStoringAnything) {
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  SetModalResponder([](const ModalRecord&, QWidget&, Form* form) { dynamic_cast<Form3&>(*form).Command2.Press(); });
  EXPECT_FALSE(Arrancar(Kadi(2), c / "Programas"));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(InicializarValoresInstalacionCD(), "");
  EXPECT_FALSE(fs::exists(registro));

  // Closing it instead leaves the location form, and nothing is said.
  ClearModalLog();
  SetModalResponder([](const ModalRecord&, QWidget&, Form*) {});
  EXPECT_TRUE(Arrancar(Kadi(2), c / "Programas"));
  EXPECT_EQ(Mensajes(), std::vector<QString>{"form:Unidad de CD-ROM"});
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_FALSE(fs::exists(registro));
}

// Standing on C makes a Kadi build ask for the drive. Ejemplos takes the examples beside itself
// even there, so the folder is created on C for this test.
TEST_F(LanzadorTest, EjemplosNeverAsksForACdRomDrive) {
  fs::create_directories(c / "Programas/libro/tema10/ejemplos/ejemplo5");
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  EXPECT_FALSE(Arrancar(EJEMPLOS, c / "Programas", "5"));
  EXPECT_TRUE(ModalLog().empty());
  EsperarMatlab(matlab, c / "Programas/libro/tema10/ejemplos/ejemplo5", "ejemplo5.m");
}

// Buttons and pictures count from 0 and examples from 1: pressing 5 starts Ejemplo6. The large
// picture has to follow the choice before Aceptar is pressed.
TEST_F(LanzadorTest, TheChooserShowsEachDiagramAndStartsTheChosenExample) {
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  ASSERT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos"));
  Form2& f = programa->form2;
  EXPECT_TRUE(f.Option1.Value(0));
  EXPECT_EQ(f.Picture1.Picture().toImage(), f.Image2[0]->Picture().toImage());
  f.Option1.Press(4);
  EXPECT_EQ(f.Picture1.Picture().toImage(), f.Image2[4]->Picture().toImage());
  f.Option1.Press(5);
  f.Command1.Press();
  EXPECT_TRUE(Ended());
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo6", "ejemplo6.m");
}

// The chooser shows the diagram of the example the user has just chosen,
// by mouse or by the arrow keys, and Aceptar starts that one.
class ElegirEjemploTest : public LanzadorTest {
 protected:
  // With MATLAB stored and no number on the command line, the chooser is the form that comes up,
  // and its Aceptar leads straight to a start.
  void SetUp() override {
    LanzadorTest::SetUp();
    Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
    ASSERT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos"));
    user_input::Activate(&f().Window());
  }
  Form2& f() const { return programa->form2; }
  QWidget* opcion(int i) const { return &f().Option1.Item(i).Widget(); }

  // The choice is an index from 0, one less than the example's number.
  struct Paso {
    const char* que;
    std::function<void()> accion;
    int elegido;
  };
  // Looks at all eight buttons after each step, so one that stays chosen beside the new one is
  // caught, and then at the picture.
  void Seguir(const std::vector<Paso>& pasos) const {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.que);
      p.accion();
      for (int i = 0; i < NUM_EJEMPLOS; ++i) EXPECT_EQ(f().Option1.Value(i), i == p.elegido) << i;
      EXPECT_EQ(f().Picture1.Picture().toImage(), f().Image2[static_cast<size_t>(p.elegido)]->Picture().toImage());
    }
  }
};

// The second click on 6 checks that clicking the chosen button leaves it chosen instead of
// clearing it.
TEST_F(ElegirEjemploTest, TheExampleClickedIsShownAndStarted) {
  using user_input::Click;
  Seguir({
      {"5", [this] { Click(opcion(4)); }, 4},
      {"8", [this] { Click(opcion(7)); }, 7},
      {"1", [this] { Click(opcion(0)); }, 0},
      {"6", [this] { Click(opcion(5)); }, 5},
      {"6 again", [this] { Click(opcion(5)); }, 5},
  });
  Click(&f().Command1.Widget());
  EXPECT_TRUE(Ended());
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo6", "ejemplo6.m");
}

// The buttons stand in two columns of four, so Right and Left change the index by four: 2 goes to
// 6, Up gives 5, and Left returns to 1, which is Ejemplo2.
TEST_F(ElegirEjemploTest, TheArrowKeysMoveTheChoiceAndEnterStartsIt) {
  using user_input::Key;
  Seguir({
      {"Down", [this] {
         opcion(0)->setFocus();
         Key(Qt::Key_Down);
       }, 1},
      {"Down", [] { Key(Qt::Key_Down); }, 2},
      {"Right", [] { Key(Qt::Key_Right); }, 6},
      {"Up", [] { Key(Qt::Key_Up); }, 5},
      {"Left", [] { Key(Qt::Key_Left); }, 1},
  });
  Key(Qt::Key_Return);
  EXPECT_TRUE(Ended());
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo2", "ejemplo2.m");
}

TEST_F(LanzadorTest, TheChooserStartsExampleOneWhenNothingElseIsChosen) {
  Registro(Instalacion("E:\\Matlab\\Bin", "matlab.exe"));
  ASSERT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos"));
  programa->form2.Command1.Press();
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo1", "ejemplo1.m");
}

// The failed start leaves both forms up. Aceptar on the chooser then makes no new attempt and
// gives no message; it just brings the location form back. The choice confirmed there, example 7,
// takes the place of the command line's 3.
TEST_F(LanzadorTest, AfterAFailedStartTheChooserOnlyShowsTheLocationFormAgain) {
  ASSERT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", "3"));
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_TRUE(programa->form2.Visible());
  programa->form1.Hide();
  programa->form2.Option1.Press(6);
  programa->form2.Command1.Press();
  EXPECT_TRUE(programa->form1.Visible());
  EXPECT_TRUE(ModalLog().empty());

  // The new number counts once the user confirms an executable.
  Form1& f = programa->form1;
  f.Drive1.SetDrive("e");
  f.Dir1.SetPath("E:\\Matlab\\Bin");
  f.File1.SetListIndex(0);
  f.Command1.Press();
  EsperarMatlab(matlab, e / "Ejemplos/Libro/Tema10/Ejemplos/Ejemplo7", "ejemplo7.m");
}

// A text of 254 characters is read whole; one of 255 reads as empty, not cut short. An empty
// program name makes the whole path empty even though the folder is there, while a missing folder
// still gives "\m.exe".
TEST_F(LanzadorTest, RegistryTextsFitIn254CharactersAndEmptyValuesReadAsEmpty) {
  const std::string largo254(254, 'a');
  const std::string largo255(255, 'a');
  struct Caso {
    std::string valor;
    std::string leido;
  };
  for (const Caso& caso : {Caso{largo254, largo254}, Caso{largo255, ""}, Caso{"", ""}}) {
    Registro(Instalacion("E:\\M", caso.valor) + UnidadCD(caso.valor) + Asociacion(caso.valor));
    EXPECT_EQ(InicializarValoresInstalacionCD(), caso.leido) << caso.valor.size();
    EXPECT_EQ(InicializarValores(), caso.leido) << caso.valor.size();
    EXPECT_EQ(InicializarValoresInstalacion(), caso.leido.empty() ? "" : "E:\\M\\" + caso.leido);
  }
  // Written with no bytes at all.
  Registro("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=hex(1):\n");
  // The value exists but hasn't even the zero that ends a text, which must read as empty too.
  EXPECT_EQ(InicializarValoresInstalacionCD(), "");
  // Only Directorio missing.
  Registro("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Ejecutable\"=\"m.exe\"\n");
  EXPECT_EQ(InicializarValoresInstalacion(), "\\m.exe");
}

// Every reader takes any type of value as text: the bytes before the last one
// (which holds the text's zero), up to a zero among them.
TEST_F(LanzadorTest, ValuesOfEveryTypeReadAsTextWhateverTheirBytes) {
  struct Forma {
    const char* bytes;
    const char* leido;
  };
  // "41,42" loses its last byte and leaves "A". "41,42,00" loses the zero and leaves "AB".
  // "41,00,42,00" leaves three bytes, of which the text ends at the zero: "A". A single byte
  // leaves nothing.
  const Forma formas[] = {{"", ""}, {"00", ""}, {"41", ""}, {"41,42", "A"}, {"41,42,00", "AB"}, {"41,00,42,00", "A"}};
  for (const char* tipo : {"0", "1", "2", "3", "4", "7", "ffffffff"}) {
    for (const Forma& forma : formas) {
      const std::string valor = std::string("hex(") + tipo + "):" + forma.bytes;
      SCOPED_TRACE(valor);
      Registro("[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\n\"Directorio\"=" + valor + "\n\"Ejecutable\"=" + valor +
               "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTACD]\n\"CD\"=" + valor +
               "\n[HKEY_CLASSES_ROOT\\mfile\\Shell\\open\\command]\n@=" + valor + "\n");
      // These odd values must not make the file count as damaged, or the readers would be tested
      // on settings that had been set aside.
      EXPECT_FALSE(AvisoConfiguracion().has_value());
      EXPECT_EQ(InicializarValoresInstalacionCD(), forma.leido);
      EXPECT_EQ(InicializarValores(), forma.leido);
      // Folder and program hold the same value here, so "AB" is read back as "AB\AB"; when both
      // are empty the path is empty, without a lone backslash.
      const std::string instalacion = std::string(forma.leido) + "\\" + forma.leido;
      EXPECT_EQ(InicializarValoresInstalacion(), *forma.leido ? instalacion : "");
    }
  }
}

// A settings file the launcher cannot read is named once, left as it is, and
// the start goes on as a first one would: the CD-ROM drive and MATLAB are
// asked for once each, kept for this run, and MATLAB starts.
TEST_F(LanzadorTest, ADamagedSettingsFileIsNamedOnceAndTheStartGoesOn) {
  struct Caso {
    const char* que;
    std::string texto;  // empty: a folder in the file's place
    std::string linea;  // how the message shows the bad line
  };
  // The first text is given its length, 11, because it holds a zero byte that would otherwise end
  // it after six. Its control bytes have to appear in the message as visible codes such as \x1B.
  // The last text is one byte longer than 1 MiB.
  const Caso casos[] = {
      {"random bytes", std::string("\x1b[2J\x07\xff\x00rm\n\x01", 11),
       "l\xc3\xadnea 1:\r\n\r\n\\x1B[2J\\x07\\xFF\\x00rm\r\n"},
      {"unquoted hand edit", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVENTA]\nDirectorio=C:\\Matlab\n",
       "l\xc3\xadnea 2:\r\n\r\nDirectorio=C:\\Matlab\r\n"},
      {"drive without bytes", "[Drives]\n\"D\"=hex(1):\n", "l\xc3\xadnea 2:\r\n\r\n\"D\"=hex(1):\r\n"},
      {"folder", "", "en su lugar hay una carpeta"},
      {"past 1 MiB", std::string((1 << 20) + 1, ';'), "no es v\xc3\xa1lido: mide m\xc3\xa1s de 1 MiB"},
  };
  // The damaged file can't map any drive, so the letters come from the mounted media in their
  // order: LIBRO becomes D and programas becomes E.
  sandbox.SetMounts({"/media/tester/LIBRO", "/mnt/programas"});
  const fs::path libro = sandbox.Root() / "media/tester/LIBRO";
  const fs::path matlabMontado = sandbox.Root() / "mnt/programas/matlab.exe";
  fs::create_directories(libro / "Libro/Tema10/ejemplos/ejemplo2");
  WriteRecorder(matlabMontado, registro);
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& caso = casos[i];
    SCOPED_TRACE(caso.que);
    // An earlier round may have left a folder with something in it, which a plain remove would
    // refuse.
    fs::remove_all(sandbox.File());
    fs::remove(registro);
    if (caso.texto.empty()) {
      // The inner folder shows at the end whether the one in the file's place was replaced or
      // emptied.
      fs::create_directories(sandbox.File() / "dentro");
    } else {
      sandbox.Write(caso.texto);
    }
    ClearModalLog();
    int preguntasCD = 0;
    // Refers to this round's counter and index; the next round sets a new responder before it
    // starts anything, and TearDown drops the last one.
    SetModalResponder([&](const ModalRecord&, QWidget& ventana, Form* form) {
      if (!form) {
        const std::string foto = "launcher_forms/damaged_settings_" + std::to_string(i + 1) + ".png";
        EXPECT_TRUE(ventana.grab().save(QString::fromStdString(TestPicturePath(foto))));
        return;
      }
      ++preguntasCD;
      auto& form3 = dynamic_cast<Form3&>(*form);
      form3.Drive1.SetDrive("d");
      form3.Command1.Press();
    });
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Arrancar(Kadi(2), c / "Programas"));
    Form1& f = programa->form1;
    EXPECT_TRUE(f.Visible());
    f.Drive1.SetDrive("e");
    // The program lies at the root of the mounted drive, so no folder has to be chosen first.
    f.File1.SetListIndex(0);
    ASSERT_EQ(f.File1.FileName(), "matlab.exe");
    f.Command1.Press();
    // Nothing of the file reaches the terminal.
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find('\x1b'), std::string::npos);
    EXPECT_EQ(terminal.find("Directorio"), std::string::npos);
    EXPECT_TRUE(Ended());
    EsperarMatlab(matlabMontado, libro / "Libro/Tema10/ejemplos/ejemplo2", "ejemplo2.m");
    EXPECT_EQ(preguntasCD, 1);

    // The notice about the file and the drive's form, in that order. The choices made afterwards
    // can't be stored either, but bring no further message.
    ASSERT_EQ(ModalLog().size(), 2u);
    const std::string aviso = ModalLog()[0].text.toStdString();
    EXPECT_EQ(ModalLog()[0].caption, QString::fromUtf8(TITULO_ATENCION));
    EXPECT_NE(aviso.find("\r\n\"" + sandbox.File().string() + "\"\r\n"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find(caso.linea), std::string::npos) << aviso;
    EXPECT_TRUE(ModalLog()[1].form);
    if (caso.texto.empty()) {
      EXPECT_TRUE(fs::is_directory(sandbox.File() / "dentro"));
    } else {
      EXPECT_EQ(vbrt_test::ReadText(sandbox.File()), caso.texto);
    }
  }
}

// Checks the sizes and saves a picture of each form for people to look at; the pictures themselves
// aren't compared with anything.
TEST_F(LanzadorTest, FormsRenderAsDesigned) {
  sandbox.SetMounts({"/media/tester/LIBRO", "/run/media/tester/USB DISK"});
  // No MATLAB is stored, so the number brings up the location form along with the chooser, and
  // both can be drawn from one start.
  EXPECT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", "2"));
  Form1& f1 = programa->form1;
  f1.Drive1.SetDrive("e");
  f1.Dir1.SetPath("E:\\Matlab\\Bin");
  f1.File1.SetListIndex(0);
  EXPECT_EQ(f1.Window().size(), QSize(376, 259));
  EXPECT_TRUE(f1.Window().grab().save(QString::fromStdString(TestPicturePath("launcher_forms/form1.png"))));
  Form2& f2 = programa->form2;
  EXPECT_EQ(f2.Window().size(), QSize(428, 411));
  for (int i = 0; i < NUM_EJEMPLOS; ++i) {
    f2.Option1.Press(i);
    QImage imagen = f2.Window().grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    EXPECT_TRUE(
        imagen.save(QString::fromStdString(TestPicturePath("launcher_forms/form2_" + std::to_string(i + 1) + ".png"))));
  }
  // The diagrams differ in size, so two that were swapped would mostly show up here. Index 8 lies
  // past the last one and must give an empty picture.
  const QSize tamanos[NUM_EJEMPLOS] = {{337, 211}, {229, 193}, {349, 169}, {289, 193},
                                      {289, 192}, {349, 193}, {349, 200}, {229, 133}};
  for (int i = 0; i < NUM_EJEMPLOS; ++i) EXPECT_EQ(DibujoEjemplo(i).size(), tamanos[i]) << i;
  EXPECT_TRUE(DibujoEjemplo(8).isNull());
  EXPECT_EQ(IconoPrograma().size(), QSize(32, 32));

  // Mounted media follow the drives the settings map, with their own letters.
  Eleccion eleccion;
  // Built directly, without a Programa: Ejemplos never shows this form itself.
  Form3 f3(eleccion);
  f3.Show();
  EXPECT_EQ(f3.Window().size(), QSize(312, 98));
  f3.Drive1.SetDrive("f");
  EXPECT_TRUE(f3.Window().grab().save(QString::fromStdString(TestPicturePath("launcher_forms/form3.png"))));
  auto& lista = static_cast<QComboBox&>(f3.Drive1.Widget());
  QStringList textos;
  for (int i = 0; i < lista.count(); ++i) textos << lista.itemText(i);
  // The settings map C, D and E, so the two mounts go on from F. A mount is labelled with its
  // folder's name, blanks included, and a mapped drive with its letter.
  EXPECT_EQ(textos, (QStringList{"c: [c]", "d: [d]", "e: [e]", "f: [LIBRO]", "g: [USB DISK]"}));
  lista.showPopup();
  // The open list is a window of its own, so grabbing the form wouldn't show it.
  EXPECT_TRUE(
      lista.view()->window()->grab().save(QString::fromStdString(TestPicturePath("launcher_forms/form3_drives.png"))));
  lista.hidePopup();
  Unload(f3);
}

// Gathers the captions that don't fit from the three forms and compares the list at the end, so
// that one failing run names them together.
TEST_F(LanzadorTest, EveryCaptionFitsItsControl) {
  EXPECT_TRUE(Arrancar(EJEMPLOS, e / "Ejemplos", "2"));
  Eleccion eleccion;
  Form3 f3(eleccion);
  f3.Show();
  std::vector<std::string> misfits;
  for (QWidget* window : {&programa->form1.Window(), &programa->form2.Window(), &f3.Window()})
    for (std::string& misfit : CaptionsThatDoNotFit(*window)) misfits.push_back(misfit);
  // Fixed borders offer no minimise or maximise box.
  for (QWidget* window : {&programa->form1.Window(), &f3.Window()})
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << window->windowTitle().toStdString();
  Unload(f3);
  EXPECT_EQ(misfits, std::vector<std::string>{});
}

}  // namespace

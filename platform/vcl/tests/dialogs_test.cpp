/*
 * Runs the open, save and font dialogs with no user present. A test installs a responder, calls
 * Execute(), and the responder plays the user on each window it is handed, so it has to be in
 * place before the call. The outcome is then read from the dialog's own properties, from the modal
 * log and from the current directory. That directory belongs to the whole process, so the fixture
 * saves it and puts it back.
 */
#include "platform/vcl/tests/test_form.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own in the temporary directory, holding sub/f.txt. The process
// id in its name keeps test programs running at the same time apart.
class DialogsTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    saved = fs::current_path();
    dir = fs::temp_directory_path() / ("vcl_dialogs_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "f.txt") << "x";
  }
  void TearDown() override {
    // Goes back first: an accepted open dialog may have left the process inside the folder that is
    // removed next.
    fs::current_path(saved);
    fs::remove_all(dir);
    LayerTest::TearDown();
  }

  fs::path saved, dir;
};

}  // namespace

TEST_F(DialogsTest, OpenDialogTakesTheNamedFileAddsTheDefaultExtensionAndMovesTheCurrentDirectory) {
  Respond([&](TModalWindow& w) {
    EXPECT_EQ(w.Kind(), mkOpenDialog);
    EXPECT_EQ(w.Caption(), "Abrir Funci\xF3n L\xF3gica");
    // There is no file called "f", so the name takes the default extension and becomes f.txt,
    // which exists.
    w.ChooseFile((dir / "sub" / "f").string());
  });
  ASSERT_TRUE(form->OpenDialog1->Execute());
  EXPECT_EQ(form->OpenDialog1->FileName(), (dir / "sub" / "f.txt").string());
  EXPECT_EQ(fs::current_path(), dir / "sub");
  EXPECT_EQ(ModalLog().back().FileName, (dir / "sub" / "f.txt").string());
  EXPECT_EQ(ModalLog().back().Result, 1);

  Respond([](TModalWindow& w) { w.Cancel(); });
  EXPECT_FALSE(form->OpenDialog1->Execute());
  // A cancelled dialog keeps the name from the run before.
  EXPECT_EQ(form->OpenDialog1->FileName(), (dir / "sub" / "f.txt").string());
  EXPECT_EQ(ModalLog().back().Result, 0);
}

// A name without an extension takes the default one unless a file has it
// as given: a file saved without an extension opens again, typed or
// double-clicked. A save always adds it.
TEST_F(DialogsTest, OpenDialogTakesAnExistingNameWithoutExtensionAsItStands) {
  std::ofstream(dir / "sub" / "funcF") << "x";
  const std::string funcF = (dir / "sub" / "funcF").string();
  struct Caso {
    std::function<void(TModalWindow&)> elegir;
    std::string esperado;
  };
  const Caso casos[] = {
      {[&](TModalWindow& w) { w.ChooseFile(funcF); }, funcF},
      {[&](TModalWindow& w) { w.DoubleClickFile(funcF); }, funcF},
      {[&](TModalWindow& w) { w.ChooseFile((dir / "sub" / "f").string()); }, (dir / "sub" / "f.txt").string()},
      {[&](TModalWindow& w) { w.ChooseFile((dir / "sub" / "nada").string()); }, (dir / "sub" / "nada.txt").string()},
  };
  for (const Caso& c : casos) {
    Respond(c.elegir);
    ASSERT_TRUE(form->OpenDialog1->Execute()) << c.esperado;
    EXPECT_EQ(form->OpenDialog1->FileName(), c.esperado);
  }

  fs::current_path(dir / "sub");
  // A bare name is looked up in the current directory, moved to sub just above, and comes back as
  // a full path.
  Respond([](TModalWindow& w) { w.ChooseFile("funcF"); });
  ASSERT_TRUE(form->OpenDialog1->Execute());
  EXPECT_EQ(form->OpenDialog1->FileName(), funcF);

  TSaveDialog guardar(nullptr);
  guardar.SetDefaultExt("txt");
  // The same existing file that opens as funcF is saved as funcF.txt.
  Respond([&](TModalWindow& w) { w.ChooseFile(funcF); });
  ASSERT_TRUE(guardar.Execute());
  EXPECT_EQ(guardar.FileName(), funcF + ".txt");
}

TEST_F(DialogsTest, SaveDialogAsksBeforeOverwritingAndRefusesAMissingFolder) {
  // Counts the windows as they appear. One Execute() goes through six: a bad folder and its
  // refusal, an existing file and the answer No, then the same file and the answer Yes. After a
  // refusal or a No the dialog comes back instead of ending.
  int round = 0;
  Respond([&](TModalWindow& w) {
    switch (++round) {
      case 1: w.ChooseFile((dir / "nowhere" / "g.txt").string()); break;
      case 2:  // the refusal of the missing folder
        EXPECT_EQ(w.Kind(), mkMessageBox);
        EXPECT_NE(w.Text().find("La ruta no existe."), std::string::npos);
        w.Answer(IDOK);
        break;
      case 3: w.ChooseFile((dir / "sub" / "f.txt").string()); break;
      case 4:
        EXPECT_EQ(w.Kind(), mkMessageBox);
        EXPECT_NE(w.Text().find("ya existe"), std::string::npos);
        w.Answer(IDNO);
        break;
      case 5: w.ChooseFile((dir / "sub" / "f.txt").string()); break;
      case 6: w.Answer(IDYES); break;
      default: ADD_FAILURE() << "unexpected window " << w.Caption();
    }
  });
  ASSERT_TRUE(form->SaveDialog1->Execute());
  EXPECT_EQ(round, 6);
  EXPECT_EQ(form->SaveDialog1->FileName(), (dir / "sub" / "f.txt").string());
  ASSERT_EQ(ModalLog().size(), 6u);
  EXPECT_EQ(ModalLog()[0].Kind, mkSaveDialog);
  EXPECT_EQ(ModalLog()[0].Caption, "Salvar Funci\xF3n L\xF3gica");
}

TEST_F(DialogsTest, ANoChangeDirDialogLeavesTheCurrentDirectory) {
  TOpenDialog dialog(nullptr);
  dialog.SetOptions(ofNoChangeDir | ofFileMustExist);
  Respond([&](TModalWindow& w) {
    if (w.Kind() == mkMessageBox) {
      EXPECT_NE(w.Text().find("No se encuentra el archivo."), std::string::npos);
      w.Answer(IDOK);
      // Replaces the responder from inside itself: once the message is dismissed, the dialog that
      // returns gets the name of a file that exists.
      Respond([&](TModalWindow& again) { again.ChooseFile((dir / "sub" / "f.txt").string()); });
    } else {
      EXPECT_EQ(w.Caption(), "Abrir");
      w.ChooseFile((dir / "sub" / "missing.txt").string());
    }
  });
  ASSERT_TRUE(dialog.Execute());
  // The chosen file lies in sub, so without ofNoChangeDir the directory would have moved there.
  EXPECT_EQ(fs::current_path(), saved);
}

TEST_F(DialogsTest, FontDialogReturnsTheChosenFont) {
  form->FontDialog1->SetFont({"MS Sans Serif", 8, 0, clRed});
  Respond([](TModalWindow& w) {
    EXPECT_EQ(w.Kind(), mkFontDialog);
    w.ChooseFont({"DejaVu Sans Mono", 12, fsBold, clBlack});
  });
  ASSERT_TRUE(form->FontDialog1->Execute());
  const TFont chosen = form->FontDialog1->Font();
  EXPECT_EQ(chosen.Name, "DejaVu Sans Mono");
  EXPECT_EQ(chosen.Size, 12);
  EXPECT_EQ(chosen.Style, fsBold);
  // The responder picked black, but the colour stays the red given through SetFont: name, size and
  // style come from the choice, the colour does not.
  EXPECT_EQ(chosen.Color, clRed);
  form->StringGrid1->SetFont(chosen);
  EXPECT_EQ(form->StringGrid1->Font().Name, "DejaVu Sans Mono");

  Respond([](TModalWindow& w) { w.Cancel(); });
  EXPECT_FALSE(form->FontDialog1->Execute());
  EXPECT_EQ(form->FontDialog1->Font().Size, 12);
}

TEST_F(DialogsTest, FontDialogOpensOnTheCurrentFontInItsOwnStyle) {
  for (const TFont& font : {TFont{"MS Sans Serif", 8, 0, clBlack}, TFont{"DejaVu Sans Mono", 10, fsBold, clBlack}}) {
    form->FontDialog1->SetFont(font);
    // Accepts without choosing, so what comes back is the font the dialog opened on.
    Respond([](TModalWindow& w) { w.Accept(); });
    ASSERT_TRUE(form->FontDialog1->Execute());
    EXPECT_EQ(form->FontDialog1->Font().Style, font.Style) << font.Name;
    EXPECT_EQ(form->FontDialog1->Font().Size, font.Size) << font.Name;
  }
}

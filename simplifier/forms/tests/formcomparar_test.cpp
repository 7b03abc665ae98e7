/*
 * Drives the form that compares two functions read from files. The fixture writes functions to a
 * temporary folder, answers the two open dialogs with those files or with a cancel, and reads the
 * grid back as UTF-8 text. Answers are queued before the click that opens the dialogs, because the
 * click returns when the dialogs are done. The form keeps its functions from one opening to the
 * next, and the failure test depends on that.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "simplifier/engine/entradasalida.h"
#include "simplifier/forms/formcomparar.h"
#include "simplifier/forms/formmain.h"

#include <initializer_list>
#include <vector>

namespace {

struct Fichero {
  const char* nombre;
  std::vector<const char*> variables;
  std::vector<int> minterminos, indiferencias;
};

class FormCompararTest : public FormulariosTest {
 protected:
  // With zero variables in both functions, whatever a test finds in them later was read by that
  // test.
  void SetUp() override {
    FormulariosTest::SetUp();
    FormComparar->Funcion1 = TFunLogicaCan(0);
    FormComparar->Funcion2 = TFunLogicaCan(0);
  }

  // The variable count is set before the names, which are placed by an index from 1. The path is
  // returned so that it can go straight into Elegir.
  std::string Escribir(const std::string& archivo, const Fichero& d) {
    TFunLogicaCan f(0);
    f.CambiarNumVar(static_cast<int32_t>(d.variables.size()));
    f.Nombre = d.nombre;
    for (std::size_t i = 0; i < d.variables.size(); ++i)
      f.CambiarNombreVar(d.variables[i], static_cast<int32_t>(i + 1));
    for (int m : d.minterminos) f.AgregarMinterm(m);
    for (int x : d.indiferencias) f.AgregarIndiferencia(x);
    const std::string ruta = carpeta.Ruta(archivo);
    EXPECT_EQ(EscribirFuncion(ruta.c_str(), f), 1);
    return ruta;
  }

  // "Abrir Funciones a Comparar" with the two answers to the open dialog.
  void Abrir(TModalResponder primero, TModalResponder segundo) {
    Esperar(std::move(primero));
    Esperar(std::move(segundo));
    FormComparar->AbrirFuncionesaComparar1->Click();
    EXPECT_TRUE(SinPendientes());
  }

  // Utf8 turns the program's single-byte text into what the expectations hold: the name "G\xE9" is
  // compared as "Gé".
  static std::vector<std::string> Fila(int r) {
    std::vector<std::string> fila;
    for (int c = 0; c < 5; ++c) fila.push_back(Utf8(FormComparar->StringGrid1->Cell(c, r)));
    return fila;
  }
  using Filas = std::vector<std::vector<std::string>>;
};

const Fichero DOS{"F", {"A", "B"}, {1, 2}, {}};
const Fichero TRES{"G\xE9", {"X", "Y", "Z"}, {1, 3, 4}, {2}};

TEST_F(FormCompararTest, ComparesRowByRowUpToTheLargerTable) {
  const std::string dos = Escribir("dos.txt", DOS), tres = Escribir("tres.txt", TRES);
  // The comparison runs inside the answer to the form's own showing, so both file dialogs open on
  // top of it.
  Esperar([&](TModalWindow& w) {
    Abrir(Elegir(dos), Elegir(tres));
    Retratar(FormComparar, "formcomparar.png");
    w.Cancel();
  });
  FormMain->ComparardosFuncionesLgicas1Click(nullptr);
  TStringGrid* g = FormComparar->StringGrid1;
  EXPECT_EQ(g->ColCount(), 5);
  // Three variables make 8 rows, and the title row is the ninth.
  EXPECT_EQ(g->RowCount(), 9);
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(Fila(0), (std::vector<std::string>{"Num", "Minterm", "Valor F", "Valor Gé", "¿Iguales?"}));
  // A don't care against a 1 counts as different (number 2). From number 4 on the two-variable
  // function has no rows, so its cell is blank, and blank against "0" is a "No" too.
  const Filas esperadas = {
      {"0", "000", "0", "0", "Si"}, {"1", "001", "1", "1", "Si"}, {"2", "010", "1", "X", "No"},
      {"3", "011", "0", "1", "No"}, {"4", "100", "", "1", "No"},  {"5", "101", "", "0", "No"},
      {"6", "110", "", "0", "No"},  {"7", "111", "", "0", "No"},
  };
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Fila(r), esperadas[r - 1]) << r;
}

TEST_F(FormCompararTest, AFileWithItselfAgreesOnEveryRow) {
  const std::string ruta = Escribir("tres.txt", TRES);
  Abrir(Elegir(ruta), Elegir(ruta));
  ASSERT_EQ(FormComparar->StringGrid1->RowCount(), 9);
  // Grid row 3 holds number 2, the don't care: X against X agrees.
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Fila(r)[4], "Si") << r;
  EXPECT_EQ(Fila(3)[2], "X");
}

TEST_F(FormCompararTest, AFailedFirstReadStopsBeforeTheSecondDialog) {
  Abrir(Elegir(Escribir("dos.txt", DOS)), Elegir(Escribir("tres.txt", TRES)));
  const std::string mala = carpeta.Ruta("mala.txt");
  EscribirBytes(mala, "NombreFunci\xF3n = F\n");
  // The second answer goes to the error message here, not to a file dialog.
  Abrir(Elegir(mala), Contestar(IDOK));
  // Two dialogs from the first opening, then one dialog and its error message.
  EXPECT_EQ(ModalLog().size(), 4u);  // no second dialog
  EXPECT_EQ(Utf8(ModalLog().back().Text), "Error al abrir archivo. El formato del archivo no es correcto.");
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Abrir Función Lógica");
  // The failed read empties the first function, while the second one and the grid keep what the
  // opening before gave them.
  EXPECT_EQ(FormComparar->Funcion1.NumVar, 0);
  EXPECT_EQ(FormComparar->Funcion2.NumVar, 3);
  EXPECT_EQ(FormComparar->StringGrid1->RowCount(), 9);
  EXPECT_EQ(Fila(4), (std::vector<std::string>{"3", "011", "0", "1", "No"}));

  // Cancelling only the second dialog compares with the earlier second
  // function; cancelling both with nothing read cannot number the rows.
  Abrir(Elegir(Escribir("dos.txt", DOS)), Cancelar());
  EXPECT_EQ(Fila(2), (std::vector<std::string>{"1", "001", "1", "1", "Si"}));
  FormComparar->Funcion1 = TFunLogicaCan(0);
  FormComparar->Funcion2 = TFunLogicaCan(0);
  Esperar(Cancelar());
  Esperar(Cancelar());
  // The third answer is for the message that the exception brings up.
  Esperar(Contestar(IDOK));
  FormComparar->AbrirFuncionesaComparar1->Click();
  EXPECT_EQ(Utf8(ModalLog().back().Text), "TImplicante - Número de variables no válida. Mínimo 1.");
  EXPECT_EQ(Utf8(ModalLog().back().Caption), "Error: Excepción Capturada:");
  // Zero variables still size the table for 2^0 = 1 row plus the title, and the "0" is written
  // before the binary text throws.
  EXPECT_EQ(FormComparar->StringGrid1->RowCount(), 2);
  EXPECT_EQ(Fila(1)[0], "0");
}

}  // namespace

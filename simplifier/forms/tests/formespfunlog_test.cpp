/*
 * Tests the form in which a function is defined, either through its handlers or with real mouse
 * and keyboard input. Aceptar runs one definition through the form in new mode and returns the
 * refusal's message, or an empty text on success, so the tables of cases can list texts and
 * expected results side by side. The accepted function is then read from FormEspFunLog->Funcion.
 * The input tests act inside the modal showing that the main form starts, since the form has to be
 * active to receive keys. The form is shared by the successive showings within a test, so its mode
 * and modal result are set anew where they matter.
 */
#include "simplifier/forms/tests/formularios_test.h"

#include "test_support/user_input.h"
#include "simplifier/engine/entradasalida.h"
#include "simplifier/forms/texto.h"

#include <vector>

namespace {

class FormEspFunLogTest : public FormulariosTest {
 protected:
  // Presses "Aceptar" on the definition in new mode; the message shown,
  // or "" when the form closed with OK.
  std::string Aceptar(const Definicion& d) {
    // An empty log after the click has to mean that this definition brought up no message.
    ClearModalLog();
    // FormShow reads the mode and blanks the texts, so the flag is set before it and the
    // definition written after it.
    FormEspFunLog->FuncionCargada = false;
    FormEspFunLog->FormShow(nullptr);
    Escribir(d);
    // Without this reset an mrOk left by an earlier definition would pass for an acceptance.
    FormEspFunLog->SetModalResult(mrNone);
    // Meant for a refusal's message. An accepted definition shows none and leaves the answer
    // unused, hence the Olvidar after the click.
    Esperar(Contestar(IDOK));
    FormEspFunLog->Button1Click(nullptr);
    Olvidar();
    // The odd text equals no expected message and not "" either, so a click that does nothing
    // fails the comparison.
    if (ModalLog().empty()) return FormEspFunLog->ModalResult() == mrOk ? "" : "<neither accepted nor refused>";
    EXPECT_EQ(Utf8(ModalLog().back().Caption), "Error en definción de función");
    return Utf8(ModalLog().back().Text);
  }

  // TLista counts from 1. The order is kept as stored, so a reordered list compares as different.
  std::vector<int> Filas(const TLista<int>& lista) const {
    std::vector<int> filas;
    for (int32_t i = 1; i <= lista.NumElementos; ++i) filas.push_back(lista(i));
    return filas;
  }
};

TEST_F(FormEspFunLogTest, EachRefusalHasItsMessageAndKeepsTheFormOpen) {
  struct Caso {
    Definicion definicion;
    std::string mensaje;
  };
  // Sixteen names, A to P, are already too many. A list that is empty or repeats a text is refused
  // as an expression, whereas a value outside the table is refused as a list: three variables give
  // the rows 0 to 7, so 8 and -1 fail. The last two cases use a don't-care expression, which may
  // not be empty once its radio button is chosen.
  const Caso casos[] = {
      {{"F", "", "1", ""}, "La expresión de las variables no es correcta"},
      {{"F", "A, B, A", "1", ""}, "La expresión de las variables no es correcta"},
      {{"F", "A B C D E F G H I J K L M N O P", "1", ""}, "La expresión de las variables no es correcta"},
      {{"F", "A B C", "", ""}, "La expresión con la lista de mintérminos no es correcta"},
      {{"F", "A B C", "4, 4", ""}, "La expresión con la lista de mintérminos no es correcta"},
      {{"F", "A B C", "8", ""}, "La lista de mintérminos no es correcta"},
      {{"F", "A B C", "x", ""}, "La lista de mintérminos no es correcta"},
      {{"F", "A B C", "-1", ""}, "La lista de mintérminos no es correcta"},
      {{"F", "A B C", "(A*B", "", true}, "La expresión lógica de la función no es correcta"},
      {{"F", "A B C", "A*Z", "", true}, "La expresión lógica de la función no es correcta"},
      {{"F", "A B C", "1", "2 2"}, "La expresión con la lista de indiferencias no es correcta"},
      {{"F", "A B C", "1", "9"}, "La lista de indiferencias no es correcta"},
      {{"F", "A B C", "1", "A+", false, true}, "La expresión lógica de los mintéminos no es correcta"},
      {{"F", "A B C", "1", "", false, true}, "La expresión lógica de los mintéminos no es correcta"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Aceptar(c.definicion), c.mensaje)
        << c.definicion.variables << " | " << c.definicion.minterminos << " | " << c.definicion.indiferencias;
    EXPECT_EQ(FormEspFunLog->ModalResult(), mrNone);
    // A refused variable list is also wiped from its edit; the other refusals aren't checked for
    // that.
    if (c.mensaje == "La expresión de las variables no es correcta") {
      EXPECT_EQ(FormEspFunLog->Edit2->Text(), "");
    }
  }
}

TEST_F(FormEspFunLogTest, AcceptedDefinitionsBuildTheFunction) {
  struct Caso {
    Definicion definicion;
    std::vector<int> minterminos, indiferencias;
  };
  // "04" repeats the value 4 but not its text, so it is dropped instead of refused, and "7z" is
  // read as 7. An expression may yield no row at all, as A*~A does, though an empty list may not.
  // For "~A*B+C" the first term gives 2 and 3 and C gives 1, 3, 5 and 7. Row 7 from A*B*C then
  // stands in both lists: an overlap is accepted.
  const Caso casos[] = {
      {{"F", "A, B, C", "0, 4, 6, 7", ""}, {0, 4, 6, 7}, {}},
      {{"F", "A B C", " 0 4 6 7 ", ""}, {0, 4, 6, 7}, {}},
      {{"F", "A,B,C", "0 ,4,  6 ,7", ""}, {0, 4, 6, 7}, {}},
      {{"F", "A B C", "4 04 7z", ""}, {4, 7}, {}},
      {{"F", "A B C", "A*~A", "", true}, {}, {}},
      {{"F", "A B C", "~A*B+C", "A*B*C", true, true}, {1, 2, 3, 5, 7}, {7}},
      {{"F", "A B C", "1 2", "2"}, {1, 2}, {2}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Aceptar(c.definicion), "") << c.definicion.minterminos;
    EXPECT_EQ(Filas(FormEspFunLog->Funcion.Minterminos), c.minterminos) << c.definicion.minterminos;
    EXPECT_EQ(Filas(FormEspFunLog->Funcion.Indiferencias), c.indiferencias) << c.definicion.minterminos;
    EXPECT_EQ(FormEspFunLog->Funcion.NumVar, 3);
    EXPECT_STREQ(FormEspFunLog->Funcion.NombreVar(1).Cadena(), "A");
  }
}

// Whatever the form accepts is saved and read back as it stands; what the
// file cannot hold is refused before it becomes a function.
TEST_F(FormEspFunLogTest, AcceptedNamesReadBackFromTheFileAsTheyStand) {
  const std::string nombreMalo = "El nombre de la función no puede llevar \"=\" ni caracteres de control";
  const std::string variablesMalas =
      "Los nombres de las variables no pueden llevar \"=\", \"...\" ni caracteres de control";
  // Each of these would be a valid definition but for the one name it carries; the tab and the
  // newline stand for the control characters.
  const struct {
    Definicion definicion;
    std::string mensaje;
  } refusals[] = {
      {{"Y = f", "A B", "1", ""}, nombreMalo},    {{"F\tG", "A B", "1", ""}, nombreMalo},
      {{"F", "A=B, C", "1", ""}, variablesMalas}, {{"F", "A...B C", "1", ""}, variablesMalas},
      {{"F", "A, B\n", "1", ""}, variablesMalas},
  };
  for (const auto& caso : refusals) {
    SCOPED_TRACE(caso.definicion.nombre + " | " + caso.definicion.variables);
    EXPECT_EQ(Aceptar(caso.definicion), caso.mensaje);
  }

  // Blanks at the ends of a name go and inner runs shrink to one. Two dots in a variable pass
  // where three are refused, and the function's name may be empty.
  const struct {
    Definicion definicion;
    std::string nombre;
  } accepted[] = {
      {{"  Mi   función  ", "Ángulo, Camión", "1 3", "2"}, "Mi función"},
      {{"Señal ¿sí? #1 (ñ)", "x.. a#b .c", "7", ""}, "Señal ¿sí? #1 (ñ)"},
      {{"", "A", "~A", "", true}, ""},
  };
  // One path serves every case: each write has to replace the file of the case before.
  const std::string ruta = carpeta.Ruta("funcion.txt");
  for (const auto& caso : accepted) {
    SCOPED_TRACE(caso.nombre);
    ASSERT_EQ(Aceptar(caso.definicion), "");
    // A reference to the form's own function; it stays valid for the comparison because the form
    // isn't used again before the next case.
    const TFunLogicaCan& escrita = FormEspFunLog->Funcion;
    EXPECT_EQ(Utf8(escrita.Nombre.Cadena()), caso.nombre);
    ASSERT_EQ(EscribirFuncion(ruta.c_str(), escrita), 1);
    // Starts with no variables, so what is compared below can only come from the file.
    TFunLogicaCan leida(0);
    ASSERT_EQ(LeerFuncion(ruta.c_str(), leida), 1);
    EXPECT_STREQ(leida.Nombre.Cadena(), escrita.Nombre.Cadena());
    // Stops the test on a difference, as the loop below indexes the written names by the count
    // that was read.
    ASSERT_EQ(leida.NumVar, escrita.NumVar);
    for (int32_t i = 1; i <= leida.NumVar; ++i)
      EXPECT_STREQ(leida.NombreVar(i).Cadena(), escrita.Variables(i).Cadena());
    EXPECT_EQ(Filas(leida.Minterminos), Filas(escrita.Minterminos));
    EXPECT_EQ(Filas(leida.Indiferencias), Filas(escrita.Indiferencias));
  }
}

// A megabyte pasted into an expression edit reaches the parser whole: the
// form's own example repeated gives its rows, and one character more makes
// it the form's refusal. Each megabyte is read in a test of its own, as
// each takes long under the sanitizers.
std::string EjemploDeUnMegabyte() {
  // The example has 11 characters and each repetition adds 12, so the loop ends at 1048583, just
  // past 2^20. Adding a term again with "+" doesn't change which rows are 1.
  std::string ejemplo = "~A*B+C+B*~D";
  while (ejemplo.size() < (size_t{1} << 20)) ejemplo += "+~A*B+C+B*~D";
  return ejemplo;
}

// With A as the highest of four digits, ~A*B gives 4 to 7, C gives 2, 3, 6, 7, 10, 11, 14 and 15,
// and B*~D gives 4, 6, 12 and 14. The union, in ascending order, is this list.
const std::vector<int> FILAS_DEL_EJEMPLO{2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15};

TEST_F(FormEspFunLogTest, AMegabyteOfMintermsIsTakenWhole) {
  const std::string ejemplo = EjemploDeUnMegabyte();
  ASSERT_EQ(Aceptar({"F", "A B C D", ejemplo, "", true}), "");
  // Checks that the edit itself didn't cut the text, apart from what the parser made of it.
  EXPECT_EQ(FormEspFunLog->Edit4->Text(), ejemplo);
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Minterminos), FILAS_DEL_EJEMPLO);
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Indiferencias), std::vector<int>{});
}

TEST_F(FormEspFunLogTest, AMegabyteOfDontCaresIsTakenWhole) {
  const std::string ejemplo = EjemploDeUnMegabyte();
  // The minterms stay small so that only the don't-care expression is long. A*B*C*D is row 15,
  // which the long expression also holds.
  ASSERT_EQ(Aceptar({"F", "A B C D", "A*B*C*D", ejemplo, true, true}), "");
  EXPECT_EQ(FormEspFunLog->Edit6->Text(), ejemplo);
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Minterminos), std::vector<int>{15});
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Indiferencias), FILAS_DEL_EJEMPLO);
}

TEST_F(FormEspFunLogTest, AMegabyteWithOneNameMoreIsRefused) {
  // E isn't among the four variables, and it comes last, so a parser that stopped early would
  // accept the text.
  EXPECT_EQ(Aceptar({"F", "A B C D", EjemploDeUnMegabyte() + "+E", "", true}),
            "La expresión lógica de la función no es correcta");
  // Here the fault is at the front, but it shows only at the end, where the parenthesis is still
  // open.
  EXPECT_EQ(Aceptar({"F", "A B C D", "(" + EjemploDeUnMegabyte(), "", true}),
            "La expresión lógica de la función no es correcta");
}

TEST_F(FormEspFunLogTest, RadioButtonsEnableTheirEdits) {
  FormEspFunLog->FuncionCargada = false;
  FormEspFunLog->FormShow(nullptr);
  // Choosing the expression turns off the list's edit together with its label.
  FormEspFunLog->RBExp1->SetChecked(true);
  EXPECT_FALSE(FormEspFunLog->Edit3->Enabled());
  EXPECT_FALSE(FormEspFunLog->Label3->Enabled());
  EXPECT_TRUE(FormEspFunLog->Edit4->Enabled());
  FormEspFunLog->RBMExp1->SetChecked(true);
  EXPECT_FALSE(FormEspFunLog->Edit5->Enabled());
  EXPECT_TRUE(FormEspFunLog->Edit6->Enabled());
  // Only the edits follow the choice. The radio buttons stay usable, and Button3, which leaves the
  // loaded mode, has no use in new mode.
  EXPECT_TRUE(FormEspFunLog->RBMin1->Enabled());
  EXPECT_FALSE(FormEspFunLog->Button3->Enabled());
}

TEST_F(FormEspFunLogTest, LoadedModeAcceptsAsReadUntilModified) {
  TFunLogicaCan f(0);
  f.CambiarNumVar(2);
  f.CambiarNombreVar("X", 1);
  f.CambiarNombreVar("Y", 2);
  f.Nombre = "G";
  // Added out of order on purpose: "3, 1" must survive, which a list rebuilt from a sorted table
  // would not show.
  f.AgregarMinterm(3);
  f.AgregarMinterm(1);
  FormEspFunLog->Funcion = f;
  FormEspFunLog->FuncionCargada = true;
  FormEspFunLog->FormShow(nullptr);
  EXPECT_EQ(FormEspFunLog->Edit2->Text(), "X, Y");
  EXPECT_EQ(FormEspFunLog->Edit3->Text(), "3, 1");
  EXPECT_TRUE(FormEspFunLog->Edit3->ReadOnly());
  FormEspFunLog->RBExp1->SetChecked(true);  // switching changes nothing in loaded mode
  FormEspFunLog->SetModalResult(mrNone);
  FormEspFunLog->Button1Click(nullptr);
  EXPECT_EQ(FormEspFunLog->ModalResult(), mrOk);
  // Accepting in loaded mode hands back the function as given, although the expression button is
  // chosen and its edit was never filled.
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Minterminos), (std::vector<int>{3, 1}));

  // Leaving the loaded mode unlocks the edits and puts the choice back on the minterm list, so the
  // "0" typed next is what counts.
  FormEspFunLog->Button3Click(nullptr);
  EXPECT_FALSE(FormEspFunLog->FuncionCargada);
  EXPECT_FALSE(FormEspFunLog->Edit3->ReadOnly());
  EXPECT_TRUE(FormEspFunLog->RBMin1->Checked());
  FormEspFunLog->Edit3->SetText("0");
  FormEspFunLog->SetModalResult(mrNone);
  FormEspFunLog->Button1Click(nullptr);
  EXPECT_EQ(Filas(FormEspFunLog->Funcion.Minterminos), (std::vector<int>{0}));

  // A new-mode showing starts blank, editable.
  FormEspFunLog->FormShow(nullptr);
  EXPECT_EQ(FormEspFunLog->Edit2->Text(), "");
  EXPECT_FALSE(FormEspFunLog->Edit2->ReadOnly());
}

// The user's choices on the shown form: which list or expression each pair
// of radio buttons then asks for.
class FormEspFunLogInputTest : public FormEspFunLogTest {
 protected:
  // Runs the user's actions on the form that Especificar shows, then
  // leaves it with "Cancelar".
  void EnElFormulario(const std::function<void()>& acciones) {
    // The answer is queued first because Especificar1Click doesn't return until the form has
    // closed. Activate comes before the actions, as keys go to the active window.
    Esperar([acciones](TModalWindow&) {
      user_input::Activate(FormEspFunLog->Handle());
      acciones();
      user_input::Click(FormEspFunLog->Button2->Handle());
    });
    FormMain->Especificar1Click(nullptr);
    EXPECT_TRUE(SinPendientes());
  }

  // Which of Edit3 (minterm list), Edit4 (expression), Edit5 (don't-care
  // list) and Edit6 (don't-care expression) the user may type into.
  static std::vector<bool> Habilitadas() {
    // The order Edit3 to Edit6 is the one in which the steps list their expected values.
    std::vector<bool> habilitadas;
    for (TEdit* e : {FormEspFunLog->Edit3, FormEspFunLog->Edit4, FormEspFunLog->Edit5, FormEspFunLog->Edit6})
      habilitadas.push_back(e->Enabled());
    return habilitadas;
  }

  // que names the step in a failure; habilitadas is the state expected after accion, not before
  // it.
  struct Paso {
    const char* que;
    std::function<void()> accion;
    std::vector<bool> habilitadas;
  };
  // The steps share one showing of the form, so each starts from the choices left by the one
  // before and their order matters.
  static void Seguir(const std::vector<Paso>& pasos) {
    for (const Paso& p : pasos) {
      SCOPED_TRACE(p.que);
      p.accion();
      EXPECT_EQ(Habilitadas(), p.habilitadas);
    }
  }
};

TEST_F(FormEspFunLogInputTest, RadioButtonsClickedChooseTheEditsThatCount) {
  using user_input::Click;
  EnElFormulario([] {
    TFormEspFunLog* f = FormEspFunLog;
    // The form opens with both lists chosen. Each click moves one pair and leaves the other pair's
    // edits alone, and clicking the button already chosen changes nothing.
    Seguir({
        {"Expresión Lógica", [f] { Click(f->RBExp1->Handle()); }, {false, true, true, false}},
        {"Expresión Lógica de las indiferencias", [f] { Click(f->RBMExp1->Handle()); }, {false, true, false, true}},
        {"Lista de sus Mintérminos", [f] { Click(f->RBMin1->Handle()); }, {true, false, false, true}},
        {"Lista de Mintérminos Indiferentes", [f] { Click(f->RBMMin1->Handle()); }, {true, false, true, false}},
        {"Lista de Mintérminos Indiferentes again", [f] { Click(f->RBMMin1->Handle()); }, {true, false, true, false}},
    });
  });
}

TEST_F(FormEspFunLogInputTest, RadioButtonsMovedByTheArrowKeysChooseTheEditsThatCount) {
  using user_input::Key;
  EnElFormulario([] {
    TFormEspFunLog* f = FormEspFunLog;
    // Both pairs are set to their lists first, so the expected values don't depend on how the form
    // was left.
    f->RBMin1->SetChecked(true);
    f->RBMMin1->SetChecked(true);
    // The focus is put on a button of the pair under test before the first arrow key. Down then
    // goes to the expression of that same pair and Up comes back, without crossing into the other
    // pair.
    Seguir({
        {"Down from the minterm list", [f] { f->RBMin1->SetFocus(); Key(Qt::Key_Down); }, {false, true, true, false}},
        {"Up", [] { Key(Qt::Key_Up); }, {true, false, true, false}},
        {"Down from the don't-care list", [f] { f->RBMMin1->SetFocus(); Key(Qt::Key_Down); }, {true, false, false, true}},
        {"Up", [] { Key(Qt::Key_Up); }, {true, false, true, false}},
    });
  });
}

// After Cerrar, a new function starts from blank texts with the focus on its
// name, whichever field the user typed in last; the radio buttons keep the
// choice made for the last one.
TEST_F(FormEspFunLogInputTest, NewModeAfterCerrarStartsBlankWithTheNameFocused) {
  using namespace user_input;
  Esperar([](TModalWindow&) {
    TFormEspFunLog* f = FormEspFunLog;
    Activate(f->Handle());
    // Typed without clicking an edit first: the name has the focus when the form opens.
    Type("F");
    Click(f->Edit2->Handle());
    Type("A B");
    Click(f->Edit3->Handle());
    Type("1 2");
    // The don't-care edit for expressions has to be enabled before it can be clicked and typed
    // into.
    Click(f->RBMExp1->Handle());
    Click(f->Edit6->Handle());
    Type("A*B");
    Click(f->Button1->Handle());
    // If the definition was refused the form would stay open and the test would hang in it;
    // cancelling lets the assertion on FuncionActiva report the failure.
    if (f->ModalResult() == mrNone) f->Button2->Click();
  });
  FormMain->Especificar1Click(nullptr);
  ASSERT_TRUE(FormMain->FuncionActiva);
  EXPECT_STREQ(FormMain->Funcion.Nombre.Cadena(), "F");
  // A*B over two variables is row 3.
  EXPECT_EQ(Filas(FormMain->Funcion.Indiferencias), std::vector<int>{3});
  // Answers the question that closing the function asks.
  Esperar(Contestar(IDYES));
  FormMain->CerrarFuncin1Click(nullptr);
  ASSERT_FALSE(FormMain->FuncionActiva);

  EnElFormulario([] {
    TFormEspFunLog* f = FormEspFunLog;
    // Blank texts are checked together with the kept choice: the list for minterms, the expression
    // for don't cares.
    for (TEdit* e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6}) EXPECT_EQ(e->Text(), "");
    EXPECT_TRUE(f->RBMin1->Checked());
    EXPECT_TRUE(f->RBMExp1->Checked());
    // Again typed with no click. Edit6 had the focus last and is still enabled, so the letter
    // would land there if the focus weren't moved.
    Type("G");
    EXPECT_EQ(f->Edit1->Text(), "G");
    EXPECT_EQ(f->Edit6->Text(), "");
    Retratar(f, "formespfunlog_nueva.png");
  });
}

TEST_F(FormEspFunLogTest, CancelAfterARefusalLeavesTheMainFormWithoutAFunction) {
  Esperar([](TModalWindow&) {
    // Two variables have the rows 0 to 3, so 7 is refused and the form stays open for the cancel
    // that follows.
    Escribir({"F", "A B", "7", ""});
    FormEspFunLog->Button1->Click();
    FormEspFunLog->Button2->Click();
  });
  // Answers the refusal, which opens from inside the first answer; both are queued before the form
  // is shown.
  Esperar(Contestar(IDOK));
  FormMain->Especificar1Click(nullptr);
  EXPECT_FALSE(FormMain->FuncionActiva);
  EXPECT_EQ(Utf8(FormMain->StatusBar1->SimpleText()), "No hay Función Lógica Activa");
  EXPECT_TRUE(SinPendientes());
}

}  // namespace

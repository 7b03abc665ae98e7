/*
 * Offers the examples as options with a diagram of the selected one, and hands the chosen number
 * to Form1, whose load handler tries to start MATLAB. A Kadi build skips the choice: its fixed
 * number goes straight to Form1 and this form unloads itself. On each path setEjemplo comes before
 * Load, because Form1 reads the number while loading.
 */
#include "launchers/form2.h"

#include "launchers/dibujos.h"
#include "launchers/form1.h"
#include "platform/vbrt/app.h"

using namespace vbrt;

namespace launchers {

namespace {

const char* const TITULOS[NUM_EJEMPLOS] = {
    "1.- Celosías planas",           "2.- Transmisión de calor",
    "3.- Presiones hidrostáticas",   "4.- Estructuras hiperestáticas",
    "5.- Circuitos eléctricos",      "6.- Masas y muelles",
    "7.- Aproximación de funciones", "8.- Cuadrilátero articulado",
};

}  // namespace

Form2::Form2(const Compilacion& compilacion, Form1& form1)
    : Form("Ejemplos interactivos del Varnelia", 6420, 6165, BorderStyle::Sizable),
      Picture1(*this, 600, 360, 5295, 3255),
      Option1(*this),
      Command1(*this, 1200, 5640, 1575, 375, "&Aceptar", ButtonRole::Default),
      Command2(*this, 3240, 5640, 1575, 375, "&Salir", ButtonRole::Cancel),
      compilacion_(compilacion),
      form1_(form1) {
  for (int i = 0; i < NUM_EJEMPLOS; ++i) {
    // Two columns of four: i = 5 lands at left 3360, top 4080 + 360 * 1 = 4440.
    const int columna = i < 4 ? 720 : 3360;
    Option1.Add(columna, 4080 + 360 * (i % 4), 2640, 255, QString::fromUtf8(TITULOS[i]), i == 0);
    // The captions were laid out for a narrower face than ours.
    Option1.Item(i).SetFont("DejaVu Sans Condensed", 8);
    const StdPicture dibujo = DibujoEjemplo(i);
    // Filled in option order, so an option's index also finds its picture.
    Image2.push_back(std::make_unique<Image>(*this, 0, 0, dibujo.width() * TWIPS_PER_PIXEL,
                                             dibujo.height() * TWIPS_PER_PIXEL, dibujo, false));
  }
  Option1.Click = [this](int index) { Option1_Click(index); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [] { End(); };
}

void Form2::Form_Load() {
  if (compilacion_.variante == Variante::Kadi) {
    form1_.setEjemplo(compilacion_.ejemplo);
    Load(form1_);
    form1_.Show();
    Unload(*this);
    return;
  }
  if (auto numero = EjemploDeLineaDeOrdenes(Command())) {
    form1_.setEjemplo(*numero);
    Load(form1_);
    form1_.Show();
  }
  // Option 0 is created selected, without a click, so its picture is set here.
  Picture1.SetPicture(Image2[0]->Picture());
}

void Form2::Command1_Click() {
  for (int i = 0; i < NUM_EJEMPLOS; ++i) {
    // Options count from 0 and examples from 1, so i = 2 sends 3.
    if (Option1.Value(i)) form1_.setEjemplo(static_cast<int16_t>(i + 1));
  }
  Load(form1_);
  form1_.Show();
}

void Form2::Option1_Click(int index) { Picture1.SetPicture(Image2[static_cast<size_t>(index)]->Picture()); }

}  // namespace launchers

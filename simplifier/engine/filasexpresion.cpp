#include "simplifier/engine/filasexpresion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A tree is as deep as its expression has operators; the masks of the open
// operators stay within this many words, and a deeper tree takes fewer
// rows at a time.
constexpr size_t PALABRAS_DE_MARCOS = size_t{1} << 22;

enum class Clase : uint8_t { O, Y, No, Variable, Fallo };

// The tree laid out in evaluation order, small: a step's left operand is
// the next step.
struct Paso {
  Clase clase;
  uint8_t bit;      // Variable: the bit of the row number that is its value
  int32_t derecho;  // O, Y: the step of the right operand; Fallo: its place in fallos_
};

// An open operator. A sum whose right operand is another sum goes on in the
// same frame, and so do products and piled negations, so a long list of
// terms opens one frame.
struct Marco {
  int32_t paso;
  bool derechoPendiente;  // O, Y: the left operand is known, the right one is being weighed
  bool negar;             // No: an odd number of "~"
};

Clase ClaseDe(const TNodo& nodo, const std::unordered_map<std::string_view, uint8_t>& variables) {
  const std::string_view texto = nodo.Texto.Cadena();
  const bool binario = texto == "+" || texto == "*";
  if (binario) return nodo.Izquierdo && nodo.Derecho ? (texto == "+" ? Clase::O : Clase::Y) : Clase::Fallo;
  if (texto == "~") return nodo.Izquierdo && !nodo.Derecho ? Clase::No : Clase::Fallo;
  return variables.count(texto) ? Clase::Variable : Clase::Fallo;
}

class TFilasVerdaderas {
 public:
  TFilasVerdaderas(const TNodo& raiz, const TLista<TqzString>& nombres) : numVar_(nombres.NumElementos) {
    // A name given twice takes the value of its last place, as the last
    // assignment of a row leaves it.
    std::unordered_map<std::string_view, uint8_t> variables;
    for (int32_t j = 1; j <= numVar_; ++j) variables[nombres(j).Cadena()] = static_cast<uint8_t>(numVar_ - j);
    Aplanar(raiz, variables);

    const int32_t filas = int32_t{1} << numVar_;
    totalPalabras_ = filas < 64 ? 1 : static_cast<size_t>(filas) / 64;
    palabras_ = totalPalabras_;
    while (palabras_ > 1 && maxMarcos_ * 2 * palabras_ > PALABRAS_DE_MARCOS) palabras_ /= 2;
    todas_.assign(palabras_, filas < 64 ? (uint64_t{1} << filas) - 1 : ~uint64_t{0});
    valor_.resize(palabras_);
    mascaras_.resize(maxMarcos_ * 2 * palabras_);
    variables_.resize(static_cast<size_t>(numVar_) * palabras_);
    marcos_.reserve(maxMarcos_);
  }

  void Agregar(TLista<int>& filas) {
    for (size_t primera = 0; primera < totalPalabras_; primera += palabras_) {
      Bloque(primera);
      // Room for the block's rows at once: ten slots at a time would copy
      // a long list over and over.
      int64_t verdaderas = 0;
      for (size_t w = 0; w < palabras_; ++w) verdaderas += std::popcount(valor_[w]);
      const int64_t libres = filas.Capacidad - filas.NumElementos;
      if (verdaderas > libres) filas.CambiarCapacidad(static_cast<int32_t>(verdaderas - libres));
      for (size_t w = 0; w < palabras_; ++w)
        for (uint64_t bits = valor_[w]; bits != 0; bits &= bits - 1) {
          const int64_t fila = static_cast<int64_t>((primera + w) * 64) + std::countr_zero(bits);
          if (fila >= filaFallo_) break;
          filas.Agregar(static_cast<int>(fila));
        }
      if (fallo_) fallo_->Evalua();  // throws: the node has no value or lacks an operand
    }
  }

 private:
  void Aplanar(const TNodo& raiz, const std::unordered_map<std::string_view, uint8_t>& variables) {
    size_t nodos = 0;
    for (std::vector<const TNodo*> pila{&raiz}; !pila.empty(); ++nodos) {
      const TNodo* nodo = pila.back();
      pila.pop_back();
      for (const TNodo* hijo : {nodo->Izquierdo.get(), nodo->Derecho.get()})
        if (hijo) pila.push_back(hijo);
    }
    pasos_.reserve(nodos);

    struct Visita {
      const TNodo* nodo;
      int32_t padre;  // the step whose right operand this is, or -1
      size_t marcos;  // frames open above it
    };
    std::vector<Visita> pila{{&raiz, -1, 0}};
    while (!pila.empty()) {
      const Visita v = pila.back();
      pila.pop_back();
      const auto indice = static_cast<int32_t>(pasos_.size());
      const Clase clase = ClaseDe(*v.nodo, variables);
      Clase anterior = Clase::Fallo;
      if (v.padre >= 0) {
        pasos_[static_cast<size_t>(v.padre)].derecho = indice;
        anterior = pasos_[static_cast<size_t>(v.padre)].clase;
      } else if (indice > 0) {
        anterior = pasos_.back().clase;  // a left operand follows its operator
      }
      Paso paso{clase, 0, 0};
      if (clase == Clase::Variable) paso.bit = variables.at(v.nodo->Texto.Cadena());
      if (clase == Clase::Fallo) {
        paso.derecho = static_cast<int32_t>(fallos_.size());
        fallos_.push_back(v.nodo);
      }
      pasos_.push_back(paso);
      if (clase != Clase::O && clase != Clase::Y && clase != Clase::No) continue;
      const bool sigue = clase == anterior && (clase == Clase::No || v.padre >= 0);
      const size_t marcos = v.marcos + (sigue ? 0 : 1);
      maxMarcos_ = std::max(maxMarcos_, marcos);
      if (clase != Clase::No) pila.push_back({v.nodo->Derecho.get(), indice, marcos});
      pila.push_back({v.nodo->Izquierdo.get(), -1, marcos});
    }
  }

  uint64_t* Alcance(size_t marco) { return &mascaras_[marco * 2 * palabras_]; }
  uint64_t* Acumulado(size_t marco) { return &mascaras_[(marco * 2 + 1) * palabras_]; }

  void Bloque(size_t primera) {
    for (int32_t bit = 0; bit < numVar_; ++bit)
      for (size_t w = 0; w < palabras_; ++w) {
        uint64_t mascara = 0;
        for (int k = 0; k < 64; ++k)
          if ((((primera + w) * 64 + static_cast<size_t>(k)) >> bit) & 1) mascara |= uint64_t{1} << k;
        variables_[static_cast<size_t>(bit) * palabras_ + w] = mascara;
      }
    primeraPalabra_ = primera;
    filaFallo_ = INT64_MAX;
    fallo_ = nullptr;
    Entrar(0, todas_.data());
    while (!marcos_.empty()) Volver();
  }

  // Weighs the step over the rows of alcance (never none): a name or a
  // fault at once into valor_, an operator by opening frames down to its
  // first operand that is no operator.
  void Entrar(int32_t paso, const uint64_t* alcance) {
    for (;;) {
      const Paso& p = pasos_[static_cast<size_t>(paso)];
      if (p.clase == Clase::Variable) {
        const uint64_t* v = &variables_[static_cast<size_t>(p.bit) * palabras_];
        for (size_t w = 0; w < palabras_; ++w) valor_[w] = alcance[w] & v[w];
        return;
      }
      if (p.clase == Clase::Fallo) {
        Anotar(fallos_[static_cast<size_t>(p.derecho)], alcance);
        std::fill(valor_.begin(), valor_.end(), 0);
        return;
      }
      bool negar = false;
      int32_t operando = paso + 1;
      if (p.clase == Clase::No)
        for (negar = true; pasos_[static_cast<size_t>(operando)].clase == Clase::No; ++operando) negar = !negar;
      const size_t marco = marcos_.size();
      marcos_.push_back({paso, false, negar});
      std::copy(alcance, alcance + palabras_, Alcance(marco));
      if (p.clase == Clase::O) std::fill(Acumulado(marco), Acumulado(marco) + palabras_, 0);
      paso = operando;
      alcance = Alcance(marco);
    }
  }

  // The top frame takes the value of the operand it waited for.
  void Volver() {
    const size_t marco = marcos_.size() - 1;
    const Marco m = marcos_.back();
    const Paso& p = pasos_[static_cast<size_t>(m.paso)];
    uint64_t* alcance = Alcance(marco);
    uint64_t* acumulado = Acumulado(marco);
    if (p.clase == Clase::No) {
      if (m.negar)
        for (size_t w = 0; w < palabras_; ++w) valor_[w] = alcance[w] & ~valor_[w];
      marcos_.pop_back();
      return;
    }
    const bool o = p.clase == Clase::O;
    if (m.derechoPendiente) {
      if (o)
        for (size_t w = 0; w < palabras_; ++w) valor_[w] |= acumulado[w];
      marcos_.pop_back();
      return;
    }
    // The right operand is weighed only where the left one does not decide:
    // after false for "+", after true for "*".
    uint64_t queda = 0;
    for (size_t w = 0; w < palabras_; ++w) {
      if (o) acumulado[w] |= valor_[w];
      alcance[w] &= o ? ~valor_[w] : valor_[w];
      queda |= alcance[w];
    }
    if (queda == 0) {
      if (o) std::copy(acumulado, acumulado + palabras_, valor_.begin());
      else std::fill(valor_.begin(), valor_.end(), 0);
      marcos_.pop_back();
      return;
    }
    const int32_t derecho = p.derecho;
    if (pasos_[static_cast<size_t>(derecho)].clase == p.clase) {
      marcos_.back().paso = derecho;
      Entrar(derecho + 1, alcance);
    } else {
      marcos_.back().derechoPendiente = true;
      Entrar(derecho, alcance);
    }
  }

  // A fault counts from the first row that reaches it; of two on one row,
  // the first met in tree order.
  void Anotar(const TNodo* nodo, const uint64_t* alcance) {
    for (size_t w = 0; w < palabras_; ++w) {
      if (alcance[w] == 0) continue;
      const int64_t fila = static_cast<int64_t>((primeraPalabra_ + w) * 64) + std::countr_zero(alcance[w]);
      if (fila < filaFallo_) {
        filaFallo_ = fila;
        fallo_ = nodo;
      }
      return;
    }
  }

  int32_t numVar_;
  std::vector<Paso> pasos_;
  std::vector<const TNodo*> fallos_;
  size_t maxMarcos_ = 1;
  size_t totalPalabras_ = 1;
  size_t palabras_ = 1;  // rows weighed at a time, 64 to a word
  std::vector<uint64_t> todas_, valor_, mascaras_, variables_;
  std::vector<Marco> marcos_;
  size_t primeraPalabra_ = 0;
  int64_t filaFallo_ = INT64_MAX;
  const TNodo* fallo_ = nullptr;
};

}  // namespace

void FilasVerdaderas(const TNodo& raiz, const TLista<TqzString>& nombres, TLista<int>& filas) {
  TFilasVerdaderas(raiz, nombres).Agregar(filas);
}

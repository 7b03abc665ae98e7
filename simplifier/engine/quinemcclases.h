// The simplifier's own value types: exception value, string and list.
// Texts are Windows-1252 bytes; positions are 1-based.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

class TExcStd {
 public:
  static constexpr int LONGITUD_MAXIMA = 255;

  TExcStd(int32_t codigo, const char* texto);

  // Appends as much of the text as still fits in the 255 characters.
  void Anadir(const char* texto);

  int32_t Codigo;
  char Mensaje[LONGITUD_MAXIMA + 1];
};

class TqzString {
 public:
  TqzString() = default;
  TqzString(const char* texto);
  explicit TqzString(int32_t numero);
  TqzString(const TqzString& otro);
  TqzString& operator=(const TqzString& otro);
  TqzString(TqzString&& otro) noexcept = default;
  TqzString& operator=(TqzString&& otro) noexcept = default;

  bool operator==(const TqzString& otro) const;
  bool EsNulo() const { return !Datos; }
  // The characters, or "" for a null string; never null.
  const char* Cadena() const { return Datos ? Datos.get() : ""; }

  int32_t Longitud() const;
  char& operator[](int32_t i);
  char operator[](int32_t i) const;
  TqzString SubString(int32_t inicio, int32_t cuenta) const;
  void Truncar(int32_t posicion);
  void Rellenar(int32_t cuenta, char ch);
  int32_t ToInt() const;
  TqzString Token(int32_t n, const char* delimitadores) const;
  TqzString QuitarCaracteres(const char* conjunto) const;
  TqzString CompactarEspacios() const;
  void Reemplazar(const TqzString& buscado, const TqzString& reemplazo);
  bool Contiene(const TqzString& texto) const;
  int32_t ContarCaracteres(const char* conjunto) const;

  std::unique_ptr<char[]> Datos;
};

TqzString operator+(const TqzString& a, const TqzString& b);

// Resizes an owned array by delta slots, keeping its first numElementos;
// false, with nothing changed, when they would not fit.
template <typename T>
bool CambiarArreglo(std::unique_ptr<T[]>& elementos, int32_t numElementos, int32_t& capacidad, int32_t delta) {
  const int64_t nueva = int64_t{capacidad} + delta;
  if (nueva < numElementos || nueva > INT32_MAX) return false;
  auto nuevos = std::make_unique<T[]>(static_cast<size_t>(nueva));
  for (int32_t i = 0; i < numElementos; ++i) nuevos[i] = std::move(elementos[i]);
  elementos = std::move(nuevos);
  capacidad = static_cast<int32_t>(nueva);
  return true;
}

// Assignment shared by the owning lists: the target drops its array and
// takes the source's capacity (through its own CambiarCapacidad, with its own
// failure), then a copy of each element made by copiar.
template <typename Lista, typename Copiar>
Lista& AsignarLista(Lista& destino, const Lista& fuente, Copiar copiar) {
  if (&destino == &fuente) return destino;
  destino.Elementos.reset();
  destino.NumElementos = 0;
  destino.Capacidad = 0;
  destino.CambiarCapacidad(fuente.Capacidad);
  for (int32_t i = 0; i < fuente.NumElementos; ++i) destino.Elementos[i] = copiar(fuente.Elementos[i]);
  destino.NumElementos = fuente.NumElementos;
  return destino;
}

template <typename T>
class TLista {
 public:
  explicit TLista(int32_t capacidad = 100) { CambiarCapacidad(capacidad); }
  TLista(const TLista& otra) { *this = otra; }
  ~TLista() = default;

  TLista& operator=(const TLista& otra) {
    return AsignarLista(*this, otra, [](const T& elemento) { return elemento; });
  }

  void CambiarCapacidad(int32_t delta) {
    if (!CambiarArreglo(Elementos, NumElementos, Capacidad, delta))
      throw TExcStd(501,
                    "TLista:CambiarCapacidad->La nueva capacidad no es suficiente para "
                    "almacenar el contenido actual de la lista");
  }

  T& operator()(int32_t i) {
    Comprobar(i);
    return Elementos[i - 1];
  }
  const T& operator()(int32_t i) const {
    Comprobar(i);
    return Elementos[i - 1];
  }

  void Agregar(const T& elemento) {
    T copia(elemento);  // the element may live in this very list
    if (NumElementos >= Capacidad) CambiarCapacidad(10);
    Elementos[NumElementos] = std::move(copia);
    ++NumElementos;
  }

  void Vaciar() { NumElementos = 0; }

  bool Existe(const T& valor) const {
    for (int32_t i = 0; i < NumElementos; ++i)
      if (Elementos[i] == valor) return true;
    return false;
  }

  std::unique_ptr<T[]> Elementos;
  int32_t NumElementos = 0;
  int32_t Capacidad = 0;

 private:
  void Comprobar(int32_t i) const {
    if (i < 1 || i > NumElementos) throw TExcStd(502, "TLista:operator()->\xCDndice fuera de rango");
  }
};

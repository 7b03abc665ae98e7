/*
 * Implements the exception's bounded message and a string that tells null from empty. A string
 * owns one terminated buffer or none; equality and copying keep the two states apart, while
 * reading through Cadena sees "" for both. Methods that lengthen or rewrite the text build the
 * result first and then replace the buffer, so earlier pointers from Cadena end there. Truncar and
 * the writable index change the buffer in place.
 */
#include "simplifier/engine/quinemcclases.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

TExcStd::TExcStd(int32_t codigo, const char* texto) : Codigo(codigo) {
  // Anadir measures the present text, so the terminator has to be there first.
  Mensaje[0] = '\0';
  Anadir(texto);
}

void TExcStd::Anadir(const char* texto) {
  if (!texto) return;
  size_t usado = std::strlen(Mensaje);
  // With 250 characters used, 5 still fit; the array's extra byte keeps room for the terminator.
  const size_t cabe = LONGITUD_MAXIMA - usado;
  const size_t n = std::min(std::strlen(texto), cabe);
  std::memcpy(Mensaje + usado, texto, n);
  Mensaje[usado + n] = '\0';
}

namespace {

std::unique_ptr<char[]> Copiar(std::string_view texto) {
  auto datos = std::make_unique<char[]>(texto.size() + 1);
  std::memcpy(datos.get(), texto.data(), texto.size());
  // A view need not end in a terminator, so it is written here.
  datos[texto.size()] = '\0';
  return datos;
}

std::string_view Vista(const TqzString& s) { return std::string_view(s.Cadena()); }

// strchr also matches the terminator, hence the test for '\0'. A null set matches nothing, so
// Token then returns the whole text.
bool EnConjunto(char c, const char* conjunto) { return conjunto && c != '\0' && std::strchr(conjunto, c) != nullptr; }

}  // namespace

TqzString::TqzString(const char* texto) {
  if (texto) Datos = Copiar(texto);
}

TqzString::TqzString(int32_t numero) : Datos(Copiar(std::to_string(numero))) {}

TqzString::TqzString(const TqzString& otro) {
  if (otro.Datos) Datos = Copiar(Vista(otro));
}

TqzString& TqzString::operator=(const TqzString& otro) {
  if (this != &otro) Datos = otro.Datos ? Copiar(Vista(otro)) : nullptr;
  return *this;
}

bool TqzString::operator==(const TqzString& otro) const {
  // Null equals only null; it differs from "".
  if (!Datos || !otro.Datos) return !Datos && !otro.Datos;
  return Vista(*this) == Vista(otro);
}

int32_t TqzString::Longitud() const { return Datos ? static_cast<int32_t>(std::strlen(Datos.get())) : 0; }

char& TqzString::operator[](int32_t i) {
  if (i < 1 || i > Longitud()) throw TExcStd(10001, "TqzString::operator []->\xCDndice fuera de rango.");
  return Datos[i - 1];
}

char TqzString::operator[](int32_t i) const { return const_cast<TqzString&>(*this)[i]; }

TqzString TqzString::SubString(int32_t inicio, int32_t cuenta) const {
  const int32_t longitud = Longitud();
  if (inicio < 1 || inicio > longitud) throw TExcStd(10003, "TqzString::SubString -> \xCDndice fuera de rango.");
  // A negative count gives "", and a large one stops at the end: "ABCDE" from 4 for 10 characters
  // gives min(10, 2), so "DE".
  const int32_t n = std::min(std::max(cuenta, 0), longitud - inicio + 1);
  TqzString resultado;
  resultado.Datos = Copiar(Vista(*this).substr(inicio - 1, n));
  return resultado;
}

void TqzString::Truncar(int32_t posicion) {
  // Positions below 1 or past the text do nothing, so this cannot empty a string.
  if (posicion > 0 && posicion < Longitud()) Datos[posicion] = '\0';
}

void TqzString::Rellenar(int32_t cuenta, char ch) {
  if (cuenta < 1) return;
  // A null string is padded as if it were "" and is no longer null afterwards.
  std::string texto(Vista(*this));
  texto.append(static_cast<size_t>(cuenta), ch);
  Datos = Copiar(texto);
}

// Reads like a scanned "%d"; a number beyond int32 saturates, so range
// checks downstream refuse it instead of seeing a wrapped value.
int32_t TqzString::ToInt() const {
  static const char* const MENSAJE = "TqzString::ToInt -> Error al convertir a entero.";
  if (!Datos) throw TExcStd(10003, MENSAJE);
  const char* p = Datos.get();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negativo = false;
  if (*p == '+' || *p == '-') negativo = (*p++ == '-');
  if (*p < '0' || *p > '9') throw TExcStd(10004, MENSAJE);
  int64_t valor = 0;
  // The cap is one above INT32_MAX so that -2147483648 can still be read; a positive number is
  // lowered to INT32_MAX at the return. Capping at each digit also keeps valor from overflowing on
  // long input.
  for (; *p >= '0' && *p <= '9'; ++p) valor = std::min<int64_t>(valor * 10 + (*p - '0'), int64_t{INT32_MAX} + 1);
  if (negativo) return static_cast<int32_t>(-valor);
  return static_cast<int32_t>(std::min<int64_t>(valor, INT32_MAX));
}

TqzString operator+(const TqzString& a, const TqzString& b) {
  return TqzString((std::string(a.Cadena()) + b.Cadena()).c_str());
}

// Runs of delimiters count as one, so token 2 of "a,,b" is "b". An n below 1 gives the first
// token, and one past the last gives a null string.
TqzString TqzString::Token(int32_t n, const char* delimitadores) const {
  if (!Datos) return TqzString();
  const std::string_view texto = Vista(*this);
  int32_t numero = 0;
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && EnConjunto(texto[i], delimitadores)) ++i;
    if (i == texto.size()) break;
    const size_t inicio = i;
    while (i < texto.size() && !EnConjunto(texto[i], delimitadores)) ++i;
    if (++numero >= n) return TqzString(std::string(texto.substr(inicio, i - inicio)).c_str());
  }
  return TqzString();
}

TqzString TqzString::QuitarCaracteres(const char* conjunto) const {
  // Null and empty texts both return null, whereas a text that loses all its characters below
  // returns "".
  if (Longitud() == 0) return TqzString();
  std::string resultado;
  for (char c : Vista(*this))
    if (!EnConjunto(c, conjunto)) resultado += c;
  return TqzString(resultado.c_str());
}

TqzString TqzString::CompactarEspacios() const {
  if (Longitud() == 0) return TqzString();
  std::string resultado;
  bool blancoPendiente = false;
  for (char c : Vista(*this)) {
    if (c == ' ') {
      // A blank is held back until another character follows, and only once text has begun, so "
      // a   b " becomes "a b". Tabs are kept as they are.
      blancoPendiente = !resultado.empty();
      continue;
    }
    if (blancoPendiente) resultado += ' ';
    blancoPendiente = false;
    resultado += c;
  }
  return TqzString(resultado.c_str());
}

void TqzString::Reemplazar(const TqzString& buscado, const TqzString& reemplazo) {
  const std::string_view patron = Vista(buscado);
  if (!Datos || patron.empty()) return;
  const std::string_view texto = Vista(*this);
  std::string resultado;
  size_t i = 0;
  while (i < texto.size()) {
    // Matches are taken left to right and the replacement is not searched again: in "aaa", "aa"
    // replaced by "b" gives "ba".
    if (texto.substr(i, patron.size()) == patron) {
      resultado += reemplazo.Cadena();
      i += patron.size();
    } else {
      resultado += texto[i++];
    }
  }
  // texto still looks into the old buffer, as patron does when buscado is this same string, so the
  // buffer is replaced last.
  Datos = Copiar(resultado);
}

bool TqzString::Contiene(const TqzString& texto) const {
  // An empty or null texto is found in every string, a null one included.
  return Vista(*this).find(Vista(texto)) != std::string_view::npos;
}

int32_t TqzString::ContarCaracteres(const char* conjunto) const {
  int32_t cuenta = 0;
  for (char c : Vista(*this)) cuenta += EnConjunto(c, conjunto) ? 1 : 0;
  return cuenta;
}

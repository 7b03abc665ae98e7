// Helpers shared by the engine tests: thrown values and lists read back as
// UTF-8.
#pragma once

#include "platform/text1252/text1252.h"
#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/impllista.h"
#include "simplifier/engine/quinemcclases.h"

#include <string>
#include <vector>

// The default message marks an action that threw nothing, so it cannot be confused with an
// exception whose message is empty.
struct ExcLeida {
  int codigo = 0;
  std::string mensaje = "<no exception>";
};

// Catches TExcStd alone; anything else thrown goes on to the caller. The message is converted
// while the exception still exists.
template <typename F>
ExcLeida ExcStdDe(F&& accion) {
  try {
    accion();
  } catch (const TExcStd& e) {
    return {e.Codigo, Cp1252AUtf8(e.Mensaje)};
  }
  return {};
}

// For the engine's plain texts, such as MINTERM_FUERA_DE_RANGO, which are thrown as const char*. A
// TExcStd is not caught here.
template <typename F>
std::string TextoLanzadoPor(F&& accion) {
  try {
    accion();
  } catch (const char* texto) {
    return Cp1252AUtf8(texto);
  }
  return "<no exception>";
}

inline std::string Utf8(const TqzString& s) { return Cp1252AUtf8(s.Cadena()); }

inline std::vector<std::string> TextosDeLista(const TLista<TqzString>& lista) {
  std::vector<std::string> textos;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) textos.push_back(Utf8(lista(i)));
  return textos;
}

inline std::vector<std::string> TextosDeLista(const TListaImp& lista) {
  std::vector<std::string> textos;
  TqzString s;
  for (int32_t i = 1; i <= lista.NumElementos; ++i) {
    lista(i)->Texto(s);
    textos.push_back(s.Cadena());
  }
  return textos;
}

// A function named "F" over the given names, with its rows.
inline TFunLogicaCan FuncionDe(const std::vector<std::string>& variables, const std::vector<int>& minterminos,
                               const std::vector<int>& indiferencias = {}) {
  TFunLogicaCan f(0);
  // The size comes first, since names and rows are placed within it. The first name is the highest
  // bit: over X, Y, Z, row 6 is X = 1, Y = 1, Z = 0.
  f.CambiarNumVar(static_cast<int32_t>(variables.size()));
  for (size_t i = 0; i < variables.size(); ++i) f.CambiarNombreVar(variables[i].c_str(), static_cast<int32_t>(i + 1));
  f.Nombre = "F";
  for (int m : minterminos) f.AgregarMinterm(m);
  for (int d : indiferencias) f.AgregarIndiferencia(d);
  return f;
}

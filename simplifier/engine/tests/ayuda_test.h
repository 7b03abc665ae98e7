// Helpers shared by the engine tests: thrown values read back as UTF-8.
#pragma once

#include "simplifier/engine/quinemcclases.h"
#include "simplifier/engine/texto1252.h"

#include <string>

struct ExcLeida {
    int codigo = 0;
    std::string mensaje = "<no exception>";
};

template <typename F>
ExcLeida ExcStdDe(F&& accion)
{
    try {
        accion();
    } catch (const TExcStd& e) {
        return {e.Codigo, Cp1252AUtf8(e.Mensaje)};
    }
    return {};
}

template <typename F>
std::string TextoLanzadoPor(F&& accion)
{
    try {
        accion();
    } catch (const char* texto) {
        return Cp1252AUtf8(texto);
    }
    return "<no exception>";
}

inline std::string Utf8(const TqzString& s)
{
    return Cp1252AUtf8(s.Cadena());
}

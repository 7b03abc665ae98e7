// The program's picture (PNG), built into the program.
#pragma once

#include <cstddef>

extern const unsigned char ImagenPrograma[];
extern const std::size_t TamanoImagenPrograma;

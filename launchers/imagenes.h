// The pictures of the launchers (PNG files in imagenes/), built into the programs.
#pragma once

#include <cstddef>

extern const unsigned char PngEjemplo1[], PngEjemplo2[], PngEjemplo3[], PngEjemplo4[], PngEjemplo5[], PngEjemplo6[],
    PngEjemplo7[], PngEjemplo8[], PngPrograma[];
extern const std::size_t TamanoPngEjemplo1, TamanoPngEjemplo2, TamanoPngEjemplo3, TamanoPngEjemplo4, TamanoPngEjemplo5,
    TamanoPngEjemplo6, TamanoPngEjemplo7, TamanoPngEjemplo8, TamanoPngPrograma;

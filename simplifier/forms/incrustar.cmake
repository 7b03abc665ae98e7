# Writes the bytes of ENTRADA as the array ImagenPrograma in SALIDA.
file(READ ${ENTRADA} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE ${SALIDA}
  "#include \"simplifier/forms/imagenprograma.h\"\n\n"
  "const unsigned char ImagenPrograma[] = {${bytes}};\n"
  "const std::size_t TamanoImagenPrograma = ${size};\n")

# Builds a file's bytes into a program, so that a program's pictures ship as
# image files in the sources and need nothing beside the executable.
#
# embed_file(<source.cpp> INPUT <file> HEADER <header> DATA <array> SIZE <name>)
# writes <source.cpp> at build time, defining `const unsigned char <array>[]`
# and `const std::size_t <name>` as <header> declares them. Add <source.cpp>
# to the target that uses them.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${INPUT} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  file(WRITE ${OUTPUT}
    "#include \"${HEADER}\"\n\n"
    "const unsigned char ${DATA}[] = {${bytes}};\n"
    "const std::size_t ${SIZE} = ${size};\n")
  return()
endif()

function(embed_file output)
  cmake_parse_arguments(E "" "INPUT;HEADER;DATA;SIZE" "" ${ARGN})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${output} -DHEADER=${E_HEADER}
            -DDATA=${E_DATA} -DSIZE=${E_SIZE} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${E_INPUT} ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
endfunction()

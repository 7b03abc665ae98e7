# libFuzzer targets live in a fuzz/ folder beside the reader they feed, each
# with a seeds/ folder of inputs taken from the tests. fuzz.sh builds and runs them.

add_custom_target(fuzzers)
set(FUZZ_MANIFEST ${CMAKE_BINARY_DIR}/fuzzers.txt)
file(WRITE ${FUZZ_MANIFEST} "")

# add_project_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# The manifest pairs each target with its seed folder, seeds/<name>.
function(add_project_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_${name})
  file(APPEND ${FUZZ_MANIFEST} "${name} ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name}\n")
endfunction()

foreach(dir
    simulator/tools/asm/fuzz
    simulator/tools/loader/fuzz
    simulator/config/fuzz
    simulator/core/fuzz
    simplifier/engine/fuzz
    launchers/fuzz)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/fuzzers/${dir})
  endif()
endforeach()

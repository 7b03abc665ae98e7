include(GoogleTest)

# Each test program's main runs its tests, or one child role of them
# (test_support/child_process.h); a program may bring a main of its own.
add_library(project_test_main STATIC ${PROJECT_SOURCE_DIR}/test_support/test_main.cpp)
target_link_libraries(project_test_main PUBLIC GTest::gtest)

# add_project_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds a GoogleTest program and registers each of its tests with ctest.
# GUI tests run headless: the offscreen platform is set for every test.
# Pictures a test renders go to one folder of the build tree (test_support/test_pictures.h).
function(add_project_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock project_test_main)
  target_compile_definitions(${name} PRIVATE TEST_PICTURE_DIR="${CMAKE_BINARY_DIR}/test-pictures")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

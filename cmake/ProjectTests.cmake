include(GoogleTest)

# add_project_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds a GoogleTest program and registers each of its tests with ctest.
# GUI tests run headless: the offscreen platform is set for every test.
# Pictures a test renders go to one folder of the build tree (test_support/test_pictures.h).
function(add_project_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TEST_PICTURE_DIR="${CMAKE_BINARY_DIR}/test-pictures")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

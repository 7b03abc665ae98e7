#pragma once
// Every picture a test renders lands in one folder of the build tree, named by
// the build, so no test writes beside the sources or into whatever folder it
// happens to be started from. Plain C++ so that any test, a layer's or a
// program's, can use it without reaching another room.

#include <filesystem>
#include <string>

#ifndef TEST_PICTURE_DIR
#error "TEST_PICTURE_DIR is defined for every test program by add_project_test"
#endif

// A name may carry subfolders ("launcher_forms/form1.png"); they are made.
inline std::string TestPicturePath(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(TEST_PICTURE_DIR) / name;
  std::filesystem::create_directories(path.parent_path());
  return path.string();
}

// GoogleTest entry for tests that need the toolkit, started as a launcher's
// main starts it; headless by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vbrt/program.h"
#include "test_support/child_process.h"

int main(int argc, char** argv) {
  if (const auto status = child_process::RunRoleIfAsked(argc, argv)) return *status;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  const std::string name = std::filesystem::path(argv[0]).filename().string();
  vbrt::Program program(argc, argv, name.c_str(), "1.00");
  return RUN_ALL_TESTS();
}

// The entry of every test program: a run started for a child role runs the
// role alone; any other runs the tests.
#include <gtest/gtest.h>

#include "test_support/child_process.h"

int main(int argc, char** argv) {
  if (const auto status = child_process::RunRoleIfAsked(argc, argv)) return *status;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

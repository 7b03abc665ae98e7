// The workbench's tests share one application, the one TAVRIN's main makes,
// made before the first test.
#include <gtest/gtest.h>

#include "platform/win32/application.h"
#include "platform/win32/testing.h"

namespace {

class QtApp : public ::testing::Environment {
 public:
  // TAVRIN speaks English whatever the locale: its tests run under the
  // Spanish one of a lab's users.
  void SetUp() override {
    qputenv("LC_ALL", "es_ES.UTF-8");
    app_ = new Win32Application(argc_, argv_);
  }
  void TearDown() override {
    Win32DestroyAllWindows();
    delete app_;
  }

 private:
  int argc_ = 1;
  char program_[16] = "workbench_test";
  char* argv_[2] = {program_, nullptr};
  Win32Application* app_ = nullptr;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace

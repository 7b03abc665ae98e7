// Every test program of the layer runs inside one application, the one a
// program's main makes.
#include "platform/win32/application.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The programs speak English whatever the locale: their tests run
    // under the Spanish one of a lab's users.
    qputenv("LC_ALL", "es_ES.UTF-8");
    app_ = new Win32Application(argc_, argv_);
  }
  void TearDown() override {
    Win32DestroyAllWindows();
    delete app_;
  }

 private:
  int argc_ = 1;
  char name_[16] = "plat_win32_test";
  char* argv_[2] = {name_, nullptr};
  Win32Application* app_ = nullptr;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

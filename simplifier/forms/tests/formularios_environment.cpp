// Every test program of the forms starts the application and creates the
// program's forms once, as the program does.
#include "platform/vcl/forms.h"
#include "simplifier/forms/formmain.h"
#include "simplifier/forms/winmain.h"

#include <gtest/gtest.h>

namespace {

class FormulariosEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Application->Initialize();
    CrearFormularios();
    FormMain->Show();
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new FormulariosEnvironment);

}  // namespace

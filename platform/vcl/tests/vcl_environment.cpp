// Every test program of the layer starts the application object once.
#include "platform/vcl/tests/test_form.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

class VclEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Application->Initialize(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new VclEnvironment);

}  // namespace

// As the user clicks: through Qt, so the layer's event boundary is crossed.
void UserClick(TControl* button) { static_cast<QAbstractButton*>(button->Handle())->click(); }

// Every test program of the layer starts the application object once.
#include "platform/vcl/forms.h"

#include <gtest/gtest.h>

namespace {

class VclEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Application->Initialize(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new VclEnvironment);

}  // namespace

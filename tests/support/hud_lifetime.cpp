// Every test program holds the HUD as the running game does between start-up and shutdown: built before the
// first test, torn down after the last.
#include <gtest/gtest.h>

#include "campaign/hud.h"

namespace karvossa::testing {
namespace {

class HudLifetime final : public ::testing::Environment {
 public:
  void SetUp() override { createHud(); }
  void TearDown() override { destroyHud(); }
};

[[maybe_unused]] ::testing::Environment* const hudLifetime = ::testing::AddGlobalTestEnvironment(new HudLifetime);

}  // namespace
}  // namespace karvossa::testing

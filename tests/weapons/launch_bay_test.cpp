// The launch bay rides on the carrier's render pose and is gone once the carrier moves or is gone.
#include "weapons/launch_bay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/weapon_range.h"

namespace karvossa {
namespace {

using test::objectsOf;

class LaunchBayTest : public ::testing::Test {
 protected:
  LaunchBayTest() { bay.setAttachment({1, 2, 3}, Matrix3::fromForwardUp({1, 0, 0}, {0, 1, 0})); }

  bool bayExists() const { return !objectsOf<LaunchBay>(range.flight).empty(); }

  test::WeaponRange range;
  Ship& carrier = range.ship({10, 0, -40});
  LaunchBay& bay = *new LaunchBay(range.flight, carrier);
};

TEST_F(LaunchBayTest, TheBaySitsOnTheCarriersRenderPose) {
  const Matrix3 turned = Matrix3::fromForwardUp(Vector3(0, 0.3f, -1).normalized(), {0, 1, 0});
  carrier.setOrientation(turned);
  EffectList& list = range.flight.effectList;
  list.setView({{}, Matrix3()}, 0.7f);
  carrier.collect(range.flight.time(), list);
  bay.collect(range.flight.time(), list);
  const Vector3 expected = carrier.renderPosition() + turned.transform({1, 2, 3});
  EXPECT_NEAR(length(bay.worldPosition() - expected), 0, 1e-5f);
  const Matrix3 orientation = turned * Matrix3::fromForwardUp({1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(length(bay.worldOrientation().c2 - orientation.c2), 0, 1e-5f);
  EXPECT_NE(std::find(list.opaque().begin(), list.opaque().end(), &bay), list.opaque().end());
}

TEST_F(LaunchBayTest, TheBayIsGoneInTheFirstStepInWhichTheCarrierMoves) {
  range.runSeconds(1);
  ASSERT_TRUE(bayExists()) << "a carrier at rest keeps it";
  range.pilot(carrier).throttle = 0.01f;
  range.runSteps(1);
  ASSERT_NE(carrier.velocity(), Vector3());
  EXPECT_FALSE(bayExists());
}

TEST_F(LaunchBayTest, TheBayIsGoneWithTheCarrier) {
  delete &carrier;
  range.runSteps(1);
  EXPECT_FALSE(bayExists());
}

}  // namespace
}  // namespace karvossa

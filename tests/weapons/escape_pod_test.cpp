// Escape pods: ejected by dying Earth fighters with the wreck's motion, gone once away from the camera or
// outside the asteroid field's active cells.
#include "weapons/escape_pod.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/weapons/armed_ships.h"
#include "tests/weapons/device_services.h"
#include "tests/weapons/weapon_range.h"

namespace karvossa {
namespace {

using test::objectsOf;

class EscapePodTest : public ::testing::Test {
 protected:
  test::DeviceServices services;
  test::WeaponRange range;
};

Ship& kill(Ship& ship) {
  DamageInfo hit;
  hit.amount = 1000;
  hit.kind = DamageKind::Projectile;
  ship.takeDamage(hit);
  return ship;
}

TEST_F(EscapePodTest, OnlyDyingEarthFightersEjectAPodThatTakesOverTheirMotion) {
  struct Case {
    int32_t race;
    uint32_t flags;
    Vector3 position;
  };
  const Case cases[] = {{1, ShipSmallCruiser, {-6, 0, -5}}, {2, ShipFighter, {6, 0, -5}}, {1, ShipFighter, {0, 0, -5}}};
  std::vector<std::unique_ptr<test::TestShipType>> types;
  for (const Case& c : cases) {
    types.push_back(std::make_unique<test::TestShipType>());
    types.back()->type.race = c.race;
    types.back()->type.flags = c.flags;
    kill(*new Ship(range.flight, types.back()->type, c.position));
  }
  Ship& earthFighter = *objectsOf<Ship>(range.flight).back();
  Vector3 lastVelocity, lastSpin;
  Matrix3 lastOrientation;
  while (!objectsOf<Ship>(range.flight).empty()) {
    lastVelocity = earthFighter.velocity();
    lastSpin = earthFighter.angularVelocity();
    lastOrientation = earthFighter.orientation();
    range.runSteps(1);
  }
  const std::vector<EscapePod*> pods = objectsOf<EscapePod>(range.flight);
  ASSERT_EQ(pods.size(), 1u);
  EscapePod& pod = *pods.front();
  // Ejected in the wreck's last step, before its own first one.
  EXPECT_NEAR(length(pod.velocity() - lastVelocity), 0, 1e-4f);
  EXPECT_NEAR(length(pod.angularVelocity() - lastSpin), 0, 1e-4f);
  EXPECT_NEAR(length(pod.orientation().c2 - lastOrientation.c2), 0, 0.05f);
  EXPECT_GT(length(pod.angularVelocity()), 0) << "the wreck's death spin";
  EXPECT_FLOAT_EQ(pod.spawnTime(), range.flight.time());
  EXPECT_EQ(pod.damageable(), nullptr);
}

TEST_F(EscapePodTest, APodFarFromTheCameraIsGoneAtTheNextStep) {
  auto& near = *new EscapePod(range.flight, {0, 17, 0});
  new EscapePod(range.flight, {0, -17.4f, 0});
  range.runSteps(1);
  EXPECT_EQ(objectsOf<EscapePod>(range.flight), std::vector<EscapePod*>{&near});
}

TEST_F(EscapePodTest, APodOutsideTheFieldsActiveCellsIsGoneEvenNearTheCamera) {
  range.flight.createAsteroidField(1, 0, {6000, 0, 0}, 400);
  new EscapePod(range.flight, {0, 0, -5});
  range.runSteps(1);
  EXPECT_TRUE(objectsOf<EscapePod>(range.flight).empty());
}

TEST_F(EscapePodTest, APodBouncesOffABody) {
  range.rock({0, 0, -8}, 2).setMass(1000, 0.001f);
  EscapePod& pod = *new EscapePod(range.flight, {0, 0, -5});
  pod.setVelocity({0, 0, -6});
  range.runSeconds(1);
  ASSERT_EQ(objectsOf<EscapePod>(range.flight).size(), 1u);
  EXPECT_GT(pod.velocity().z, 0);
}

}  // namespace
}  // namespace karvossa

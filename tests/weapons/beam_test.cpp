#include <gtest/gtest.h>

#include <cmath>

#include "tests/weapons/weapon_range.h"
#include "weapons/beam_gun.h"

namespace karvossa {
namespace {

using test::WeaponRange;

WeaponMount beamMount(float cosHalfCone) {
  WeaponMount mount;
  mount.position = {0, 0, -3};
  mount.cosHalfCone = cosHalfCone;
  return mount;
}

float angleBetween(Vector3 a, Vector3 b) { return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)); }

class BeamTest : public ::testing::Test {
 protected:
  BeamTest() {
    spec.FireInterval = 3;
    spec.StartDuration = 0.5f;
    spec.BeamDuration = 1;
    spec.BeamLength = 100;
    spec.BeamMaxTargetLength = 150;
    spec.BeamWidth = 2;
    spec.BeamDamage = 10;
    // A quarter turn per second: 3 degrees per step.
    spec.beamTurnCos = std::cos(3.14159265f / 60);
    spec.beamTurnSin = std::sin(3.14159265f / 60);
  }

  BeamMediumGun& turret(float cosHalfCone = -1) {
    auto& gun = *new BeamMediumGun(shooter, beamMount(cosHalfCone), spec);
    gun.setTrigger(true);
    return gun;
  }
  Vector3 beamInWorld(const BeamGun& gun) const { return gun.worldOrientation.transform(gun.beamDirection); }

  WeaponRange range;
  Ship& shooter = range.ship({}, &range.blue);
  BeamSpec spec;
};

TEST_F(BeamTest, TheTargetNearestTheFullLengthAndInTheConeIsChosen) {
  struct Case {
    const char* name;
    Vector3 first, second;
    int chosen;  // 0 none, 1 or 2
  };
  const Case cases[] = {
      {"full length beats near", {0, 0, -33}, {5, 0, -103}, 2},
      {"beyond the target reach", {0, 0, -160}, {0, 0, -200}, 0},
      {"outside the widest cone", {100, 0, 0}, {0, 0, -60}, 2},
      {"behind the shooter", {0, 0, 60}, {0, 0, 90}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponRange local;
    Ship& owner = local.ship({}, &local.blue);
    Ship& first = local.ship(c.first, &local.red);
    Ship& second = local.ship(c.second, &local.red);
    auto& gun = *new BeamMediumGun(owner, beamMount(-1), spec);
    gun.setTrigger(true);
    local.runSteps(2);
    Ship* expected = c.chosen == 1 ? &first : c.chosen == 2 ? &second : nullptr;
    EXPECT_EQ(gun.target.object(), expected);
    // Without a target nothing fires and the next request tries again.
    EXPECT_EQ(gun.beamEndTime > 0, expected != nullptr);
  }
}

TEST_F(BeamTest, AShipBehindAnObstacleIsPassedOver) {
  // The poorer candidate first, so that the better one behind the rock is listed after it.
  Ship& open = range.ship({30, 0, -60}, &range.red);
  Ship& hidden = range.ship({0, 0, -100}, &range.red);
  range.rock({0, 0, -50}, 5);
  auto& gun = turret();
  range.runSteps(2);
  EXPECT_NE(gun.target.object(), &hidden);
  EXPECT_EQ(gun.target.object(), &open);
}

TEST_F(BeamTest, TheBeamSweepsAtItsTurnRateAndSnapsOnWithinOneStep) {
  Ship& aimed = range.ship({0, 0, -60}, &range.red);
  auto& gun = turret();
  range.runSteps(2);
  ASSERT_EQ(gun.target.object(), &aimed);
  // 45 degrees off the beam: 15 steps of 3 degrees.
  aimed.setPosition(gun.worldPosition + Vector3(std::sin(0.7853982f), 0, -std::cos(0.7853982f)) * 60);
  aimed.setVelocity({});
  range.runSteps(7);
  const Vector3 wanted = (aimed.position() - gun.worldPosition).normalized();
  EXPECT_NEAR(angleBetween(beamInWorld(gun), wanted), 0.7853982f - 7 * 3.14159265f / 60, 0.01f);
  range.runSteps(9);
  EXPECT_NEAR(angleBetween(beamInWorld(gun), wanted), 0, 1e-3f);
}

TEST_F(BeamTest, TheBeamStopsAtTheEdgeOfTheCone) {
  Ship& aimed = range.ship({0, 0, -60}, &range.red);
  auto& gun = turret();
  range.runSteps(2);
  // Now 85 degrees off the firing axis, beyond the widest cone of about 70.
  aimed.setPosition(gun.worldPosition + Vector3(std::sin(1.4835f), 0, -std::cos(1.4835f)) * 60);
  aimed.setVelocity({});
  float widest = 0;
  for (int step = 0; step < 30 && range.flight.time() < gun.beamEndTime; ++step) {
    range.runSteps(1);
    widest = std::max(widest, angleBetween(beamInWorld(gun), gun.firingAxis()));
  }
  EXPECT_GT(std::cos(widest), 0.3402f);
  EXPECT_GT(widest, std::acos(0.3402f) - 3.14159265f / 60);
}

TEST_F(BeamTest, AFixedBeamHoldsTheMountAxis) {
  range.ship({20, 0, -60}, &range.red);
  auto& gun = *new BeamMediumGun(shooter, beamMount(1), spec);
  gun.requestFire(0);
  range.runSeconds(1);
  EXPECT_EQ(gun.target.object(), nullptr);
  EXPECT_NEAR(dot(beamInWorld(gun), gun.firingAxis()), 1, 1e-6f);
}

TEST_F(BeamTest, TheCapsuleDamagesAndPushesWhatItTouchesEveryThreeTenths) {
  test::TargetBody& inside = range.target({1.5f, 0, -40}, 1);
  test::TargetBody& outside = range.target({4, 0, -60}, 1);
  test::TargetBody& racing = range.target({0, 0, -60}, 1);
  racing.setVelocity({0, 0, -40});
  auto& gun = *new BeamMediumGun(shooter, beamMount(1), spec);
  gun.requestFire(0);
  range.runSteps(1);
  const float fired = gun.fireTime;

  range.runSteps(14);
  EXPECT_TRUE(inside.hits.empty()) << "no damage while charging";
  range.runSteps(2);
  ASSERT_EQ(inside.hits.size(), 1u);
  EXPECT_EQ(inside.hits[0].kind, DamageKind::Beam);
  EXPECT_FLOAT_EQ(inside.hits[0].amount, 3);
  EXPECT_NEAR(dot(inside.hits[0].direction, gun.firingAxis()), 1, 1e-6f);
  ASSERT_FALSE(inside.timedForces().empty());
  EXPECT_NEAR(dot(inside.timedForces().back().force, gun.firingAxis()), 1, 1e-5f);
  EXPECT_NEAR(length(inside.timedForces().back().torque), 0.05f, 1e-5f);
  // Racing along the beam faster than 30: damaged, not pushed.
  ASSERT_EQ(racing.hits.size(), 1u);
  ASSERT_FALSE(racing.timedForces().empty());
  EXPECT_EQ(racing.timedForces().back().force, Vector3());

  range.runSeconds(1.5f);
  EXPECT_TRUE(outside.hits.empty());
  EXPECT_GE(inside.hits.size(), 3u);
  EXPECT_LE(inside.hits.size(), 4u);
  EXPECT_GT(inside.hits[1].amount, 0);
  EXPECT_LT(range.flight.time(), fired + spec.FireInterval);
  EXPECT_EQ(range.pilot(shooter).stats.enemyHits, 0);
}

// A turret behind the hull's flank: straight ahead its line of sight passes the hull, but its beam, 2 wide,
// would graze it. It never fires there, and a beam on a ship off to the side stops short when the ship moves there.
TEST_F(BeamTest, ABeamNeverFiresThroughItsOwnHull) {
  WeaponMount flank = beamMount(-1);
  flank.position = {1.5f, 0, 1.5f};
  auto& gun = *new BeamMediumGun(shooter, flank, spec);
  Ship& ahead = range.ship({1.5f, 0, -60}, &range.red);
  gun.setTrigger(true);
  range.runSeconds(1);
  EXPECT_EQ(gun.target.object(), nullptr);
  EXPECT_LT(gun.beamEndTime, 0);

  ahead.setPosition({30, 0, -60});
  range.runSteps(2);
  ASSERT_EQ(gun.target.object(), &ahead);
  ahead.setPosition({1.5f, 0, -60});
  while (range.flight.time() < gun.beamEndTime) range.runSteps(1);
  EXPECT_EQ(ahead.health(), 100) << "the beam never reached it";
  EXPECT_GT(angleBetween(beamInWorld(gun), gun.firingAxis()), 0.15f);
}

TEST_F(BeamTest, FastBeamPulsesStartOneSpacingApartAndAreCutAtTheMuzzle) {
  PulseBeamSpec pulses;
  pulses.StartDuration = 0.5f;
  pulses.BeamLength = 100;
  pulses.PulseCount = 3;
  pulses.PulseDuration = 0.5f;
  pulses.PulseLength = 20;
  pulses.EndDuration = 0.1f;
  pulses.pulseSpacing = 0.2f;
  struct Case {
    float age;
    size_t count;
    BeamPulse first;
  };
  const Case cases[] = {
      {0.5f, 0, {}},
      {0.55f, 1, {10, 0, 1}},      // still leaving the muzzle: cut there
      {0.75f, 2, {50, 30, 1}},     // the second pulse is 0.05 s out
      {0.88f, 2, {76, 56, 1}},     // the third one is due only at 0.9
      {0.95f, 3, {90, 70, 0.5f}},  // the first one fades over the last tenth
      {1.05f, 2, {70, 50, 1}},     // the first one is over
      {1.45f, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    const std::vector<BeamPulse> out = fastBeamPulses(pulses, c.age);
    ASSERT_EQ(out.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_NEAR(out[0].head, c.first.head, 1e-3f);
    EXPECT_NEAR(out[0].tail, c.first.tail, 1e-3f);
    EXPECT_NEAR(out[0].alpha, c.first.alpha, 1e-3f);
  }
}

}  // namespace
}  // namespace karvossa

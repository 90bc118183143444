/*
 * Flies one ship with a beam mount on a firing range, in fixed steps, and checks when the beam
 * starts, ends and may start again, and what it hits. The fixture writes its own numbers into the
 * shared beam spec, builds the ship from them and resets the specs afterwards. The tests hold or
 * release the pilot's trigger, let the range run, then read the beam's public times and the hits
 * the target recorded.
 */
#include "weapons/fighter_beam.h"

#include <gtest/gtest.h>

#include "tests/weapons/armed_ships.h"
#include "world/message.h"
#include "world/weapon_catalog.h"

namespace karvossa {
namespace {

using test::noseMount;

constexpr int32_t kFighter = weaponNumber(WeaponType::Fighter);
constexpr int32_t kBeam = weaponLevel(FighterWeapon::Beam);
constexpr float kStep = 1.0f / 30;

// Gives the ship a stats record of its own, so that a test can read the damage credited to the
// pilot.
class BeamPilot : public test::TriggerPilot {
 public:
  PilotStats* pilotStats() override { return &stats; }
  PilotStats stats;
};

class FighterBeamTest : public ::testing::Test {
 protected:
  FighterBeamTest() {
    BeamSpec& spec = sections::FighterBeam;
    spec.FireInterval = 3;
    spec.StartDuration = 0.3f;
    spec.StartTracerWidth = 0.05f;
    spec.BeamDuration = 2;
    spec.BeamLength = 80;
    spec.BeamWidth = 0.4f;
    spec.BeamDamage = 30;
    // The mounts have to be in the type before the ship is built, since construction arms it from
    // them.
    range.boxType.type.weaponMounts = {noseMount(kFighter, kBeam)};
    ship = new Ship(range.flight, range.boxType.type, {});
    ship->attachController(&pilot);
    ship->setTeam(&range.blue);
  }
  ~FighterBeamTest() override { resetWeaponSpecs(); }

  FighterBeam& beam() const { return dynamic_cast<FighterBeam&>(*ship->weapons().at(0)); }
  // The comparison is strict: a beam whose end time equals the clock is already off, which is how
  // a cut beam reads.
  bool beamOn() const { return range.flight.time() < beam().beamEndTime; }
  void hold(float seconds) {
    pilot.primary = true;
    range.runSeconds(seconds);
  }
  void release(int steps) {
    pilot.primary = false;
    range.runSteps(steps);
  }

  test::ArmedShips services;
  // Members are destroyed in reverse order, so the range and its flight go before the pilot
  // attached to the ship.
  BeamPilot pilot;
  test::WeaponRange range;
  Ship* ship = nullptr;
};

TEST_F(FighterBeamTest, TheFactoryBuildsAPrimaryBeamWhoseFirstMountPlaysTheLoop) {
  range.boxType.type.weaponMounts = {noseMount(kFighter, kBeam, -1), noseMount(kFighter, kBeam, 1)};
  Ship& pair = *new Ship(range.flight, range.boxType.type, {0, 50, 0});
  ASSERT_EQ(pair.weapons().size(), 2u);
  const auto& first = dynamic_cast<const FighterBeam&>(*pair.weapons()[0]);
  const auto& second = dynamic_cast<const FighterBeam&>(*pair.weapons()[1]);
  EXPECT_FALSE(first.isSecondary());
  EXPECT_FLOAT_EQ(first.getCharge(), 0);
  EXPECT_EQ(&first.getSpec(), &sections::FighterBeam);
  EXPECT_TRUE(first.soundOwner);
  EXPECT_FALSE(second.soundOwner);
}

TEST_F(FighterBeamTest, AHeldBeamLastsItsStartAndBeamDurations) {
  hold(kStep);
  const float fired = beam().fireTime;
  EXPECT_NEAR(fired, range.flight.time(), 1e-5f);
  EXPECT_NEAR(beam().beamEndTime - fired, 2.3f, 1e-5f);
  int stepsOn = 0;
  // 2.3 seconds are 69 steps; the tolerance of a step and a half allows for rounding at either
  // end.
  while (beamOn()) {
    hold(kStep);
    ++stepsOn;
  }
  EXPECT_NEAR(stepsOn * kStep, 2.3f, 1.5f * kStep);
  EXPECT_FLOAT_EQ(beam().fireTime, fired);
}

TEST_F(FighterBeamTest, AReleasedBeamGoesOutAtOnceAndTheWeaponWaitsASecond) {
  hold(0.5f);
  ASSERT_TRUE(beamOn());
  const float fired = beam().fireTime;
  release(1);
  const float cut = range.flight.time();
  EXPECT_FLOAT_EQ(beam().beamEndTime, cut);
  EXPECT_FALSE(beamOn());
  // 0.9 s after the cut the weapon still waits, and 0.2 s more takes it past the second. The wait
  // counts from the cut, not from the shot, whose interval of 3 s would last longer.
  hold(0.9f);
  EXPECT_FLOAT_EQ(beam().fireTime, fired);
  hold(0.2f);
  EXPECT_GT(beam().fireTime, fired);
  EXPECT_NEAR(beam().fireTime - cut, 1, 1.5f * kStep);
}

TEST_F(FighterBeamTest, AWeaponsOffMessageCutsTheBeamAtOnce) {
  hold(0.5f);
  const float until = range.flight.time() + 2;
  EXPECT_TRUE(beam().handleMessage(Message::weaponsOffIn(ship->position(), 5, until)));
  hold(kStep);
  EXPECT_FALSE(beamOn());
  // Off until the end, then the second's wait of a cut beam.
  for (int step = 0; step < 120 && !beamOn(); ++step) hold(kStep);
  ASSERT_TRUE(beamOn());
  EXPECT_NEAR(beam().fireTime - until, 1, 1.5f * kStep);
}

TEST_F(FighterBeamTest, ABeamTouchingATargetForASecondDeliversItsDamagePerSecond) {
  test::TargetBody& target = range.target({0, 0, -20}, 2);
  hold(kStep);
  hold(kStep);
  ASSERT_EQ(target.hits.size(), 1u);
  EXPECT_EQ(beam().sparks.liveCount, 3);
  hold(1 - 2 * kStep);
  // Hits arrive a step late: two held steps gave one. The trigger is held for 30 steps in all, and
  // the steps after release bring in the last hit, each worth 30 / 30 = 1.
  release(2);
  ASSERT_EQ(target.hits.size(), 30u);
  for (const DamageInfo& hit : target.hits) {
    EXPECT_FLOAT_EQ(hit.amount, 1);
    EXPECT_EQ(hit.kind, DamageKind::Beam);
    EXPECT_EQ(hit.attacker, ship);
    EXPECT_LT(length(hit.direction - Vector3(0, 0, -1)), 1e-5f);
    EXPECT_NEAR(hit.point.z, -18, 1e-3f);
  }
  // What the target counted as applied, half of it, is credited.
  EXPECT_FLOAT_EQ(pilot.stats.enemyDamage, 15);
}

TEST_F(FighterBeamTest, TheNearerOfARockAndAShipTakesTheBeam) {
  for (const bool rockNearer : {true, false}) {
    SCOPED_TRACE(rockNearer);
    RigidBody& rock = range.rock({0, 0, rockNearer ? -10.0f : -30.0f}, 2);
    test::TargetBody& target = range.target({0, 0, rockNearer ? -30.0f : -10.0f}, 2);
    const BeamTrace trace = beam().traceBeam(beam().worldPosition, beam().worldOrientation);
    ASSERT_TRUE(trace.hit);
    EXPECT_NEAR(trace.point.z, -8, 1e-3f);
    ASSERT_NE(trace.object, nullptr);
    EXPECT_EQ(&trace.object->body(), rockNearer ? &rock : static_cast<RigidBody*>(&target));
    hold(2 * kStep);
    release(2);
    EXPECT_EQ(target.hits.empty(), rockNearer);
    delete &rock;
    delete &target;
    // Outlasts the one-second wait after the cut, so the beam can fire again in the second round.
    range.runSeconds(1.1f);
  }
}

}  // namespace
}  // namespace karvossa

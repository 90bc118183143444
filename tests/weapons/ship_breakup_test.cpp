/*
 * Kills ships in a weapon range and checks the break-up that follows: its times, bursts, flashes,
 * debris, blackout and warnings. Lethal damage reaches BreakupServices, which creates the
 * ShipBreakup, keeps a pointer to it and records what it reports back. The tests set the camera,
 * player and wingmen before the kill, because several of the expected effects are read straight
 * after it with no step in between. The rest is seen by stepping the range and reading the
 * break-up's fields.
 */
#include "weapons/ship_breakup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/weapons/armed_ships.h"
#include "tests/world/test_models.h"
#include "weapons/explosion.h"
#include "weapons/screen_flash.h"
#include "world/mesh_shape.h"

namespace karvossa {
namespace {

using test::objectsOf;

constexpr float kStep = 1.0f / 30;

// Break-ups for dying ships, with the player, the HUD and the wingmen they warn.
class BreakupServices : public test::RecordingShipServices, public BreakupWitnesses {
 public:
  // The break-up is put in the dying ship's world, and only the latest one is remembered. The
  // pointer is not cleared when that break-up ends, so a test that outlasts it holds an ObjectRef
  // instead. The hull end time returned here becomes the ship's stateEnd().
  BreakupTimes createBreakup(Ship& ship) override {
    breakup = new ShipBreakup(ship.world(), ship, *this);
    return {breakup->hullEndTime(), breakup->getEndTime()};
  }
  bool blackoutOnLoss() const override { return lossBlacksOut; }
  void setBlackoutTime(float time) override { blackoutTime = time; }
  void raiseEarliestVictoryTime(float time) override { victoryNotBefore = time; }

  Ship* playerShip() const override { return player; }
  // Appends instead of overwriting, so a test can tell no warning from one and would notice a
  // second.
  void warnExplosionImminent(Ship&, float until) override { warnings.push_back(until); }
  std::vector<Controller*> friendlyPilots() const override { return wingmen; }

  ShipBreakup* breakup = nullptr;
  bool lossBlacksOut = true;
  float blackoutTime = 0;
  float victoryNotBefore = 0;
  Ship* player = nullptr;
  std::vector<float> warnings;
  std::vector<Controller*> wingmen;
};

// A box ship type of that collision radius and class.
struct BreakupCase {
  const char* name;
  uint32_t classBits;
  float radius;
  float mainLead;  // blast time - main time
  // Zero means that no Explosion is expected at all, as a zero flash duration means no
  // ScreenFlash.
  float mainDamage;
  float flashDuration;
  int32_t maxSubExplosions;
  // A minimum: the break-up may hold more pieces than this.
  int pieces;  // thrown by the main burst
  bool flares;
  float blastSoundLead;  // blast time - blast sound time
};

// Members are destroyed in reverse order, so the range and the ships left in it go first, while
// their types and the services still exist. Keep the range declared last.
class ShipBreakupTest : public ::testing::Test {
 protected:
  // Kills an enemy ship of that class and radius at rest at `position`, the camera's when `followed`.
  Ship& kill(uint32_t classBits, float radius, Vector3 position = {}, bool followed = false) {
    // A cube with half sides of r/√3 has its corners at distance r: for 20 the half side is 11.55,
    // and √(3 × 11.55²) is 20 again. The unique_ptr keeps a type at its address when the vector
    // grows.
    types_.push_back(std::make_unique<test::TestShipType>(Vector3(1, 1, 1) * (radius / std::sqrt(3.0f))));
    types_.back()->type.flags = classBits;
    Ship& ship = *new Ship(range.flight, types_.back()->type, position);
    ship.setTeam(&range.red);
    services.enemyTeam = &range.red;
    // Must come before the damage: the break-up is created inside takeDamage(), and the blackout
    // is already set when kill() returns.
    if (followed) range.flight.camera.setTarget(&ship);
    DamageInfo info;
    info.amount = 1e6f;
    info.kind = DamageKind::Beam;
    ship.takeDamage(info);
    return ship;
  }
  // Steps until the break-up's main burst has run.
  void runPastMainBurst() {
    while (!services.breakup->mainDone) range.runSteps(1);
  }

  std::vector<std::unique_ptr<test::TestShipType>> types_;
  BreakupServices services;
  test::WeaponRange range;
};

class BreakupClassTest : public ShipBreakupTest, public ::testing::WithParamInterface<BreakupCase> {};

TEST_P(BreakupClassTest, TheClassSetsTheTimesTheBlastAndTheDebris) {
  const BreakupCase& c = GetParam();
  // No step runs during the kill, so this is also the time of death from which the break-up's
  // schedule counts.
  const float now = range.flight.time();
  Ship& ship = kill(c.classBits, c.radius);
  const float radius = ship.radius();
  ASSERT_NEAR(radius, c.radius, 1e-3f);
  ShipBreakup& breakup = *services.breakup;
  // Larger hulls take longer to blow up. Radius 4 gives a blast 3 s after death; with a lead of
  // 0.2 s the main burst comes at 2.8 s and the end at 2.8 + 0.4 + 1 = 4.2 s.
  const float blastTime = now + std::sqrt(radius) + 1;
  EXPECT_NEAR(breakup.blastTime, blastTime, 1e-4f);
  EXPECT_NEAR(breakup.mainTime, blastTime - c.mainLead, 1e-4f);
  EXPECT_NEAR(breakup.getEndTime(), breakup.mainTime + 0.1f * radius + 1, 1e-4f);
  EXPECT_NEAR(breakup.mainDamage, c.mainDamage, 1e-2f);
  EXPECT_FLOAT_EQ(breakup.flashDuration, c.flashDuration);
  EXPECT_EQ(breakup.maxSubExplosions, c.maxSubExplosions);
  EXPECT_NEAR(breakup.blastSoundTime, blastTime - c.blastSoundLead, 1e-4f);
  // The ship flies on, dying, until the hull end time; the battle is not won before the blast has ended.
  EXPECT_EQ(ship.state(), ShipState::Dying);
  EXPECT_FLOAT_EQ(ship.stateEnd(), breakup.hullEndTime());
  EXPECT_FLOAT_EQ(services.victoryNotBefore, breakup.getEndTime());

  runPastMainBurst();
  EXPECT_GE(range.flight.time(), breakup.mainTime);
  // The burst runs in the first step that reaches its time, so it is less than one step late.
  EXPECT_LT(range.flight.time(), breakup.mainTime + kStep);
  EXPECT_TRUE(breakup.flashes.empty());
  EXPECT_GE(static_cast<int>(breakup.pieces.size()), c.pieces);
  EXPECT_EQ(breakup.flareParticles != nullptr, c.flares);
  if (c.flares) {
    EXPECT_EQ(breakup.flareParticles->liveCount, 16);
  }
  const std::vector<Explosion*> blasts = objectsOf<Explosion>(range.flight);
  ASSERT_EQ(blasts.size(), c.mainDamage > 0 ? 1u : 0u);
  if (!blasts.empty()) {
    EXPECT_FLOAT_EQ(blasts[0]->size, 0.8f * breakup.blastRadius);
    // A blast radius of 50, for example, makes an explosion of size 40 that lasts 2 s.
    EXPECT_FLOAT_EQ(blasts[0]->duration, 0.02f * breakup.blastRadius + 1);
    EXPECT_FLOAT_EQ(blasts[0]->damage, breakup.mainDamage);
    EXPECT_EQ(blasts[0]->kind, DamageKind::Blast);
  }
  const std::vector<ScreenFlash*> flashes = objectsOf<ScreenFlash>(range.flight);
  ASSERT_EQ(flashes.size(), c.flashDuration > 0 ? 1u : 0u);
  if (!flashes.empty()) {
    EXPECT_FLOAT_EQ(flashes[0]->duration, c.flashDuration);
    EXPECT_NEAR(flashes[0]->radius, radius, 1e-4f);
  }
}

// Armoured rows expect 20 damage per unit of radius (20 gives 400), the last two rows 4 (4 gives
// 16, 30 gives 120). The armoured cruiser differs from the plain armoured row only in having no
// sound lead, and ownGroup only in its longer flash. INT32_MAX stands for no limit on
// sub-explosions.
INSTANTIATE_TEST_SUITE_P(
    Classes, BreakupClassTest,
    ::testing::Values(BreakupCase{"fighter", ShipFighter, 1, 0.1f, 0, 0, INT32_MAX, 32, false, 0},
                      BreakupCase{"armoured", ShipPatrolFlown, 20, 0, 400, 1.2f, 4, 0, false, 0.25f},
                      BreakupCase{"ownGroup", ShipUniqueDestroyer, 20, 0, 400, 3.0f, 4, 0, false, 0.25f},
                      BreakupCase{"armouredCruiser", ShipPatrolFlown | ShipSmallCruiser, 20, 0, 400, 1.2f, 4, 0, false,
                                  0},
                      BreakupCase{"other", ShipMediumStarship, 4, 0.2f, 16, 0, 2, 20, true, 0},
                      BreakupCase{"otherLarge", 0, 30, 0.2f, 120, 0, 6, 20, true, 0.25f}),
    [](const ::testing::TestParamInfo<BreakupCase>& info) { return std::string(info.param.name); });

TEST_F(ShipBreakupTest, OnlyTheLossOfTheFollowedShipFlashesWhiteThenBlack) {
  struct Case {
    const char* what;
    bool followed, lossBlacksOut, blackout;
  };
  const Case cases[] = {
      {"the ship the camera follows", true, true, true},
      {"a ship beside it", false, true, false},
      {"the followed ship of a battle that has no player", true, false, false},
  };
  Ship& bystander = range.ship({0, 0, -50});
  for (const Case& c : cases) {
    // The previous case may have left the camera on its dying ship, so each case starts from the
    // bystander; clearing the blackout time likewise keeps an earlier result from counting.
    range.flight.camera.setTarget(&bystander);
    services.blackoutTime = 0;
    services.lossBlacksOut = c.lossBlacksOut;
    kill(ShipFighter, 1.5f, {}, c.followed);
    EXPECT_EQ(services.blackoutTime > 0, c.blackout) << c.what;
  }
}

TEST_F(ShipBreakupTest, AFollowedShipBlacksOutItsPlayerUntilTheHullEndTime) {
  Ship& ship = kill(ShipFighter, 1.5f, {}, true);
  // The ship is deleted while the loop runs; the reference then yields null, where a plain pointer
  // would dangle.
  ObjectRef dying(&ship);
  const ShipBreakup& breakup = *services.breakup;
  EXPECT_FLOAT_EQ(services.blackoutTime, breakup.hullEndTime());
  while (range.flight.time() <= breakup.hullEndTime()) {
    ASSERT_NE(dying.object(), nullptr) << range.flight.time();
    range.runSteps(1);
  }
  EXPECT_EQ(dying.object(), nullptr);
  // The hull goes in the first step past its end time; the extra half step absorbs rounding of the
  // summed time.
  EXPECT_LT(range.flight.time(), breakup.hullEndTime() + 1.5f * kStep);
  // The break-up burns on where the ship was.
  ASSERT_EQ(objectsOf<ShipBreakup>(range.flight).size(), 1u);
  const Vector3 lastPlace = breakup.position;
  range.runSteps(3);
  EXPECT_EQ(breakup.position, lastPlace);
}

class HullEventTest : public ShipBreakupTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(HullEventTest, HullEventsComeEveryFifthToFourFifthsOfASecondAndStopAtTheMainBurst) {
  const uint32_t classBits = GetParam();
  kill(classBits, 16);
  ShipBreakup& breakup = *services.breakup;
  // Collects the distinct values of nextSubTime. Events lie at least 0.2 s apart and a step is
  // 1/30 s, so looking once per step misses none.
  std::vector<float> scheduled{breakup.nextSubTime};
  size_t burning = 0;
  float lastScheduledAt = 0;
  while (range.flight.time() < breakup.mainTime) {
    range.runSteps(1);
    if (breakup.nextSubTime != scheduled.back()) {
      scheduled.push_back(breakup.nextSubTime);
      lastScheduledAt = range.flight.time();
    }
    ASSERT_LE(static_cast<int32_t>(breakup.subExplosions.size()), breakup.maxSubExplosions);
    // A sub-explosion never has more than 0.2 s left to burn.
    for (const SubExplosion& sub : breakup.subExplosions) EXPECT_LE(sub.endTime, range.flight.time() + 0.2f);
    // Fighters show their hull events as flashes, the class without bits as sub-explosions, so the
    // parameter picks the list to watch.
    burning = std::max(burning, classBits ? breakup.flashes.size() : breakup.subExplosions.size());
  }
  ASSERT_GE(scheduled.size(), 3u);
  for (size_t i = 1; i < scheduled.size(); ++i) {
    EXPECT_GE(scheduled[i] - scheduled[i - 1], 0.2f - 1e-5f);
    EXPECT_LE(scheduled[i] - scheduled[i - 1], 0.8f + 1e-5f);
  }
  // Nothing is scheduled in the last fifth of a second.
  EXPECT_LT(lastScheduledAt, breakup.blastTime - 0.2f);
  EXPECT_GE(burning, 1u);
  EXPECT_TRUE(breakup.flashes.empty());
}

INSTANTIATE_TEST_SUITE_P(FightersFlashLargerShipsBurst, HullEventTest, ::testing::Values(ShipFighter, 0u));

TEST_F(ShipBreakupTest, AHullTheRaysMissGivesNoEventsButTheTimerRunsOn) {
  const auto speck = test::modelFromSoup(test::boxSoup({1e-4f, 1e-4f, 1e-4f}));
  const MeshShape tiny(*speck, 1.0f, 1.0f);
  kill(ShipFighter, 9);
  ShipBreakup& breakup = *services.breakup;
  // Swapped before the first step, so that every hull event meets the speck. Radius 9 sets the
  // main burst at 3.9 s, well after the 2 s run below, so no main debris disturbs the counts.
  breakup.shape = &tiny;
  const float first = breakup.nextSubTime;
  range.runSeconds(2);
  EXPECT_TRUE(breakup.flashes.empty());
  EXPECT_GT(breakup.nextSubTime, first + 0.2f);
  EXPECT_EQ(breakup.debrisParticles->liveCount, 0);
}

TEST_F(ShipBreakupTest, TheBreakupEndsOnlyWhenItsLastDebrisHasBurntOut) {
  kill(ShipFighter, 1);
  // The break-up ends during the loop, so it is looked up again through this reference on each
  // pass.
  ObjectRef breakup(services.breakup);
  runPastMainBurst();
  float lastExpiry = 0;
  while (auto* live = breakup.objectAs<ShipBreakup>()) {
    // Takes the latest expiry over the whole list, so the order of the particles does not matter.
    for (const Particle* p = live->debrisParticles->liveHead; p; p = p->next)
      lastExpiry = std::max(lastExpiry, p->expiry);
    // Fails the test instead of looping on if the break-up never ends.
    ASSERT_LT(range.flight.time(), 10.0f);
    range.runSteps(1);
    if (breakup.object()) {
      // While it lives, the break-up must still have pieces or be within a step of its last
      // particle's expiry.
      EXPECT_TRUE(!live->pieces.empty() || range.flight.time() <= lastExpiry + kStep);
    }
  }
  EXPECT_GT(lastExpiry, 0);
  EXPECT_GE(range.flight.time(), lastExpiry);
  EXPECT_LT(range.flight.time(), lastExpiry + 2 * kStep);
}

TEST_F(ShipBreakupTest, AnArmouredShipWarnsThePlayerNearbyAndTheWingmen) {
  struct WarnCase {
    uint32_t classBits;
    float playerDistance;  // in radii
    bool hudWarning;
    bool wingmenWarned;
  };
  // The first two cases bracket the limit of 6 radii: with radius 10 the player is 59 or 61 units
  // away. The class without bits warns only the wingmen, even with the player at 2 radii, and a
  // fighter warns nobody.
  for (const WarnCase c : {WarnCase{ShipPatrolFlown, 5.9f, true, true}, WarnCase{ShipPatrolFlown, 6.1f, false, true},
                           WarnCase{0, 2, false, true}, WarnCase{ShipFighter, 2, false, false}}) {
    SCOPED_TRACE(c.playerDistance);
    services.warnings.clear();
    constexpr float kRadius = 10;
    Ship& player = range.ship({c.playerDistance * kRadius, 0, 0});
    Ship& wingman = range.ship({0, 100, 0});
    services.player = &player;
    services.wingmen = {wingman.controller()};
    test::RangePilot& wing = range.pilot(wingman);
    // Drops whatever the pilot received earlier, so that the count below covers the kill alone.
    wing.messages.clear();
    kill(c.classBits, kRadius);
    const ShipBreakup& breakup = *services.breakup;
    ASSERT_EQ(services.warnings.size(), c.hudWarning ? 1u : 0u);
    if (c.hudWarning) {
      EXPECT_FLOAT_EQ(services.warnings[0], breakup.blastTime);
    }
    ASSERT_EQ(wing.messages.size(), c.wingmenWarned ? 1u : 0u);
    if (c.wingmenWarned) {
      const Message& keepClear = wing.messages[0];
      EXPECT_EQ(keepClear.kind, MessageKind::SteerToPoint);
      // Wingmen are told to keep 40 units away from a ship of radius 10, until 1 s after the
      // blast.
      EXPECT_FLOAT_EQ(keepClear.steer.radius, 4 * kRadius);
      EXPECT_FLOAT_EQ(keepClear.steer.expiry, breakup.blastTime + 0.1f * kRadius);
    }
  }
}

}  // namespace
}  // namespace karvossa

/*
 * Checks which ship the HUD takes as the player's target, judged by angle off the boresight, team,
 * line of sight, age and lock. A test places ships round the player, may set a current target by
 * hand, then calls choose(), which steps the world and reads back the HUD's pick. The HUD's state
 * carries over from one choice to the next within a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "tests/campaign/hud_flight.h"
#include "tests/world/test_ships.h"
#include "world/ship.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kOneDegree = 3.14159265f / 180;

// The player at the origin looking down -z, and ships placed by their angle off the boresight.
class HudTargetTest : public test::HudFlightTest {
 protected:
  void SetUp() override {
    HudFlightTest::SetUp();
    player = new Ship(world, hull.type, Vector3());
    battle.playerShip.reset(player);
  }
  Ship& enemyAt(float degrees, float distance = 50) {
    Ship& ship = *new Ship(world, hull.type, offBoresight(degrees, distance));
    ship.setTeam(&enemies);
    return ship;
  }
  static Vector3 offBoresight(float degrees, float distance) {
    // Positive angles lie towards +x: 0 degrees at 50 gives (0, 0, -50), 90 degrees gives (50, 0,
    // 0).
    return {distance * std::sin(degrees * kOneDegree), 0, -distance * std::cos(degrees * kOneDegree)};
  }
  // Lets the collision tree take in new ships, then chooses.
  WorldObject* choose() {
    setTime(world.time() + World::kStepLength);
    hud.updateTarget(*player, world.time());
    return hud.currentTarget();
  }
  void makeTarget(Ship& ship, float acquiredAgo) {
    hud.state.target.reset(&ship);
    // choose() steps the clock before the HUD looks, so the age it then sees is acquiredAgo plus
    // one step.
    hud.state.targetAcquiredTime = world.time() - acquiredAgo;
  }

  test::RecordingShipServices services;
  test::TestShipType hull;
  Team& enemies = battle.enemyTeam;
  Ship* player = nullptr;
};

TEST_F(HudTargetTest, TheConeTakesEnemiesWithinAboutEighteenDegrees) {
  struct Case {
    float degrees;
    bool chosen;
  };
  for (const Case c : {Case{15, true}, Case{19, false}, Case{-17, true}, Case{90, false}}) {
    Ship& enemy = enemyAt(c.degrees);
    EXPECT_EQ(choose() == &enemy, c.chosen) << c.degrees;
    // Without this the next case would start with a current target, which is favoured and may be
    // held while young.
    hud.state.target.reset();
    delete &enemy;
  }
}

TEST_F(HudTargetTest, OnlyEnemiesAndTheCarrierAreChosen) {
  Ship& neutral = *new Ship(world, hull.type, offBoresight(5, 50));
  EXPECT_EQ(choose(), nullptr);
  // The ship still has no team; being the battle's carrier is enough.
  battle.carrier.reset(&neutral);
  EXPECT_EQ(choose(), &neutral);
}

TEST_F(HudTargetTest, TheCurrentTargetIsFavouredByFiveDegrees) {
  Ship& current = enemyAt(5);
  Ship& closer = enemyAt(-3);
  // A second old, the target is past its half-second hold, so the scores decide: 5 - 5 = 0 beats
  // 3.
  makeTarget(current, 1);
  EXPECT_EQ(choose(), &current) << "five degrees off scores like straight ahead";
  Ship& farOff = enemyAt(12);
  // Now 12 - 5 = 7 loses to 3.
  makeTarget(farOff, 1);
  EXPECT_EQ(choose(), &closer) << "seven degrees of score left";
}

// Taking off five degrees alone would score the current target 3 - 5 = -2, better than 0, yet the
// ship dead ahead wins, even from farther away.
TEST_F(HudTargetTest, TheBoresightWinsOverTheFavouredTarget) {
  Ship& current = enemyAt(3);
  Ship& ahead = enemyAt(0, 120);
  makeTarget(current, 1);
  EXPECT_EQ(choose(), &ahead);
}

TEST_F(HudTargetTest, ABodyInTheLineOfSightHidesAnEnemy) {
  Ship& hidden = enemyAt(10, 60);
  // The blocker has no team, so it hides the enemy without being a candidate itself.
  new Ship(world, hull.type, offBoresight(10, 30));
  EXPECT_EQ(choose(), nullptr);
  makeTarget(hidden, 1);
  EXPECT_EQ(choose(), nullptr) << "a hidden current target is dropped";
}

TEST_F(HudTargetTest, AYoungTargetIsKeptForHalfASecond) {
  Ship& current = enemyAt(80);
  Ship& inCone = enemyAt(10);
  makeTarget(current, 0.4f);
  EXPECT_EQ(choose(), &current);
  // With the step choose() adds, the age is exactly half a second, and the hold is already over.
  makeTarget(current, 0.5f - World::kStepLength);
  EXPECT_EQ(choose(), &inCone);
}

TEST_F(HudTargetTest, ALockHoldsTheTargetUntilItDies) {
  Ship& locked = enemyAt(80);
  Ship& ahead = enemyAt(0);
  makeTarget(locked, 5);
  hud.toggleTargetLock();
  EXPECT_EQ(choose(), &locked);
  EXPECT_TRUE(hud.state.targetLocked);
  delete &locked;
  EXPECT_EQ(choose(), &ahead);
  EXPECT_FALSE(hud.state.targetLocked);
}

TEST_F(HudTargetTest, AShipWithoutWeaponsHasNoCrosshairLength) { EXPECT_EQ(Hud::crosshairLength(*player), 0); }

}  // namespace
}  // namespace karvossa

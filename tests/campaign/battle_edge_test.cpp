// Bodies spread apart along their rays, and the edge of the battle found beyond every body and the field.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/battle.h"
#include "campaign/clearance_ray.h"
#include "tests/campaign/battle_flow_fixture.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Each expected distance is the sum of the clearance terms, measured along the ray from the
// origin; the second sphere set checks which of several bodies counts.
TEST(ClearanceRayTest, ABodyGoesOutJustBeyondTheClearanceOfThoseItsRayMeets) {
  const std::vector<PlacedSphere> first{{{}, 10}};
  // 1.5 x 10 + 10 + 10 + 5 from the first.
  EXPECT_FLOAT_EQ(clearDistance(first, {1, 0, 0}, 5), 40);
  EXPECT_FLOAT_EQ(clearDistance({}, {1, 0, 0}, 5), 0) << "the first body stays at the origin";
  const std::vector<PlacedSphere> ahead{{{0, 0, 100}, 5}, {{0, 0, -100}, 5}, {{30, 0, 60}, 5}};
  // The body at 100 on the ray decides: 1.5 x 5 + 5 + 10 + 5 = 27.5 beyond its centre. The one at
  // -100 lies behind, and the one at z 60 is 30 to the side, so neither changes the result.
  EXPECT_FLOAT_EQ(clearDistance(ahead, {0, 0, 1}, 5), 100 + 27.5f) << "the nearest in line decides";
  EXPECT_FLOAT_EQ(clearDistance(ahead, {0, 1, 0}, 5), 0) << "behind the origin or off the ray";
  // The ray passes 30 from the centre of a sphere of radius 50, so it leaves it at 50 + sqrt(50² -
  // 30²) = 50 + 40 = 90.
  EXPECT_FLOAT_EQ(distanceToClear({1, 0, 0}, {50, 30, 0}, 50), 90);
}

using BattleEdgeTest = test::BattleFlowTest;

TEST_F(BattleEdgeTest, TheEdgeLiesBeyondEveryBodyAheadOfTheSearch) {
  // The point lies against the search direction, so a search along +x starts at negative x.
  EXPECT_EQ(battle.pointBeyondBattle({1, 0, 0}, 50), Vector3(-50, 0, 0)) << "an empty flight";
  Ship* left = spawn(fighter_.type, defaultTeam, {-20, 0, 0});
  spawn(fighter_.type, defaultTeam, {20, 0, 0});
  const float radius = left->radius();
  const Vector3 edge = battle.pointBeyondBattle({1, 0, 0}, 10);
  EXPECT_NEAR(edge.x, -(20 + radius + 10), 1e-4f);
  EXPECT_NEAR(edge.y, 0, 1e-4f);
  // Seen along y both ships are 20 off the line through the centre, so only the radius passed in
  // remains.
  EXPECT_NEAR(battle.pointBeyondBattle({0, 1, 0}, 10).y, -10, 1e-4f) << "at least the radius out";
}

TEST_F(BattleEdgeTest, TheAsteroidFieldIsClearedWithItsMargin) {
  spawn(fighter_.type, defaultTeam, {-20, 0, 0});
  spawn(fighter_.type, defaultTeam, {20, 0, 0});
  world.createAsteroidField(3, 0, {0, 0, -300}, 100);
  const Vector3 edge = battle.pointBeyondBattle({0, 0, 1}, 10);
  // Distance to the field's centre, its radius, a margin of 32 and the radius asked for: 442 in
  // all.
  EXPECT_NEAR(edge.z, -(300 + 100 + 32 + 10), 1e-3f);
  EXPECT_NEAR(length(battle.pointBeyondBattle({0, 0, -1}, 10)), 0, 1e-3f)
      << "with the field behind the search and no body in the way, the centre itself";
}

}  // namespace
}  // namespace karvossa

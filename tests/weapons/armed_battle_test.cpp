// Six Earth fighters against six RizoRar fighters, armed by the weapon factory and flown by combat pilots for
// two minutes, dying with their break-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "base/block_pool.h"
#include "tests/weapons/armed_ships.h"
#include "tests/weapons/fighter_battle.h"
#include "weapons/ship_breakup.h"

namespace karvossa {
namespace {

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first body of the World with a non-finite pose or motion, or null.
const RigidBody* firstNonFiniteBody(const World& world) {
  for (const RigidBody* body : test::objectsOf<RigidBody>(world)) {
    const Matrix3& o = body->orientation();
    if (!finite(body->position()) || !finite(body->velocity()) || !finite(body->angularVelocity()) || !finite(o.c0) ||
        !finite(o.c1) || !finite(o.c2))
      return body;
  }
  return nullptr;
}

TEST(ArmedBattleTest, BothSidesLoseShipsInTwoMinutesAndNothingIsLeftAfterTheFlight) {
  const int handlesBefore = handlePool().liveCount();
  test::FighterBattle battle(test::FighterBattle::kEarthFighter, test::FighterBattle::kRizoRarFighter, 1);
  ASSERT_TRUE(battle.ready());
  battle.launch();
  for (const ObjectRef& ship : battle.ships) ASSERT_FALSE(ship.objectAs<Ship>()->weapons().empty());

  bool breakupsSeen = false;
  for (int step = 0; step < 120 * 30; ++step) {
    battle.step();
    const RigidBody* broken = firstNonFiniteBody(battle.world);
    ASSERT_EQ(broken, nullptr) << "at " << battle.world.time();
    breakupsSeen = breakupsSeen || !test::objectsOf<ShipBreakup>(battle.world).empty();
  }
  EXPECT_GT(battle.lost(true), 0);
  EXPECT_GT(battle.lost(false), 0);
  EXPECT_TRUE(breakupsSeen);

  battle.endFlight();
  EXPECT_EQ(battle.world.registryHead(), nullptr);
  EXPECT_EQ(handlePool().liveCount(), handlesBefore);
  for (BlockPool* pool : {&boltPool(), &shellPool(), &sparkPool(), &homingPool()}) EXPECT_EQ(pool->liveCount(), 0);
}

}  // namespace
}  // namespace karvossa

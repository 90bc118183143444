/*
 * Checks how smoke trails lay, restart, draw and end their puffs, and how an engine's wash fades
 * along its flame, hurts and warns. The trail tests move a rock by a fixed distance per step and
 * compare the puffs with the distance travelled. The fade and strength functions are checked alone
 * against tables, while the wash itself is tried on ships in and beside the flame.
 */
#include <gtest/gtest.h>

#include "core/settings.h"
#include "render/effect_list.h"
#include "tests/weapons/weapon_range.h"
#include "weapons/ship_engine_wash.h"
#include "weapons/smoke_trail.h"

namespace karvossa {
namespace {

using test::countObjects;
using test::WeaponRange;

// Spacing 0.3, lifetime 1.
SmokePoint trailPoint() { return {{}, {0.2f, 0.6f, 0.5f, 0.3f, 1.0f}}; }

class SmokeTrailTest : public ::testing::Test {
 protected:
  // A body moving one unit per step along x.
  RigidBody& mover() {
    RigidBody& body = range.rock({}, 0.5f);
    body.setVelocity({30, 0, 0});
    return body;
  }

  WeaponRange range;
};

TEST_F(SmokeTrailTest, PuffsAreLaidEverySpacingOfTravel) {
  RigidBody& body = mover();
  auto& trail = *new SmokeTrail(body, trailPoint(), {0.1f, 0.1f, 0.1f, 0.5f});
  range.runSteps(2);
  // The trail covers one unit after two steps: puffs at 0, 0.3, 0.6 and 0.9, with 0.2 left to the
  // next at 1.2. After five steps it covers 4 units, hence 14 puffs; after six, 5 units and 17
  // puffs, which no longer fit in one block.
  ASSERT_EQ(trail.livePuffCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(trail.blocks()[0].puffs[i].position.x, 0.3f * i, 1e-4f) << i;
  EXPECT_NEAR(trail.distanceToNext(), 0.2f, 1e-4f);
  range.runSteps(3);
  EXPECT_EQ(trail.livePuffCount(), 14);
  EXPECT_EQ(trail.liveBlockCount(), 1);
  range.runSteps(1);
  EXPECT_EQ(trail.livePuffCount(), 17);
  EXPECT_EQ(trail.liveBlockCount(), 2);
}

// A source that jumps far in one step (an absurd speed from a data file) would have the trail lay puffs along
// the whole jump: millions a step, and past 2^24 spacings a loop that never ends. The trail starts again instead.
TEST_F(SmokeTrailTest, AJumpOfThousandsOfSpacingsRestartsTheTrailWhereItsSourceIs) {
  // With a spacing of 0.3 these jumps span about 3,300 and 33 million spacings, the second beyond
  // 2^24.
  for (const float jump : {1000.0f, 1e7f}) {
    RigidBody& body = mover();
    auto& trail = *new SmokeTrail(body, trailPoint(), {0.1f, 0.1f, 0.1f, 0.5f});
    range.runSteps(1);
    const int before = trail.livePuffCount();
    const Vector3 landing = body.position() + Vector3(jump, 0, 0);
    body.setPosition(landing);
    range.runSteps(1);
    EXPECT_EQ(trail.livePuffCount(), before) << jump << ": nothing laid along the jump";
    range.runSteps(1);
    ASSERT_EQ(trail.livePuffCount(), before + 4) << jump;
    const SmokeBlock& block = trail.blocks().back();
    // Slots fill in order, so the first puff after the landing takes the index equal to the old
    // count, wrapped to the block.
    const float firstX = block.puffs[static_cast<size_t>(before % SmokeBlock::kPuffs)].position.x;
    // The tolerance grows with the distance because neighbouring floats near 1e7 are a whole unit
    // apart.
    EXPECT_NEAR(firstX, landing.x, 1e-4f * landing.x) << jump << ": from where it landed";
    delete &body;
  }
}

TEST_F(SmokeTrailTest, WithSmokeOffNothingIsDrawnButTheTrailStillEnds) {
  settings.smoke = false;
  RigidBody& body = mover();
  new SmokeTrail(body, trailPoint(), {0.1f, 0.1f, 0.1f, 0.5f});
  range.runSteps(3);
  delete &body;
  EffectList list;
  for (ObjectHandle* handle = range.flight.registryHead(); handle; handle = handle->next) {
    // A handle can outlive its object, hence the null check. The time passed is 2 s ahead, past
    // the 1 s lifetime of the puffs.
    if (handle->object) handle->object->collect(range.flight.time() + 2, list);
  }
  EXPECT_TRUE(list.transparent().empty());
  range.runSteps(1);
  EXPECT_EQ(countObjects<SmokeTrail>(range.flight), 0);
  // The settings are global, so smoke is switched on again for the tests that follow.
  settings.smoke = true;
}

TEST(SmokeBlockLook, OddPuffsFadeNearTheCamera) {
  // Alpha rises linearly from 0 at depth 8 to the puff's own at 30: at 19 that is 11/22 of 0.5, or
  // 0.25.
  const struct { float depth, alpha; } cases[] = {{-5, 0}, {7.9f, 0}, {8, 0}, {19, 0.25f}, {30, 0.5f}, {80, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SmokeTrail::nearFadeAlpha(c.depth, 0.5f), c.alpha) << c.depth;
}

TEST(EngineWashStrength, FullAtTheRootFaintAtTheTip) {
  // The values fit (1.2 - along / length)², capped at 1: 0.7² = 0.49 halfway and 0.2² = 0.04 at
  // the tip.
  const struct { float along, k; } cases[] = {{0, 1}, {2, 1}, {5, 0.49f}, {10, 0.04f}};
  for (const auto& c : cases) EXPECT_NEAR(ShipEngineWash::strength(c.along, 10), c.k, 1e-5f) << c.along;
}

TEST(EngineWashBlast, PushesAndHurtsWhatIsInTheFlameAndWarnsWhatIsNear) {
  WeaponRange range;
  Ship& ship = range.ship({});
  EngineBurn burn;
  burn.position = {0, 0, 1};
  burn.halfWidth = 1;
  burn.flameRadius = 1;
  burn.flameLength = 10;
  // Half the diagonal of a 2 by 2 by 10 box around the flame: √(1 + 1 + 25).
  burn.boundingRadius = std::sqrt(27.0f);
  const ShipEngineWash wash(ship, burn);
  Ship& inFlame = range.ship({0, 0, 3});
  // Five units off the axis of a flame of radius 1: outside it, but near enough to be warned.
  Ship& beside = range.ship({5, 0, 6});
  range.runSteps(1);
  EXPECT_FLOAT_EQ(inFlame.health(), 97);
  EXPECT_GT(inFlame.velocity().z, 0);
  EXPECT_EQ(beside.health(), 100);
  ASSERT_FALSE(range.pilot(beside).messages.empty());
  EXPECT_EQ(range.pilot(beside).messages[0].kind, MessageKind::SteerToPoint);
  EXPECT_EQ(ship.health(), 100);
  EXPECT_TRUE(range.pilot(ship).messages.empty());
}

}  // namespace
}  // namespace karvossa

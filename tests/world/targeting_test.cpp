// The small functions of the flight that aim and place: the intercept point, the flight model's rate limit and
// the search for a free position.
#include <gtest/gtest.h>

#include "tests/world/test_ships.h"
#include "world/approach_rate.h"
#include "world/free_position.h"
#include "world/intercept_point.h"

namespace karvossa {
namespace {

TEST(InterceptPointTest, MeetsTheTargetOrAimsWhereItWillBeInASecond) {
  struct Case {
    Vector3 relative, velocity;
    float speed;
    Vector3 expected;
  };
  const Case cases[] = {
      {{10, 0, 0}, {}, 5, {10, 0, 0}},              // standing still
      {{30, 0, 0}, {0, 40, 0}, 50, {30, 40, 0}},    // crossing: met after 1 s, 50 away
      {{0, 0, -100}, {0, 0, 50}, 50, {0, 0, -50}},  // closing at equal speed: met half way
      {{10, 0, 0}, {20, 0, 0}, 10, {30, 0, 0}},     // flying away faster than the shot
      {{10, 0, 0}, {5, 0, 0}, 5, {15, 0, 0}},       // flying away at the shot's speed
      {{}, {}, 10, {}},                             // on the origin
  };
  for (const Case& c : cases) {
    const Vector3 aim = interceptPoint(c.relative, c.velocity, c.speed);
    EXPECT_NEAR(aim.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(aim.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(aim.z, c.expected.z, 1e-3f);
  }
}

TEST(ApproachRateTest, LandsOnTheTargetOrMovesAtTheLimit) {
  EXPECT_EQ(approachRate(0.5f, 0.5f, 3, 7, 1.0f / 30), 0);
  EXPECT_FLOAT_EQ(approachRate(0, 10, 2, 5, 1.0f / 30), 2);
  EXPECT_FLOAT_EQ(approachRate(-1, 0, 2, 5, 1.0f / 30), 5) << "toward zero: the shrink limit";
}

class FreePositionTest : public ::testing::Test, public test::FlightFixture {
 protected:
  test::TestShipType block{{20, 20, 20}};
};

TEST_F(FreePositionTest, FindsRoomBesideBodiesOrLeavesThePointAlone) {
  new Ship(flight, block.type, {});
  runSteps(1);
  Random random(11);
  Vector3 out(7, 7, 7);
  EXPECT_FALSE(findFreePosition(out, flight, random, {}, 12, 2, 50)) << "the whole ball is inside the block";
  EXPECT_EQ(out, Vector3(7, 7, 7));

  const Random before = random;
  EXPECT_TRUE(findFreePosition(out, flight, random, {100, 0, 0}, 30, 2, 0)) << "no tries still makes one";
  EXPECT_NE(random.state(), before.state());
  EXPECT_LE(length(out - Vector3(100, 0, 0)), 28.001f);

  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(findFreePosition(out, flight, random, {}, 60, 3, 100));
    const bool insideBlock = std::abs(out.x) < 23 && std::abs(out.y) < 23 && std::abs(out.z) < 23;
    EXPECT_FALSE(insideBlock) << out.x << " " << out.y << " " << out.z;
  }
}

}  // namespace
}  // namespace karvossa

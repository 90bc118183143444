/*
 * Checks how an AI pilot times its plans, steers its ship and weighs what it must avoid. Ships fly
 * in the fixture's flight with a pilot attached as controller, and running the flight forward
 * drives them. The test pilot overrides only the planning step, so timing, steering and avoidance
 * are those of AIPilot itself. Where one stage matters alone, a test calls it directly on the
 * pilot, with no flight step in between to change the ship. The sweep test needs no ship at all.
 */
#include "world/ai_pilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "tests/world/test_ships.h"
#include "world/message.h"
#include "world/ship.h"

namespace karvossa {
namespace {

using test::FlightFixture;
using test::TestShipType;

// Records its plans and heads for a chosen direction.
class HeadingPilot : public AIPilot {
 public:
  // The avoidance sum is ignored, so the wish depends on the chosen heading alone; without a
  // heading the wish is left as it came.
  void think(float time, SteeringWish& wish, AvoidanceSum&) override {
    plans.push_back(time);
    if (heading) requestToward(wish, *heading);
  }
  std::vector<float> plans;
  std::optional<Vector3> heading;
};

class AIPilotTest : public ::testing::Test, public FlightFixture {
 protected:
  // The ship keeps a pointer to the caller's pilot, so the pilot must outlive every step the test
  // runs.
  Ship& pilotedShip(Vector3 position, HeadingPilot& pilot) {
    Ship* ship = new Ship(flight, hull.type, position);
    ship->attachController(&pilot);
    return *ship;
  }
  // Ends the flight while the hull, a member of this fixture, still exists: the ships were built
  // on its type.
  void TearDown() override { flight.endFlight(); }

  TestShipType hull;
};

TEST(SweepSphereTest, LookAheadHitsWithinOneAndAHalfSeconds) {
  struct Case {
    float distance;
    bool hit;
    float weight;
  };
  // The radii sum to 5 and the spheres close at 10 a second, so they touch after (10 - 5) / 10 =
  // 0.5 s, (20 - 5) / 10 = 1.5 s and (25 - 5) / 10 = 2 s. The middle case sits right on the limit
  // and still counts, with little weight.
  for (const Case& c : {Case{10, true, 5.30f}, Case{20, true, 0.27f}, Case{25, false, 0}}) {
    const SweepHit hit = sweepSphere({c.distance, 0, 0}, 2, {-10, 0, 0}, {}, 3, {});
    EXPECT_EQ(hit.hit, c.hit) << c.distance;
    EXPECT_NEAR(hit.weight, c.weight, 0.01f) << c.distance;
    if (c.hit) {
      EXPECT_GT(hit.direction.x, 0.99f) << "away from the other";
    }
  }
  EXPECT_FALSE(sweepSphere({10, 0, 0}, 2, {10, 0, 0}, {}, 3, {}).hit) << "flying apart";
  // Centres 4 apart with radii summing to 5 already overlap, so the weight is 10 even with no
  // motion.
  const SweepHit touching = sweepSphere({0, 4, 0}, 2, {}, {}, 3, {});
  EXPECT_EQ(touching.weight, 10);
  EXPECT_EQ(touching.direction, Vector3(0, 1, 0));
}

TEST_F(AIPilotTest, PlansWithinATenthOfASecondOfAttachThenEveryTenth) {
  // Moves the clock off zero, so that a plan time counted from the start of the flight instead of
  // from attach would fail.
  runSeconds(1);
  const float attachTime = flight.time();
  HeadingPilot pilot;
  pilotedShip({}, pilot);
  EXPECT_GE(pilot.nextThink(), attachTime);
  EXPECT_LT(pilot.nextThink(), attachTime + 0.1f);
  runSeconds(1);
  // About ten plans fit in the second; nine allows for the phase. The assertion also guards the
  // indexing below.
  ASSERT_GE(pilot.plans.size(), 9u);
  EXPECT_GT(pilot.plans[0], attachTime);
  EXPECT_LE(pilot.plans[0], attachTime + 0.1f + 1e-4f);
  for (size_t i = 1; i < pilot.plans.size(); ++i) EXPECT_NEAR(pilot.plans[i] - pilot.plans[i - 1], 0.1f, 0.034f);
}

// Holds its ship still while it sits in front of a pilot, as the launch autopilot does.
class HoldingController : public Controller {
 public:
  void update(float) override {}
};

// A pilot attached under another controller (a wingman under the launch autopilot) plans every tenth of a second
// once it takes over, in the phase it was given at attach.
TEST_F(AIPilotTest, APilotHiddenBehindAnotherPlansEveryTenthFromTheHandOver) {
  struct Case {
    float hidden;  // seconds
    Vector3 position;
  };
  // The first case's ship is still in the flight when the second case starts, hence the distant
  // position.
  for (const Case& c : {Case{0.5f, {}}, Case{20, {500, 0, 0}}}) {
    HeadingPilot pilot;
    Ship& ship = pilotedShip(c.position, pilot);
    const float firstPlan = pilot.nextThink();
    HoldingController autopilot;
    ship.attachController(&autopilot);
    runSeconds(c.hidden);
    ship.detachController(&autopilot);
    const float handOver = flight.time();
    runSeconds(2);
    // Two seconds at ten plans a second make 20, give or take one for the phase.
    EXPECT_GE(pilot.plans.size(), 19u) << c.hidden;
    EXPECT_LE(pilot.plans.size(), 21u) << c.hidden;
    ASSERT_FALSE(pilot.plans.empty()) << c.hidden;
    EXPECT_LE(pilot.plans[0], handOver + 0.1f + 1e-4f) << c.hidden;
    // The plan it missed comes at once, the next one at its own phase.
    for (size_t i = 2; i < pilot.plans.size(); ++i)
      EXPECT_NEAR(pilot.plans[i] - pilot.plans[i - 1], 0.1f, 0.034f) << c.hidden << " s hidden, plan " << i;
    // The remainder is taken to the nearest multiple, so a difference of 2.5999 gives -0.0001,
    // where fmod would give almost a whole interval.
    EXPECT_NEAR(std::remainder(pilot.nextThink() - firstPlan, AIPilot::kPlanInterval), 0, 1e-3f)
        << c.hidden << " s hidden: the phase of attach";
  }
}

TEST_F(AIPilotTest, TurnsTowardItsWishAndStopsCommandingWhenBrakingCoversTheRest) {
  HeadingPilot pilot;
  Ship& ship = pilotedShip({}, pilot);
  pilot.heading = Vector3(1, 0, 0);
  runSteps(4);
  EXPECT_GT(ship.steering().yaw, 0.9f) << "nose to the right";
  EXPECT_NEAR(ship.steering().pitch, 0, 1e-4);
  EXPECT_FLOAT_EQ(ship.throttle(), 1);
  // From v² = 2 · acceleration · angle, with a quarter turn as the angle: the rate that braking
  // can just stop within the whole turn to the heading, plus a margin of 0.1.
  const float brakingRate = std::sqrt(std::numbers::pi_v<float> / 2 * 2 * hull.type.params.TurnAcc) + 0.1f;
  ship.setAngularVelocity({0, -brakingRate, 0});
  // Called directly, since a step would change the angular velocity just set.
  pilot.steer();
  EXPECT_EQ(ship.steering().yaw, 0);
}

TEST_F(AIPilotTest, TouchingShipsPushApartAndWarningsCountByTheirBearing) {
  HeadingPilot left, right;
  Ship& a = pilotedShip({-1.5f, 0, 0}, left);
  Ship& b = pilotedShip({1.5f, 0, 0}, right);
  // No step has run since the ships were placed, so the tree is brought up to date by hand.
  flight.proximityTree.update();
  AvoidanceSum sum;
  left.avoidCollisions(flight.time(), sum);
  EXPECT_FLOAT_EQ(sum.weight, 10);
  EXPECT_EQ(sum.parallelCount, 1) << "both in the default team, flying the same way";
  EXPECT_NEAR(sum.direction.x, -1, 1e-5);
  // The same sum is passed again and must start afresh: added up, the two opposite pushes would
  // cancel.
  right.avoidCollisions(flight.time(), sum);
  EXPECT_NEAR(sum.direction.x, 1, 1e-5);

  // Takes the other ship out of reach, so the warnings alone make up the weight, as checked below.
  b.placeAt({500, 0, 0});
  runSteps(1);
  const float later = flight.time() + 1;
  // Straight behind, coming up the tail: weighted (1 + cos)^2 = 0; straight ahead: in full.
  const Vector3 behind = a.position() - a.forward() * 6;
  EXPECT_TRUE(left.handleMessage(Message::projectileWarning(behind, a.forward() * 20, 1, later)));
  left.avoidCollisions(flight.time(), sum);
  EXPECT_NEAR(sum.warningWeight, 0, 1e-3);
  const Vector3 ahead = a.position() + a.forward() * 6;
  left.handleMessage(Message::projectileWarning(ahead, a.forward() * -20, 1, later));
  left.avoidCollisions(flight.time(), sum);
  EXPECT_GT(sum.warningWeight, 1);
  EXPECT_FLOAT_EQ(sum.weight, sum.warningWeight);
  // The warning from behind is kept until it expires, though it adds no weight.
  EXPECT_EQ(left.requests().size(), 2u);
  runSeconds(1.1f);
  left.avoidCollisions(flight.time(), sum);
  EXPECT_TRUE(left.requests().empty()) << "expired";
}

TEST_F(AIPilotTest, MessageKindsBecomeRequestsWithTheirWeights) {
  HeadingPilot pilot;
  Ship& ship = pilotedShip({}, pilot);
  EXPECT_TRUE(pilot.handleMessage(Message::mineWarning({}, {}, 5, 3, 2)));
  EXPECT_TRUE(pilot.handleMessage(Message::steerToPoint({1, 2, 3}, 4, 5)));
  // No step runs in this test, so the requests stay in the order their messages were handled.
  EXPECT_TRUE(pilot.handleMessage(Message::avoidBody(&ship, 2, 3)));
  Message unknown;
  // A kind the pilot doesn't handle is refused and must leave no request, which the count of three
  // confirms.
  unknown.kind = static_cast<MessageKind>(2);
  EXPECT_FALSE(pilot.handleMessage(unknown));
  EXPECT_FALSE(pilot.handleMessage(Message::cameraFollows()));
  ASSERT_EQ(pilot.requests().size(), 3u);
  EXPECT_FLOAT_EQ(pilot.requests()[0].weight, 0.4f);
  EXPECT_EQ(pilot.requests()[1].kind, RequestKind::AvoidPoint);
  EXPECT_FLOAT_EQ(pilot.requests()[1].weight, 10);
  EXPECT_FLOAT_EQ(pilot.requests()[1].expiry, 5);
  EXPECT_FLOAT_EQ(pilot.requests()[2].radius, 1.2f * ship.radius());
  EXPECT_FLOAT_EQ(pilot.requests()[2].expiry, 5);
}

}  // namespace
}  // namespace karvossa

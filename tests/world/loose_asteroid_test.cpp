// Field asteroids knocked loose: a hit that leaves the stand-in body moving makes a loose body with the same
// pose, a light touch only changes the spin, and a loose asteroid brakes, pushes off its neighbours, rejoins
// the field at rest with its pose kept, or vanishes outside the active cells.
#include "world/loose_asteroid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resource_locator.h"
#include "test_bodies.h"
#include "tests/world/test_asteroid_types.h"
#include "tests/world/test_ships.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/field_asteroid_body.h"
#include "world/object_handle.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kStep = World::kStepLength;

std::vector<LooseAsteroid*> looseAsteroids(World& world) {
  std::vector<LooseAsteroid*> found;
  for (ObjectHandle* h = world.registryHead(); h; h = h->next)
    if (auto* loose = dynamic_cast<LooseAsteroid*>(h->object)) found.push_back(loose);
  return found;
}

void expectNear(const Matrix3& a, const Matrix3& b, float tolerance) {
  for (int c = 0; c < 3; ++c) EXPECT_LT(length(a.column(c) - b.column(c)), tolerance) << "column " << c;
}

class LooseAsteroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    resourceLocator.addSearchRoot("/mem");
    clearAsteroidTypes();
    // A box of side 2 (mass 8), found by the field's queries up to sqrt(3) from its centre.
    test::loadBoxAsteroidTypes({{1, 1, 0.3f}});
    flight.setClock([this] { return now; });
    flight.reset();
    flight.setPaused(false, now);
    // No asteroids of its own: each test files those it needs near the camera, which keeps the cells around
    // the origin active.
    flight.createAsteroidField(3, 0, {}, 700);
  }
  void TearDown() override {
    flight.endFlight();
    clearAsteroidTypes();
    resourceLocator.clear();
  }

  AsteroidField& field() { return *flight.asteroidField; }
  const AsteroidType& rock() { return *asteroidTypes.front(); }
  FieldAsteroid* fieldAsteroidAt(Vector3 p) {
    AsteroidField::SphereQuery query;
    field().beginSphereQuery(query, {p, 0.5f});
    return field().nextInSphere(query);
  }
  // One step per frame, the clock half a step past each.
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      now = (++stepsRun + 0.5) * kStep;
      flight.advance();
    }
  }
  void step() { run(1); }

  double now = 0;
  int stepsRun = 0;
  World flight;
  TestSphereShape ball{1.0f};
};

struct RamCase {
  const char* name;
  float speed;
  bool breaksLoose;
};

class RamTest : public LooseAsteroidTest, public ::testing::WithParamInterface<RamCase> {};

// A ball of mass 1 flies into the rock of mass 8: fast, it knocks the rock out of the field; slowly, it
// leaves it there.
TEST_P(RamTest, ARamBreaksTheRockLooseOnlyWhenItLeavesItMoving) {
  field().addAsteroid(rock(), {10, 0, 0}, Matrix3(), {0, 0, 0.1f});
  auto* body = new RigidBody(flight, {7.5f, 0, 0}, &ball, false);
  body->setVelocity({GetParam().speed, 0, 0});
  run(90);
  const std::vector<LooseAsteroid*> loose = looseAsteroids(flight);
  EXPECT_LT(body->velocity().x, GetParam().speed) << "the ball was stopped or thrown back";
  if (GetParam().breaksLoose) {
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(fieldAsteroidAt({10, 0, 0}), nullptr);
    EXPECT_GT(loose[0]->velocity().x, 0.1f);
    EXPECT_GT(loose[0]->position().x, 10);
  } else {
    EXPECT_TRUE(loose.empty());
    EXPECT_NE(fieldAsteroidAt({10, 0, 0}), nullptr);
  }
  EXPECT_EQ(field().asteroidCount(), GetParam().breaksLoose ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RamTest, ::testing::Values(RamCase{"Hard", 4, true}, RamCase{"Gentle", 0.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooseAsteroidTest, APromotedRockKeepsPoseAndVelocitiesAndALightTouchOnlyItsSpin) {
  run(10);
  const Vector3 position(12, 3, -4);
  field().addAsteroid(rock(), position, Matrix3::fromAxisAngle(0.7f, Vector3(0, 1, 0)), {0.2f, 0, 0});
  FieldAsteroid* asteroid = fieldAsteroidAt(position);
  ASSERT_NE(asteroid, nullptr);
  const Matrix3 now = asteroid->orientationAt(flight.time());

  // Touched: a new spin, but the pose it has now is kept.
  Collidable& posed = asteroid->poseBody(flight);
  flight.fieldAsteroidBody->setAngularVelocity({0, 0.5f, 0});
  flight.fieldAsteroidBody->setVelocity({0.05f, 0, 0});
  EXPECT_FALSE(asteroid->promoteIfHit(posed));
  EXPECT_EQ(asteroid->spin(), Vector3(0, 0.5f, 0));
  expectNear(asteroid->orientationAt(flight.time()), now, 1e-5f);

  // Struck: the loose body starts where the field asteroid was, as it was.
  asteroid->poseBody(flight);
  flight.fieldAsteroidBody->setVelocity({0, 0.2f, 0});
  EXPECT_TRUE(asteroid->promoteIfHit(posed));
  const std::vector<LooseAsteroid*> loose = looseAsteroids(flight);
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0]->position(), position);
  EXPECT_EQ(loose[0]->velocity(), Vector3(0, 0.2f, 0));
  EXPECT_EQ(loose[0]->angularVelocity(), Vector3(0, 0.5f, 0));
  expectNear(loose[0]->orientation(), now, 1e-5f);
  EXPECT_EQ(loose[0]->mass(), 8);
  EXPECT_EQ(loose[0]->kind(), RigidBody::AsteroidKind);
}

// Loose at 0.5 units/s it brakes to rest within about 5 s and 1.25 units, then rejoins the field showing the
// orientation it had at that instant.
TEST_F(LooseAsteroidTest, ADriftingRockBrakesAndRejoinsTheFieldWithItsPose) {
  auto* loose = new LooseAsteroid(flight, rock(), {20, 0, 0});
  loose->setVelocity({0.5f, 0, 0});
  loose->setAngularVelocity({0, 0.2f, 0.1f});
  loose->setOrientation(Matrix3());
  Matrix3 lastOrientation;
  Vector3 lastPosition;
  int steps = 0;
  while (!looseAsteroids(flight).empty() && steps < 300) {
    lastOrientation = loose->orientation();
    lastPosition = loose->position();
    step();
    ++steps;
  }
  ASSERT_LT(steps, 300);
  EXPECT_GT(steps, 140);
  FieldAsteroid* rejoined = fieldAsteroidAt(lastPosition);
  ASSERT_NE(rejoined, nullptr);
  EXPECT_EQ(rejoined->position(), lastPosition);
  EXPECT_NEAR(lastPosition.x, 21.25f, 0.05f);
  EXPECT_EQ(rejoined->spin(), Vector3(0, 0.2f, 0.1f));
  expectNear(rejoined->orientationAt(flight.time()), lastOrientation, 1e-4f);
}

TEST_F(LooseAsteroidTest, ARockDriftingOutOfTheActiveCellsIsGone) {
  auto* loose = new LooseAsteroid(flight, rock(), {0, 0, 0});
  loose->setVelocity({400, 0, 0});
  run(30);
  EXPECT_TRUE(looseAsteroids(flight).empty());
  EXPECT_EQ(field().asteroidCount(), 0);
}

TEST_F(LooseAsteroidTest, ARockRestingOnAFieldAsteroidIsPushedOffAndDoesNotRejoinWhileTouching) {
  field().addAsteroid(rock(), {30, 0, 0}, Matrix3(), {});
  auto* loose = new LooseAsteroid(flight, rock(), {31, 0, 0});
  loose->setVelocity({});
  loose->setAngularVelocity({});
  run(60);
  ASSERT_EQ(looseAsteroids(flight).size(), 1u);
  EXPECT_GT(loose->velocity().x, 0);
  EXPECT_GT(loose->position().x, 31);
  EXPECT_EQ(field().asteroidCount(), 1);
}

// A box ship (mass 8, its mesh the collision shape) at full throttle along -z meets a turning box rock of mass 8
// at about 12 units/s: it takes a knock, stays behind the rock and sends it on loose.
class MeshShipRamTest : public LooseAsteroidTest {
 protected:
  // The ship goes before its type and the services it calls.
  void TearDown() override {
    flight.endFlight();
    LooseAsteroidTest::TearDown();
  }

  test::RecordingShipServices services;
  test::TestShipType hull;
  test::CommandController stick;
};

TEST_F(MeshShipRamTest, AMeshShipFlownIntoAFieldRockKnocksItLooseAndIsHurt) {
  stick.throttle = 1;
  // Turning as the field's rocks do, and a little off the ship's axis.
  field().addAsteroid(rock(), {0, 0, -10}, Matrix3(), {0.1f, 0.2f, 0});
  auto* ship = new Ship(flight, hull.type, {0.3f, 0.2f, 0});
  ship->attachController(&stick);
  ObjectRef flown(ship);
  run(60);
  ASSERT_NE(flown.object(), nullptr);
  const std::vector<LooseAsteroid*> loose = looseAsteroids(flight);
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(field().asteroidCount(), 0);
  EXPECT_LT(loose[0]->velocity().z, -1) << "sent on ahead of the ship";
  EXPECT_GT(ship->position().z, loose[0]->position().z) << "the ship pushes the rock and does not pass through";
  EXPECT_LT(ship->health(), ship->maxHealth());
}

}  // namespace
}  // namespace karvossa

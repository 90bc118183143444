// A pilot's collision avoidance weighs a neighbour by its kind: ships by team and size and by where their turn
// takes them, much larger meshes by their faces, field rocks twice.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/resource_locator.h"
#include "tests/world/test_asteroid_types.h"
#include "tests/world/test_bodies.h"
#include "tests/world/test_ships.h"
#include "world/ai_pilot.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/ship.h"
#include "world/team.h"
#include "world/world.h"

namespace karvossa {
namespace {

using test::FlightFixture;
using test::TestShipType;

// Flying along -z at 20, where a neighbour reaches its look-ahead sphere.
constexpr Vector3 kOwnVelocity{0, 0, -20};

// One flight with the pilot's own ship at the origin and the neighbours a case puts around it.
class AvoidanceScene : public FlightFixture {
 public:
  explicit AvoidanceScene(const TestShipType& ownHull) : own(*new Ship(flight, ownHull.type, {})) {
    own.attachController(&pilot);
    own.setVelocity(kOwnVelocity);
  }
  ~AvoidanceScene() { flight.endFlight(); }

  Ship& ship(const TestShipType& hull, Vector3 position, Vector3 velocity = {}) {
    auto* other = new Ship(flight, hull.type, position);
    other->setVelocity(velocity);
    return *other;
  }
  RigidBody& sphere(float radius, Vector3 position, Vector3 velocity = {}) {
    shapes_.push_back(std::make_unique<TestSphereShape>(radius));
    auto* body = new RigidBody(flight, position, shapes_.back().get(), false);
    body->setVelocity(velocity);
    return *body;
  }
  float weight() {
    flight.proximityTree.update();
    AvoidanceSum sum;
    pilot.avoidCollisions(flight.time(), sum);
    return sum.weight;
  }

  AIPilot pilot;
  Ship& own;
  Team otherTeam;

 private:
  std::vector<std::unique_ptr<TestSphereShape>> shapes_;
};

class AvoidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resourceLocator.clear();
    resourceLocator.addSearchRoot("/mem");
    clearAsteroidTypes();
    test::loadBoxAsteroidTypes({{1, 1, 0}});
  }
  void TearDown() override {
    clearAsteroidTypes();
    resourceLocator.clear();
  }

  test::RecordingShipServices services_;
};

enum class Neighbour { TeamMate, Enemy, Body, FieldRock };

TEST_F(AvoidanceTest, ANeighbourIsWeighedByItsKind) {
  const TestShipType small, large{{20, 20, 20}};
  const float smallRadius = small.type.shape->getRadius(), largeRadius = large.type.shape->getRadius();
  ASSERT_GT(largeRadius, 10 * smallRadius);
  // A rock 15 ahead, on the own course, and a plain body of its size in its place.
  const Vector3 rockPlace{0, 0, -15};
  const float rockRadius = asteroidTypes.front()->shape->getRadius();
  const float sphereAhead = sweepSphere({}, smallRadius, kOwnVelocity, rockPlace, rockRadius, {}).weight;
  ASSERT_GT(sphereAhead, 0);
  struct Case {
    const char* what;
    bool ownLarge;
    Vector3 ownSpin;
    Neighbour kind;
    float size;  // a body's radius; a ship of the large hull when above the small one's
    Vector3 place, velocity, spin;
    float low, high;
  };
  const Vector3 none, yaw{0, 1, 0}, alongside{10, 0, 0}, turnLeads{-15, 0, -15}, farAhead{0, 0, -45};
  const Case cases[] = {
      {"a team mate a tenth of the own size, ahead", true, none, Neighbour::TeamMate, smallRadius, farAhead, none, none,
       0.01f, 10},
      {"an enemy a tenth of the own size, ahead, is left to fly into", true, none, Neighbour::Enemy, smallRadius,
       farAhead, none, none, 0, 0},
      {"a body a tenth of the own size, ahead", true, none, Neighbour::Body, smallRadius, farAhead, none, none, 0.01f,
       10},
      {"a body where the own turn leads", false, yaw, Neighbour::Body, smallRadius, turnLeads, none, none, 0.01f, 10},
      {"that body, flying straight", false, none, Neighbour::Body, smallRadius, turnLeads, none, none, 0, 0},
      {"a ship alongside turning into the own path", false, none, Neighbour::TeamMate, smallRadius, alongside,
       kOwnVelocity, yaw, 0.01f, 10},
      {"a body alongside, flying as that ship", false, none, Neighbour::Body, smallRadius, alongside, kOwnVelocity, yaw,
       0, 0},
      // Only the faces of a mesh, met at the speed of approach, weigh more than a touching sphere.
      {"the face of a mesh ten times the own size, ahead", false, none, Neighbour::TeamMate, largeRadius, farAhead,
       none, none, 10.01f, 1e6f},
      {"a sphere of that size, ahead", false, none, Neighbour::Body, largeRadius, farAhead, none, none, 0.01f, 10},
      {"a field rock ahead counts twice", false, none, Neighbour::FieldRock, rockRadius, rockPlace, none, none,
       2 * sphereAhead, 2 * sphereAhead},
      {"a body as large in its place", false, none, Neighbour::Body, rockRadius, rockPlace, none, none, sphereAhead,
       sphereAhead},
  };
  for (const Case& c : cases) {
    AvoidanceScene scene(c.ownLarge ? large : small);
    scene.own.setAngularVelocity(c.ownSpin);
    switch (c.kind) {
      case Neighbour::TeamMate:
      case Neighbour::Enemy: {
        Ship& other = scene.ship(c.size > smallRadius ? large : small, c.place, c.velocity);
        other.setAngularVelocity(c.spin);
        if (c.kind == Neighbour::Enemy) other.setTeam(&scene.otherTeam);
        break;
      }
      case Neighbour::Body:
        scene.sphere(c.size, c.place, c.velocity).setAngularVelocity(c.spin);
        break;
      case Neighbour::FieldRock:
        scene.flight.createAsteroidField(3, 0, {}, 700);
        scene.flight.asteroidField->addAsteroid(*asteroidTypes.front(), c.place, Matrix3(), c.spin);
        ASSERT_EQ(scene.flight.asteroidField->asteroidCount(), 1);
        break;
    }
    const float weight = scene.weight();
    EXPECT_GE(weight, c.low * 0.9999f) << c.what;
    EXPECT_LE(weight, c.high * 1.0001f) << c.what;
  }
}

}  // namespace
}  // namespace karvossa

// The same seed and the same bodies must give the same flight, bit for bit, whatever the addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/random.h"
#include "test_bodies.h"
#include "tests/world/body_state_hash.h"
#include "world/object_handle.h"
#include "world/rigid_body.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kBodies = 80;
constexpr int kSteps = 300;

// Pushes a few bodies around each step with draws from the simulation's generator, as pilots do.
class Pusher : public WorldObject {
 public:
  explicit Pusher(World& world) : WorldObject(world) {}
  void think(float time) override {
    Random& random = world().random();
    for (int i = 0; i < 3; ++i) {
      const size_t index = random.next() % bodies.size();
      if (RigidBody* body = bodies[index].objectAs<RigidBody>()) {
        body->addForce(randomSignedVector(random) * 20.0f);
        body->addTimedForce(Vector3(), randomSignedVector(random), time + 0.5f);
      }
    }
  }
  std::vector<ObjectRef> bodies;
};

uint64_t flyAndHash(uint32_t seed, int padding) {
  // Unequal allocations before the flight move the bodies to other addresses.
  std::vector<std::unique_ptr<char[]>> padBlocks;
  for (int i = 0; i < padding; ++i) padBlocks.push_back(std::make_unique<char[]>(64 + 16 * i));

  auto flight = std::make_unique<World>();
  flight->reset();
  flight->seedRandom(0, seed);
  const TestSphereShape small(1.0f), large(4.0f, Matrix3(0.2f));
  auto* pusher = new Pusher(*flight);
  Random& random = flight->random();
  for (int i = 0; i < kBodies; ++i) {
    auto* body = new RigidBody(*flight, randomPointInBall(random) * 60.0f, i % 5 ? &small : &large, false);
    body->setMass(i % 5 ? 1.0f : 8.0f, i % 5 ? 1.0f : 0.125f);
    body->setVelocity(randomSignedVector(random) * 5.0f);
    body->setAngularVelocity(randomSignedVector(random));
    body->setOrientation(randomOrientation(random));
    pusher->bodies.emplace_back(body);
  }

  float time = 0;
  for (int step = 0; step < kSteps; ++step) {
    time += World::kStepLength;
    flight->step(time);
  }

  const test::FlightHash hash = test::hashBodyStates(*flight);
  EXPECT_EQ(hash.bodies, kBodies);
  flight->endFlight();
  return hash.value;
}

TEST(DeterminismTest, SameSeedGivesBitIdenticalBodiesAfter300Steps) {
  const uint64_t first = flyAndHash(2024, 0);
  const uint64_t second = flyAndHash(2024, 37);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, flyAndHash(2025, 0)) << "another seed gives another flight";
}

}  // namespace
}  // namespace karvossa

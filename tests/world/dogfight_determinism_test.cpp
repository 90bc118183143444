// A minute of dogfight, eight fighters against eight among the asteroid field, must end in the same state bit
// for bit whenever it is flown from the same seed: again in the same process, where the heap hands out other
// addresses, and in a fresh process of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_test_process.h"
#include "tests/world/body_state_hash.h"
#include "tests/world/test_models.h"
#include "tests/world/test_ships.h"
#include "world/asteroid_type.h"
#include "world/combat_pilot.h"
#include "world/ship.h"

namespace karvossa {
namespace {

constexpr uint32_t kSeed = 8086;
constexpr int kDogfightSteps = 60 * 30;
constexpr const char* kHashFileVariable = "KARVOSSA_DOGFIGHT_HASH_FILE";

class DogfightServices : public ShipServices {
 public:
  DogfightServices() { setShipServices(this); }
  ~DogfightServices() override { setShipServices(nullptr); }
  BulletReach bulletReach(const char*) const override { return {120, 1.5f}; }
};

// Lumpy rocks of three sizes for the field; the types live while the object does.
class TestRocks {
 public:
  TestRocks() {
    Random random(77);
    for (float radius : {4.0f, 9.0f, 16.0f}) {
      models_.push_back(test::modelFromSoup(test::rockSoup(random, radius, 8, 12, 0.25f)));
      auto type = std::make_unique<AsteroidType>();
      type->shape = std::make_unique<MeshShape>(*models_.back(), 1.0f, 1.0f);
      type->inverseMass = 1 / type->shape->volume();
      asteroidTypes.push_back(std::move(type));
    }
    prepareAsteroidTypes();
  }
  ~TestRocks() { clearAsteroidTypes(); }

 private:
  std::vector<std::unique_ptr<Model>> models_;
};

uint64_t flyDogfight(int padding, uint32_t seed = kSeed) {
  // Unequal allocations first, so the ships land at other addresses.
  std::vector<std::unique_ptr<char[]>> padBlocks;
  for (int i = 0; i < padding; ++i) padBlocks.push_back(std::make_unique<char[]>(48 + 32 * i));

  DogfightServices services;
  const TestRocks rocks;
  test::TestShipType fighter({0.8f, 0.5f, 1.5f});
  fighter.type.flags = ShipFighter;
  ShipParams& p = fighter.type.params;
  p.SpeedMax = 24, p.SpeedAcc = 14, p.SpeedDec = 12, p.TurnMax = 2.5f, p.TurnAcc = 5;
  p.BoostSpeedMax = 45, p.BoostSpeedAcc = 30, p.BoostSpeedDuration = 1.5f, p.BoostSpeedInterval = 6;
  Team blue, red;
  blue.addHostile(&red);
  red.addHostile(&blue);
  auto flight = std::make_unique<World>();
  flight->reset();
  flight->seedRandom(0, seed);
  flight->createAsteroidField(static_cast<int32_t>(seed), 250, {}, 700);
  std::vector<std::unique_ptr<CombatPilot>> pilots;
  Random& random = flight->random();
  for (int i = 0; i < 16; ++i) {
    const bool isBlue = i < 8;
    auto* ship = new Ship(*flight, fighter.type, randomPointInBall(random) * 40 + Vector3(0, 0, isBlue ? 150 : -150));
    if (!isBlue) ship->setOrientation(Matrix3::fromAxisAngle(3.14159265f, {0, 1, 0}));
    ship->setTeam(isBlue ? &blue : &red);
    pilots.push_back(std::make_unique<CombatPilot>());
    ship->attachController(pilots.back().get());
  }

  float time = 0;
  for (int step = 0; step < kDogfightSteps; ++step) {
    time += World::kStepLength;
    flight->step(time);
  }

  const uint64_t hash = test::hashBodyStates(*flight).value;
  flight->endFlight();
  return hash;
}

// Run by the test below in a child process; it writes the hash where the variable says.
TEST(DogfightChild, WritesTheHashOfItsFlight) {
  const char* path = std::getenv(kHashFileVariable);
  if (!path) GTEST_SKIP() << "only in the child process";
  std::ofstream(path) << flyDogfight(0);
}

TEST(DogfightDeterminismTest, AMinuteOfDogfightEndsTheSameInThisProcessAndAnother) {
  const uint64_t first = flyDogfight(0);
  EXPECT_EQ(flyDogfight(23), first);
  EXPECT_NE(flyDogfight(0, kSeed + 1), first) << "another seed, another fight";

  uint64_t other = 0;
  std::istringstream(testing::runChildTest("DogfightChild.*", kHashFileVariable)) >> other;
  EXPECT_EQ(other, first);
}

}  // namespace
}  // namespace karvossa

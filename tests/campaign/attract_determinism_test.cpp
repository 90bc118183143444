// Ninety seconds of the attract battle end in the same state bit for bit whenever it is flown from the same
// offer seed: again in the World that flew it, in a new World where the heap hands out other addresses, and in a
// fresh process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/live_ship_services.h"
#include "campaign/battle.h"
#include "tests/campaign/data_set_ship_types.h"
#include "tests/support/child_test_process.h"
#include "tests/world/body_state_hash.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr uint32_t kSeed = 1215;
constexpr int kSteps = 90 * 30;
constexpr const char* kResultFileVariable = "KARVOSSA_ATTRACT_RESULT_FILE";

// Flies the battle in `flight` and ends it; gives the hash of every body's state, the body count and the
// battle's outcome and state.
std::string flyAttractBattle(World& flight, uint32_t seed = kSeed) {
  const test::DataSetShipTypes types({0, 1, 2, 3, 4, 5});
  setShipServices(&liveShipServices());
  flight.setStepListener([](float time) { battle.update(time); });
  flight.reset();
  battle.setupAttract();
  battle.offer.seed = seed;
  battle.start(flight, true);
  float time = flight.time();
  for (int step = 0; step < kSteps; ++step) {
    time += World::kStepLength;
    flight.step(time);
  }
  const test::FlightHash hash = test::hashBodyStates(flight);
  std::ostringstream result;
  result << hash.value << ' ' << hash.bodies << ' ' << static_cast<int>(battle.outcome) << ' '
         << static_cast<int>(battle.state);
  battle.clear();
  flight.endFlight();
  setShipServices(nullptr);
  return result.str();
}

std::string flyAttractBattleInNewWorld(int padding, uint32_t seed = kSeed) {
  std::vector<std::unique_ptr<char[]>> padBlocks;
  for (int i = 0; i < padding; ++i) padBlocks.push_back(std::make_unique<char[]>(40 + 24 * i));
  auto flight = std::make_unique<World>();
  return flyAttractBattle(*flight, seed);
}

// Run by the test below in a child process; it writes its result where the variable says.
TEST(AttractBattleChild, WritesTheResultOfItsFlight) {
  const char* path = std::getenv(kResultFileVariable);
  if (!path) GTEST_SKIP() << "only in the child process";
  std::ofstream(path) << flyAttractBattleInNewWorld(0);
}

TEST(AttractDeterminismTest, OneSeedFliesTheSameAttractBattleInThisProcessAndAnother) {
  auto flight = std::make_unique<World>();
  const std::string first = flyAttractBattle(*flight);
  EXPECT_TRUE(first.ends_with(" 0 5")) << "no player, idle: " << first;
  EXPECT_EQ(flyAttractBattle(*flight), first) << "again in the World that flew it";
  EXPECT_EQ(flyAttractBattleInNewWorld(19), first);
  EXPECT_NE(flyAttractBattleInNewWorld(0, kSeed + 1), first) << "another seed, another parade";
  EXPECT_EQ(testing::runChildTest("AttractBattleChild.*", kResultFileVariable), first);
}

// A battle flown in a World of its own lets go of it when cleared: a later clear, as the next battle's tidy-up
// makes, must not reach into a World that is gone.
TEST(AttractBattleInItsOwnWorld, IsLetGoOfWhenTheBattleIsCleared) {
  flyAttractBattleInNewWorld(0);
  battle.clear();
}

}  // namespace
}  // namespace karvossa

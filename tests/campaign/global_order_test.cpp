// The program's globals are destroyed in the order base/global_order.h gives, whatever the link order: a run
// that ends without shutting down (a fatal error) still releases the battle's references into a live pool.
#include "base/global_order.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "base/block_pool.h"
#include "campaign/battle.h"
#include "world/world.h"
#include "world/world_object.h"

namespace karvossa {
namespace {

// A global of a folder above all of the program's: destroyed before any of them.
struct PoolUserAtExit {
  ~PoolUserAtExit() {
    if (!armed) return;
    void* block = handlePool().allocate();
    handlePool().free(block);
    std::fprintf(stderr, "the pools outlived a later global\n");
  }
  bool armed = false;
};

[[gnu::init_priority(global_order::kUi + 1)]] PoolUserAtExit poolUserAtExit;

TEST(GlobalOrderDeathTest, TheBattlesReferencesAndLaterGlobalsReleaseIntoLivePoolsAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exitHoldingReferences = [] {
    auto* ship = new WorldObject(world);
    battle.playerShip.reset(ship);
    battle.carrier.reset(ship);
    // The object dies; its handle lives on in the battle's references until the battle is destroyed.
    delete ship;
    poolUserAtExit.armed = true;
    std::exit(0);
  };
  EXPECT_EXIT(exitHoldingReferences(), ::testing::ExitedWithCode(0), "the pools outlived a later global");
}

}  // namespace
}  // namespace karvossa

// The HUD of the program's World and battle, whose simulation time the tests move by stepping the World on a
// test clock.
#pragma once

#include <gtest/gtest.h>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/world.h"

namespace karvossa::test {

class HudFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = 0;
    world.setClock([] { return now_; });
    world.reset();
    world.seedRandom(0, 5);
    world.setPaused(false, 0);
    hud.reset();
  }
  void TearDown() override {
    hud.reset();
    battle.playerShip.reset();
    battle.carrier.reset();
    battle.friendlyTeam.clearHostiles();
    battle.enemyTeam.clearHostiles();
    battle.friendlyShips.clear();
    battle.friendlyPilots.clear();
    battle.playerController.reset();
    world.endFlight();
    world.setPaused(true, now_);
    world.setClock({});
  }
  static void setTime(float time) {
    while (world.time() + World::kStepLength / 2 < time) {
      now_ = world.clockBase() + world.time() + 1.5 * World::kStepLength;
      world.advance();
    }
  }

  static inline double now_ = 0;
};

}  // namespace karvossa::test

// A battle of the program's World and battle record put together by hand: box ships on the two sides, the
// player's ship with its controller, wingmen with their combat pilots and a carrier with its scripted pilot,
// then driven through Battle::update at chosen times.
#pragma once

#include <gtest/gtest.h>

#include "campaign/battle.h"
#include "core/controls.h"
#include "tests/world/test_ships.h"
#include "world/ship.h"

namespace karvossa::test {

class BattleFlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Ship* spawn(const ShipType& type, Team& team, Vector3 position = {});
  Ship* spawnPlayer(Vector3 position = {});
  Ship* spawnWingman(Vector3 position = {});
  Ship* spawnEnemy(const ShipType& type);
  Ship* spawnEnemy() { return spawnEnemy(fighter_.type); }
  Ship* spawnCarrier(Vector3 position = {});
  // Kills the ship: its health goes to 0 and it starts its break-up.
  static void destroy(Ship& ship);

  TestShipType fighter_;  // rating 20
  TestShipType cruiser_;  // rating 100, no fighter

 private:
  Controls controls_;
};

}  // namespace karvossa::test

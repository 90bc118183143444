// The campaign's half of a battle's end, run through the game's own code on the global battle and profile: the
// profile's selected offer flown with as many wingmen as its squads hold, then the records, the result, the turn
// and the squad's places as the battle-end flow keeps them.
#pragma once

#include "tests/world/test_ships.h"

namespace karvossa::testing {

enum class BattleEnd { CleanWin, DirtyWin, Loss };

class BattleEndFlight : public test::FlightFixture {
 public:
  ~BattleEndFlight();
  // Mate i scores 10 * i and every third mate loses his ship; the player keeps his ship unless the battle is
  // lost. A dirty win leaves one enemy in the field.
  void fly(BattleEnd end, float playerScore);

 private:
  void clearBattle();

  test::TestShipType hull_;
};

}  // namespace karvossa::testing

/*
 * Replays the earlier wins on a local prisoner, then copies his debt, completed battles and ship
 * to the global profile and sets the global battle up from his selected offer. PlayerSeat then
 * stands in for that battle's player controller in a ship's chain and passes each step on to its
 * pilot.
 */
#include "tests/campaign/stage_battle.h"

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "world/player_controller.h"
#include "world/ship.h"

namespace karvossa::test {

void setUpStageBattle(int stage, std::uint32_t randomState) {
  Profile prisoner;
  prisoner.debt = Profile::kStartingDebt;
  for (int won = 0; won < stage; ++won) {
    makeMissionOffers(prisoner);
    prisoner.applyBattleResult(prisoner.offers.at(static_cast<std::size_t>(prisoner.selectedOffer)), true, false);
  }
  prisoner.chosenShipClass = kStageShipClass;
  // Seeded after the replayed wins, so their draws do not shift the offers made next.
  prisoner.random = Random(randomState);
  makeMissionOffers(prisoner);
  profile.debt = prisoner.debt;
  profile.completedBattles = prisoner.completedBattles;
  profile.chosenShipClass = prisoner.chosenShipClass;
  battle.setupFromOffer(prisoner.offers.at(static_cast<std::size_t>(prisoner.selectedOffer)), true);
}

bool PlayerSeat::take(Ship& flown) {
  const Controller* player = battle.playerController.get();
  for (Controller* link = flown.controller(); link; link = link->next) {
    if (link->next != player) continue;
    link->next = this;
    next = nullptr;
    attach(flown);
    return true;
  }
  return false;
}

void PlayerSeat::update(float time) {
  hud.updateTarget(*ship, time);
  pilot_.update(time);
}

// The pilot is not in the ship's chain himself, so the seat must attach and detach him.
void PlayerSeat::attach(Ship& flown) {
  Controller::attach(flown);
  pilot_.attach(flown);
}

void PlayerSeat::detach() {
  pilot_.detach();
  Controller::detach();
}

}  // namespace karvossa::test

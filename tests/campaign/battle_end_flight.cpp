/*
 * Puts together the state a finished battle leaves behind, without simulating the fight, and runs
 * the battle-end functions on it. A pilot counts as lost simply by never getting a ship. The
 * profile is not reset between calls, so each flight builds on the turn, records and offers the
 * previous one left, while the global battle is cleared after every flight.
 */
#include "tests/campaign/battle_end_flight.h"

#include <memory>

#include "campaign/battle.h"
#include "campaign/battle_results.h"
#include "campaign/profile.h"
#include "campaign/squad_rating.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"

namespace karvossa::testing {

BattleEndFlight::~BattleEndFlight() { clearBattle(); }

void BattleEndFlight::clearBattle() {
  // The ships were given raw pointers to the controllers, so they go before the controllers are
  // destroyed.
  flight.endFlight();
  battle.friendlyPilots.clear();
  battle.playerController.reset();
  battle.offer = BattleOffer();
  battle.outcome = BattleOutcome::NoPlayer;
}

void BattleEndFlight::fly(BattleEnd end, float playerScore) {
  flight.reset();  // each battle ends its flight, deleting its ships
  // An out-of-range selection, a negative one included, throws here instead of flying a wrong
  // offer.
  battle.offer = profile.offers.at(static_cast<std::size_t>(profile.selectedOffer));
  battle.outcome = end == BattleEnd::Loss ? BattleOutcome::Lost : BattleOutcome::Won;
  battle.playerController = std::make_unique<PlayerController>(profile.controls());
  battle.playerController->stats.enemyDamage = playerScore;
  if (end != BattleEnd::Loss)
    (new Ship(flight, hull_.type, Vector3()))->attachController(battle.playerController.get());
  // The player fills one of the ten places per squad: two squads give 19 mates, and no squads give
  // -1, so the loop adds none.
  const int mates = 10 * static_cast<int>(battle.offer.squads.size()) - 1;
  for (int mate = 0; mate < mates; ++mate) {
    auto pilot = std::make_unique<CombatPilot>();
    pilot->pilotStats()->enemyDamage = 10.0f * static_cast<float>(mate);
    if (mate % 3 != 2) (new Ship(flight, hull_.type, Vector3(0, 0, 10.0f * (mate + 1))))->attachController(pilot.get());
    battle.friendlyPilots.push_back(std::move(pilot));
  }
  if (end == BattleEnd::DirtyWin) (new Ship(flight, hull_.type, Vector3(0, 50, 0)))->setTeam(&battle.enemyTeam);

  // The order of the battle-end flow: a win ranks the squad before the records are saved, a loss after.
  if (end == BattleEnd::Loss) {
    recordBattleResults();
    rateSquadAfterLoss(profile);
  } else {
    rankSquadResults();
    recordBattleResults();
  }
  clearBattle();
}

}  // namespace karvossa::testing

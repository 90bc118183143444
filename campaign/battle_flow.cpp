/*
 * Advances a battle by one step: it refreshes the wingmen's best score, rebalances the teams,
 * clears away a finished launch and then moves the state machine by one state at most. A usual
 * victory runs from Fighting through CarrierInbound and ReturnToCarrier to Finished, while a lost
 * player ship leads from any of the first three to PlayerDown and then Finished. stateTime marks
 * when the current state was entered, and the timed states measure from it.
 */
#include <algorithm>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "core/clock.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/scripted_pilot.h"
#include "world/ship.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr float kWingmenRecallDelay = 7;
constexpr float kReturnFlightLimit = 12;
// A carrier whose warp portal never delivers it must not hold the battle open for ever.
constexpr float kCarrierWaitLimit = 30;
constexpr float kCarrierReachSquared = 100 * 100;

// The player's ship is lost once it is gone or its health has reached exactly 0 (a dead ship's health).
bool playerShipLost(const Battle& flow) {
  const Ship* ship = flow.playerShip.objectAs<Ship>();
  return !ship || ship->health() == 0;
}

bool playerShipGone(const Battle& flow) { return flow.playerShip.object() == nullptr; }

bool victoryDue(const Battle& flow, float time) {
  // An empty enemy team is not enough: a pending wave, the delay after it was sent and the
  // break-up of the last enemies each hold the victory back.
  return time >= flow.victoryNotBefore && flow.enemyTeam.members().empty() && flow.reinforcementsSent &&
         time >= flow.reinforcementTime;
}

bool someoneReachedCarrier(const Battle& flow, const Ship& carrier) {
  const auto nearCarrier = [&](const ObjectRef& ref) {
    const Ship* ship = ref.objectAs<Ship>();
    return ship && lengthSquared(ship->position() - carrier.position()) < kCarrierReachSquared;
  };
  return nearCarrier(flow.playerShip) || std::any_of(flow.friendlyShips.begin(), flow.friendlyShips.end(), nearCarrier);
}

// The wingmen flying with a pilot of their own; the two lists are kept the same length.
size_t wingmanCount(const Battle& flow) { return std::min(flow.friendlyShips.size(), flow.friendlyPilots.size()); }

}  // namespace

void Battle::update(float time) {
  // Recomputed before balanceTeams, which reads it through difficultyFactor.
  bestSquadScore = 0;
  for (size_t i = 0; i < wingmanCount(*this); ++i)
    bestSquadScore = std::max(bestSquadScore, friendlyPilots[i]->pilotStats()->enemyDamage);
  balanceTeams();
  // One more launch than there are wingmen has to finish, so 3 wingmen need 4. The count then goes
  // back to 0, which can never match, so the clean-up is not repeated on the next step.
  if (launchesDone == static_cast<int>(friendlyShips.size()) + 1) {
    launchesDone = 0;
    launchPilots.clear();
    launchBay.destroyObject();
  }
  const float elapsed = time - stateTime;
  const auto enter = [&](BattleState next) {
    state = next;
    stateTime = time;
  };
  const auto finish = [&](BattleOutcome result) {
    world.setPaused(true, secondsSinceStart());
    outcome = result;
    enter(BattleState::Finished);
  };
  const bool lossCheck = outcome != BattleOutcome::NoPlayer && playerShipLost(*this);

  switch (state) {
    case BattleState::Fighting:
      // Loss is tested before victory, so a player whose ship dies in the step that would bring
      // the victory still loses.
      if (lossCheck) {
        enter(BattleState::PlayerDown);
        updateReinforcements(time);
      } else if (victoryDue(*this, time)) {
        if (offer.kind == BattleKind::Final) {
          finish(BattleOutcome::Won);
        } else {
          enter(BattleState::CarrierInbound);
          spawnReturnCarrier(time);
          hud.showMissionComplete();
          if (playerController) playerController->weaponsEnabled = false;
        }
      } else {
        updateReinforcements(time);
      }
      break;
    case BattleState::PlayerDown:
      // Waits for the object to go, not just for health 0, so the ship's dying plays out before
      // the world is paused.
      if (playerShipGone(*this)) finish(BattleOutcome::Lost);
      break;
    case BattleState::CarrierInbound:
      if (lossCheck) {
        enter(BattleState::PlayerDown);
      } else if (elapsed > kWingmenRecallDelay) {
        for (size_t i = 0; i < wingmanCount(*this); ++i) friendlyPilots[i]->returnToCarrier();
        enter(outcome != BattleOutcome::NoPlayer ? BattleState::ReturnToCarrier : BattleState::Idle);
      }
      break;
    case BattleState::ReturnToCarrier:
      if (lossCheck) {
        enter(BattleState::PlayerDown);
      } else if (const Ship* ship = carrier.objectAs<Ship>()) {
        // The limit counts from entering the state, not from the carrier's arrival: a carrier that
        // appears after 20 is already past 12, and the battle is won at once.
        if (elapsed > kReturnFlightLimit || someoneReachedCarrier(*this, *ship)) finish(BattleOutcome::Won);
      } else if (elapsed > kCarrierWaitLimit) {
        finish(BattleOutcome::Won);
      }
      break;
    case BattleState::Finished:
    case BattleState::Idle:
      break;
  }
}

CombatPilot* Battle::friendlyPilot(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= friendlyPilots.size()) return nullptr;
  return friendlyPilots[static_cast<size_t>(i)].get();
}

}  // namespace karvossa

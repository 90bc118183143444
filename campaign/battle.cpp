#include "campaign/battle.h"

#include "base/global_order.h"
#include "campaign/player_view.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/scripted_pilot.h"
#include "world/waypoint_pilot.h"

namespace karvossa {

[[gnu::init_priority(global_order::kCampaign)]] Battle battle;

Battle::Battle() = default;

Battle::~Battle() = default;

// Takes nothing from the offer yet: no side is spawned.
void Battle::setupFromOffer(const BattleOffer&, bool flies) { playerFlies = flies; }

void Battle::setupAttract() {
  playerFlies = false;
  outcome = BattleOutcome::NoPlayer;
}

void Battle::acquireResources() {}

void Battle::releaseResources() {}

// The attract battle leaves the camera to its showcase script; a player battle starts in the cockpit. Nothing is
// spawned yet.
void Battle::start(World&, bool attract) {
  setPlayerViewMode(attract ? PlayerViewMode::Scripted : PlayerViewMode::Cockpit);
  outcome = attract ? BattleOutcome::NoPlayer : BattleOutcome::InProgress;
  state = attract ? BattleState::Idle : BattleState::Fighting;
}

void Battle::clear() {
  playerShip.reset();
  carrier.reset();
  launchesDone = 0;
}

Controller* Battle::createEnemyPilot(const ShipType&) { return nullptr; }

void Battle::spawnEnemies() {}

void Battle::spawnPlayerSide(Random&) {}

void Battle::queueBriefing(float, int) {}

}  // namespace karvossa

#include "campaign/battle.h"

#include "base/global_order.h"
#include "campaign/player_view.h"

namespace karvossa {

[[gnu::init_priority(global_order::kCampaign)]] Battle battle;

void Battle::setupAttract() { outcome = BattleOutcome::NoPlayer; }

void Battle::acquireResources() {}

void Battle::releaseResources() {}

// The attract battle leaves the camera to its showcase script; a player battle starts in the cockpit.
void Battle::start(World&, bool attract) {
  setPlayerViewMode(attract ? PlayerViewMode::Scripted : PlayerViewMode::Cockpit);
  outcome = attract ? BattleOutcome::NoPlayer : BattleOutcome::InProgress;
}

void Battle::update(float) {}

void Battle::clear() {
  playerShip.reset();
  carrier.reset();
  launchPathsDone_ = 0;
}

float Battle::playerScore(float rawScore) const { return rawScore * 0.5f; }

void Battle::onLaunchPathDone(Controller*) { ++launchPathsDone_; }

}  // namespace karvossa

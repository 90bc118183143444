#include "campaign/battle.h"

namespace karvossa {

Battle battle;

void Battle::setupAttract() { outcome = BattleOutcome::NoPlayer; }

void Battle::acquireResources() {}

void Battle::releaseResources() {}

void Battle::start(World&, bool) { outcome = BattleOutcome::NoPlayer; }

void Battle::update(float) {}

void Battle::clear() { launchPathsDone_ = 0; }

float Battle::playerScore(float rawScore) const { return rawScore * 0.5f; }

void Battle::onLaunchPathDone(Controller*) { ++launchPathsDone_; }

}  // namespace karvossa

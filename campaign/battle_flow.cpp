#include "campaign/battle.h"

namespace karvossa {

// The battle does not judge itself yet: nothing is won or lost.
void Battle::update(float) {}

void Battle::updateReinforcements(float) {}

void Battle::spawnReturnCarrier(float) {}

Vector3 Battle::pointBeyondBattle(Vector3 direction, float radius) const { return direction * radius; }

void Battle::balanceTeams() {}

float Battle::difficultyFactor() const { return 1; }

CombatPilot* Battle::friendlyPilot(int i) const { return friendlyPilots[i].get(); }

float Battle::playerScore(float rawScore) const { return rawScore * 0.5f; }

}  // namespace karvossa

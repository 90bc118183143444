#include "campaign/battle.h"

namespace karvossa {

// Nothing is placed or launched yet.
Vector3 Battle::arrangeEnemies(Random&) { return {}; }

Vector3 Battle::placeEnemiesApart(const std::vector<Ship*>&, Random&) { return {}; }

void Battle::spawnCarrier(Random&, Vector3) {}

void Battle::launchSquads(Random&) {}

void Battle::onLaunchPathDone(Controller*) { ++launchesDone; }

}  // namespace karvossa

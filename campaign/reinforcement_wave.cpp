// The reinforcement wave: once the enemies together are down to the offer's share of their starting health, the
// offer's reinforcement classes warp in as a group at the edge of the battle, the side nearest the battle
// first. It comes at most once per battle, and the battle cannot be won until their ships have had time to
// arrive.
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "world/ship.h"

namespace karvossa {
namespace {

constexpr float kCheckInterval = 2;
constexpr float kArrivalTime = 6;
}  // namespace

void Battle::updateReinforcements(float time) {
  if (reinforcementsSent || time < reinforcementTime) return;
  float remaining = 0;
  for (const Ship* ship : enemyTeam.members()) remaining += ship->health();
  reinforcementTime += kCheckInterval;
  if (remaining > reinforcementHealth) return;
  hud.announceShips(offer.reinforcementClasses);

  reinforcementsSent = true;
  reinforcementTime = time + kArrivalTime;
}

}  // namespace karvossa

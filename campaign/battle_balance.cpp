// The balancing of the two sides, every step: the stronger side takes more damage (and, for the wingmen,
// deals less), a lone enemy that few pilots attack takes more, wingmen crowding one target take more and deal
// less. The player's ship is never adjusted; how well the player does against the best wingman scales the
// enemies' strength. The limits rely on IEEE division (min of an infinite quotient and 8).
#include <algorithm>

#include "campaign/battle.h"
#include "world/controller.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

constexpr int kAdvancedFighterClass = 15;

// A fighter counts its full rating; a damaged large ship counts for less.
float strength(const Ship& ship) {
  const auto rating = static_cast<float>(ship.type().params.FighterRating);
  if (ship.type().hasFlag(ShipFighter)) return rating;
  const float health = ship.maxHealth() > 0 ? ship.health() / ship.maxHealth() : 0;
  return rating * (0.2f + 0.8f * health);
}

// How much of the player's raw score counts: all of it, except in the advanced fighter, whose score shrinks
// with its damage.
float scoreWeight(const Battle& flow) {
  const Ship* ship = flow.playerShip.objectAs<Ship>();
  const float health = ship && ship->maxHealth() > 0 ? ship->health() / ship->maxHealth() : 0;
  const float weight = flow.playerShipClass == kAdvancedFighterClass ? 0.8f : 0;
  return 1 - weight + weight * health;
}

}  // namespace

void Battle::balanceTeams() {
  float enemyStrength = 0;
  for (const Ship* ship : enemyTeam.members()) enemyStrength += strength(*ship);
  const auto friendlyCount = static_cast<float>(friendlyTeam.members().size());
  if (enemyStrength <= 1e-6f || friendlyCount <= 1e-6f) return;

  const float factor = difficultyFactor();
  const float scaled = factor * enemyStrength;
  const float ratio = scaled / friendlyCount;
  const float enemyTaken = scaled > friendlyCount ? std::min(ratio, 4.0f) : 1;
  float friendTaken = 1, friendDealt = 1;
  if (friendlyCount > scaled) {
    friendTaken = std::min(1 / ratio, 8.0f);
    friendDealt = std::max(ratio, 0.2f);
  }

  for (Ship* ship : enemyTeam.members()) {
    const float own = factor * strength(*ship);
    const auto attackers = static_cast<float>(ship->attackerCount);
    if (own > attackers) {
      const float lonely = ship->attackerCount == 0 ? 4 : std::min(own / attackers, 4.0f);
      ship->damageTakenFactor = (lonely + enemyTaken) / 2;
    } else {
      ship->damageTakenFactor = enemyTaken;
    }
  }

  const Ship* player = playerShip.objectAs<Ship>();
  for (Ship* ship : friendlyTeam.members()) {
    if (ship == player) continue;
    const Ship* target = ship->controller() ? ship->controller()->currentTarget() : nullptr;
    if (!target) {
      ship->damageTakenFactor = friendTaken;
      ship->setDamageMultiplier(friendDealt);
      continue;
    }
    const float own = factor * strength(*target);
    const auto attackers = static_cast<float>(target->attackerCount);
    float crowdTaken = 1, crowdDealt = 1;
    if (attackers > own) {
      crowdTaken = std::min(attackers / own, 8.0f);
      crowdDealt = std::max(own / attackers, 0.2f);
    }
    ship->damageTakenFactor = (crowdTaken + friendTaken) / 2;
    ship->setDamageMultiplier((crowdDealt + friendDealt) / 2);
  }
}

float Battle::difficultyFactor() const {
  if (!playerController || bestSquadScore <= 1.0f) return difficultyScale;
  const float best = bestSquadScore;
  const float player = playerController->stats.enemyDamage * scoreWeight(*this);
  const bool behind = player < best / 2;
  float f = 0;
  if (behind) {
    f = 1 - player / (best / 2);
  } else {
    f = player / (1.5f * best);
    if (f < 1) f = f * f * f;
  }
  if (best < 300) f = f * best / 300;
  if (behind) return 2 / (std::min(1 + 7 * f, 20.0f) + 1 / difficultyScale);
  return (std::min(1 + f, 20.0f) + difficultyScale) / 2;
}

float Battle::playerScore(float rawScore) const { return 0.5f * rawScore * scoreWeight(*this); }

}  // namespace karvossa

/*
 * Steers a ship at one enemy, chosen afresh on every think from all members of the hostile teams.
 * A first pass finds the enemies' mean position, a second finds the enemy nearest to it and the
 * one nearest to the ship. The only state kept between thinks is the time of the next boost
 * decision, which attach must set first.
 */
#include "world/chase_pilot.h"

#include <algorithm>
#include <cfloat>

#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {

void ChasePilot::attach(Ship& flown) {
  AIPilot::attach(flown);
  flown.setTriggers(true);
  nextBoost_ = flown.world().time() + 2 + 4 * flown.world().random().unsignedUnit();
}

void ChasePilot::think(float time, SteeringWish& wish, AvoidanceSum&) {
  Ship& own = *ship;
  const Team* side = own.team();
  Vector3 centre;
  int count = 0;
  for (const Team* enemies : side->hostiles()) {
    for (const Ship* enemy : enemies->members()) {
      centre += enemy->position();
      ++count;
    }
  }
  // Leaves before the division by count and before central is used, which would still be null.
  if (count == 0) {
    wish.speed = 0;
    return;
  }
  centre = centre / static_cast<float>(count);
  const Ship *nearest = nullptr, *central = nullptr;
  float nearestSquared = FLT_MAX, fromCentreSquared = FLT_MAX;
  for (const Team* enemies : side->hostiles()) {
    for (const Ship* enemy : enemies->members()) {
      const float n = lengthSquared(enemy->position() - own.position());
      const float c = lengthSquared(enemy->position() - centre);
      if (n < nearestSquared) nearestSquared = n, nearest = enemy;
      if (c < fromCentreSquared) fromCentreSquared = c, central = enemy;
    }
  }
  // The one in the thick of the enemy unless the nearest is less than half as far.
  const float centralSquared = lengthSquared(central->position() - own.position());
  // Squared distances, so the factor 4 means twice as far: with the nearest at 100, a central
  // enemy at 150 is chased, one at 250 is not.
  const Ship* chased = centralSquared < 4 * nearestSquared ? central : nearest;
  const Vector3 toward = chased->position() - own.position();
  const float distance = length(toward);
  wish.direction = distance < 1e-6f ? own.forward() : toward / distance;
  // Fades inside five times radius plus one: with radius 9, full at 50 and half at 25.
  wish.turnGain = wish.weight = std::min(distance / ((own.radius() + 1) * 5), 1.0f);
  wish.speed = 1;

  if (time > nextBoost_ && nearestSquared < 100 * 100 && own.canSpeedBoost()) {
    Random& random = own.world().random();
    if (random.next() & 1) {
      // Half the chances are passed up, and the delay keeps the coin from being tossed again on
      // the next think.
      nextBoost_ = time + 2 + 4 * random.unsignedUnit();
    } else {
      own.speedBoost(1);
      own.turnBoost();
      nextBoost_ = time + own.type().params.BoostSpeedInterval;
    }
  }
}

}  // namespace karvossa

/*
 * Creates the ships and pilots of both sides. Every ship starts at the origin; the friendly ones
 * get their places when launchSquads sets them in the carrier's bays, so spawnPlayerSide has to
 * run before that. Wingman classes are drawn from the caller's generator, one draw per ship, so a
 * change in their number shifts whatever is drawn from it afterwards.
 */
#include <algorithm>
#include <array>

#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/profile.h"
#include "world/chase_pilot.h"
#include "world/combat_pilot.h"
#include "world/patrol_pilot.h"
#include "world/player_controller.h"
#include "world/ship.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

// Enemy fighters hold back until the squads are out of the carrier.
constexpr float kEnemyFightersWaitUntil = 10.0f;
// Shark, Barracuda, Sawtooth, Persuader, Lurker.
constexpr std::array<int32_t, 5> kWingmanClasses = {1, 4, 2, 5, 3};

Ship* spawnShip(World& flight, int32_t id, Team& team) {
  Ship* ship = new Ship(flight, *shipType(id), Vector3());
  ship->setTeam(&team);
  return ship;
}

}  // namespace

Controller* Battle::createEnemyPilot(const ShipType& type) {
  // The fighter test comes first, so a type with both flags gets a CombatPilot.
  if (type.hasFlag(ShipFighter)) {
    auto* pilot = new CombatPilot;
    pilot->waitUntil(kEnemyFightersWaitUntil);
    return pilot;
  }
  if (type.hasFlag(ShipPatrolFlown)) return new PatrolPilot;
  return new ChasePilot;
}

void Battle::spawnEnemies() {
  for (int32_t id : offer.enemyClasses) {
    Ship* ship = spawnShip(*flight_, id, enemyTeam);
    enemyShips.emplace_back(ship);
    Controller* pilot = createEnemyPilot(ship->type());
    // No container here holds the enemy pilot, so it is marked owned; friendly pilots are held by
    // friendlyPilots instead.
    pilot->owned = true;
    ship->attachController(pilot);
  }
}

void Battle::spawnPlayerSide(Random& random) {
  if (playerFlies) {
    Ship* ship = spawnShip(*flight_, playerShipClass, friendlyTeam);
    playerShip.reset(ship);
    playerController = std::make_unique<PlayerController>(profile.controls());
    ship->attachController(playerController.get());
  }
  // Without this return a flying player with no squads would wrap the unsigned count below: 10 * 0
  // - 1.
  if (squadCount() == 0) return;
  // The player takes the first place of the first squad.
  const size_t count = 10 * squadCount() - (playerFlies ? 1 : 0);
  friendlyShips.clear();
  friendlyPilots.clear();
  // Ship i and pilot i belong together. Two squads with the player flying make 19 wingmen.
  for (size_t i = 0; i < count; ++i) {
    Ship* ship = spawnShip(*flight_, kWingmanClasses[random.next() % kWingmanClasses.size()], friendlyTeam);
    friendlyShips.emplace_back(ship);
    friendlyPilots.push_back(std::make_unique<CombatPilot>());
    ship->attachController(friendlyPilots.back().get());
  }
}

size_t Battle::squadCount() const {
  return std::min(offer.squads.size(), static_cast<size_t>(BattleOffer::kMaxSquads));
}

}  // namespace karvossa

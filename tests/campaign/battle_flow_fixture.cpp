/*
 * Builds battles by hand on the global world and battle record. SetUp puts every field the battle
 * flow reads into a neutral fight in progress, the spawn helpers add ships and pilots to it, and a
 * test then changes single fields and calls Battle::update with times of its own. Because the
 * record is global, TearDown must empty it again; some tests call TearDown and SetUp themselves to
 * get a fresh battle for each case.
 */
#include "tests/campaign/battle_flow_fixture.h"

#include "app/live_ship_services.h"
#include "campaign/hud.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/scripted_pilot.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa::test {

void BattleFlowTest::SetUp() {
  fighter_.type.flags = ShipFighter;
  fighter_.type.params.FighterRating = 20;
  cruiser_.type.params.FighterRating = 100;
  setShipServices(&liveShipServices());
  world.reset();
  world.seedRandom(0, 5);
  world.setPaused(false, 0);
  hud.reset();
  battle.offer = BattleOffer();
  battle.playerShipClass = 1;
  battle.difficultyScale = 1;
  battle.outcome = BattleOutcome::InProgress;
  battle.state = BattleState::Fighting;
  battle.stateTime = 0;
  battle.victoryNotBefore = 0;
  // The wave counts as already sent and arrived at time 0, so it neither comes nor holds back a
  // victory unless a test asks for it.
  battle.reinforcementsSent = true;
  battle.reinforcementTime = 0;
  battle.reinforcementHealth = 0;
  battle.launchesDone = 0;
  battle.bestSquadScore = 0;
  battle.towardBattle = {0, 0, -1};
  // Hostility is entered for each side separately, and TearDown clears it because the teams
  // outlive the test.
  battle.friendlyTeam.addHostile(&battle.enemyTeam);
  battle.enemyTeam.addHostile(&battle.friendlyTeam);
}

void BattleFlowTest::TearDown() {
  hud.reset();
  battle.playerShip.reset();
  battle.carrier.reset();
  battle.returnPortal.reset();
  battle.launchBay.reset();
  battle.friendlyShips.clear();
  battle.friendlyPilots.clear();
  battle.launchPilots.clear();
  battle.playerController.reset();
  battle.carrierPilot.reset();
  battle.friendlyTeam.clearHostiles();
  battle.enemyTeam.clearHostiles();
  world.endFlight();
  setShipServices(nullptr);
}

Ship* BattleFlowTest::spawn(const ShipType& type, Team& team, Vector3 position) {
  // The pointer is not owned by the caller: the flight deletes the ship when it ends, unless a
  // test deletes it earlier.
  auto* ship = new Ship(world, type, position);
  ship->setTeam(&team);
  return ship;
}

Ship* BattleFlowTest::spawnPlayer(Vector3 position) {
  Ship* ship = spawn(fighter_.type, battle.friendlyTeam, position);
  battle.playerShip.reset(ship);
  battle.playerController = std::make_unique<PlayerController>(controls_);
  ship->attachController(battle.playerController.get());
  return ship;
}

// Ship and pilot are appended together, so the same index in friendlyShips and friendlyPilots
// names one wingman. The pilot stays in its list even if the ship is deleted.
Ship* BattleFlowTest::spawnWingman(Vector3 position) {
  Ship* ship = spawn(fighter_.type, battle.friendlyTeam, position);
  battle.friendlyShips.emplace_back(ship);
  battle.friendlyPilots.push_back(std::make_unique<CombatPilot>());
  ship->attachController(battle.friendlyPilots.back().get());
  return ship;
}

Ship* BattleFlowTest::spawnEnemy(const ShipType& type) { return spawn(type, battle.enemyTeam); }

Ship* BattleFlowTest::spawnCarrier(Vector3 position) {
  Ship* ship = spawn(cruiser_.type, defaultTeam, position);
  battle.carrierPilot = std::make_unique<ScriptedPilot>();
  ship->attachController(battle.carrierPilot.get());
  return ship;
}

void BattleFlowTest::destroy(Ship& ship) {
  // The flag is taken off first so that the blow counts; the amount is far beyond the health of
  // the test ships. The ship object remains as a wreck until it is deleted.
  ship.flags &= static_cast<uint8_t>(~Invulnerable);
  DamageInfo hit;
  hit.amount = 1e9f;
  hit.kind = DamageKind::Blast;
  ship.takeDamage(hit);
}

}  // namespace karvossa::test

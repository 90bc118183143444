// The one battle of the flight: the offer being flown, both sides and their pilots, the carrier and its launch,
// the per-step flow that judges the outcome, and the attract showcase behind the menus. The World's step
// listener (installed by the program) calls update once per step as its last action; update throws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/vector.h"
#include "campaign/battle_offer.h"
#include "world/object_handle.h"
#include "world/team.h"

namespace karvossa {

class World;
class Controller;
class CombatPilot;
class PlayerController;
class Random;
class ScriptedPilot;
class Ship;
class WaypointPilot;
struct ShipType;

enum class BattleOutcome : int {
  NoPlayer = 0,  // the attract battle behind the menus, or no battle
  InProgress = 2,
  Won = 3,   // the World is paused
  Lost = 4,  // the player's ship is gone; the World is paused
};

enum class BattleState : int {
  Fighting = 0,
  PlayerDown = 1,      // the player's ship is dying
  CarrierInbound = 2,  // the enemies are beaten; the carrier comes back
  ReturnToCarrier = 3,
  Finished = 4,
  Idle = 5,  // the attract battle
};

class Battle {
 public:
  BattleOffer offer;
  int playerShipClass = -1;  // ShipType id; -1 when none was chosen
  bool playerFlies = false;
  // The AI wingmen in spawn order; entry i is flown by friendlyPilots[i].
  std::vector<ObjectRef> friendlyShips;
  std::vector<std::unique_ptr<CombatPilot>> friendlyPilots;
  std::vector<ObjectRef> enemyShips;  // present at the start, in the order of the offer's enemy classes
  ObjectRef playerShip;               // empty when the player does not fly; its object gone once the ship died
  std::unique_ptr<PlayerController> playerController;
  std::vector<std::unique_ptr<WaypointPilot>> launchPilots;
  ObjectRef launchBay;
  ObjectRef carrier;  // also set by the carrier's scripted pilot
  std::unique_ptr<ScriptedPilot> carrierPilot;
  ObjectRef returnPortal;  // the carrier's warp-in after a victory; it borrows carrierPilot until it arrives
  // Every ship starts in the world's defaultTeam and returns to it when dying.
  Team friendlyTeam;
  Team enemyTeam;  // its member count is the number of enemies left
  bool resourcesHeld = false;
  bool started = false;
  float difficultyScale = 1;
  float bestSquadScore = 0;  // the best enemyDamage of the friendly AI pilots, every step
  int launchesDone = 0;
  BattleOutcome outcome = BattleOutcome::NoPlayer;
  BattleState state = BattleState::Idle;
  float stateTime = 0;
  float victoryNotBefore = 0;  // raised to the break-up end of every enemy that dies
  int briefingStage = -1;      // -1: no briefing
  bool reinforcementsSent = false;
  // While the wave is pending the time of the next check; after it was sent, the time before which the battle
  // cannot be won.
  float reinforcementTime = 0;
  float reinforcementHealth = 0;
  Vector3 towardBattle;  // unit, from the carrier's launch point toward the battle's centre

  Battle();
  ~Battle();
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // Set-up and start.
  void setupFromOffer(const BattleOffer& source, bool playerFlies);
  // Prepares the attract battle: no player, seed from the clock.
  void setupAttract();
  // Raises the use counts of the battle's ship classes; the next batch load reads them.
  void acquireResources();
  // Lowers what acquireResources raised and clears the backdrop; nothing when nothing is held.
  void releaseResources();
  // Builds the flight; the world stays paused.
  void start(World& world, bool attract);
  // Removes the battle's objects after a flight and lets go of every reference, the World it flew in as well.
  void clear();
  Controller* createEnemyPilot(const ShipType& type);
  void spawnEnemies();
  void spawnPlayerSide(Random& random);
  void queueBriefing(float startTime, int stage);

  // Enemy placement and the carrier's launch.
  Vector3 arrangeEnemies(Random& random);
  Vector3 placeEnemiesApart(const std::vector<Ship*>& largestFirst, Random& random);
  void spawnCarrier(Random& random, Vector3 launchPoint);
  void launchSquads(Random& random);
  // Counts one finished launch autopilot.
  void onLaunchPathDone(Controller* pilot);

  // The per-step flow.
  void update(float time);
  void updateReinforcements(float time);
  void spawnReturnCarrier(float time);
  Vector3 pointBeyondBattle(Vector3 direction, float radius) const;
  void balanceTeams();
  float difficultyFactor() const;
  // The pilot of friendlyShips[i]; i below their number.
  CombatPilot* friendlyPilot(int i) const;
  // The player's rating score from the raw score.
  float playerScore(float rawScore) const;

  // The parade of the attract battle.
  void startShowcase();

 private:
  // Deletes the carrier's pending return portal, the battle's pilots and the player's ship, the carrier and the
  // launch bay, and lets go of every reference: what start finds of an earlier flight and what clear removes.
  void removeFlight(World& flight);
  // The offer's squads that fly: one per bay of the carrier, so at most BattleOffer::kMaxSquads.
  size_t squadCount() const;

  // The World that start builds the flight in; the game's own once cleared.
  World* flight_;
  // The ship classes acquireResources counted, one entry per count, so that release lowers exactly those.
  std::vector<int32_t> heldShipClasses_;
};

extern Battle battle;

}  // namespace karvossa

// The one battle of the flight: its outcome, the player's ship and the battle's life cycle (set-up of the
// attract battle, resources, start, the per-step state machine, clearing). The World's step listener (installed by
// the program) calls update once per step as its last action; update throws nothing.
#pragma once

#include <vector>

#include "world/object_handle.h"

namespace karvossa {

class World;
class Controller;
class PlayerController;
class Team;

enum class BattleOutcome : int {
  NoPlayer = 0,  // the attract battle behind the menus, or no battle
  InProgress = 2,
  Won = 3,
  Lost = 4,
};

class Battle {
 public:
  BattleOutcome outcome = BattleOutcome::NoPlayer;
  // Set when the battle spawns the player; empty when the player does not fly, its object gone once the
  // ship died.
  ObjectRef playerShip;
  // Set by the scripted carrier pilot.
  ObjectRef carrier;
  int friendlyPilotCount = 0;
  float earliestVictoryTime = 0;
  float bestSquadScore = 0;
  // The sides and the player's wing as the HUD reads them; the battle's set-up fills them.
  Team* friendlyTeam = nullptr;
  Team* enemyTeam = nullptr;
  std::vector<ObjectRef> friendlyShips;
  std::vector<Controller*> friendlyPilots;  // one per friendly ship, not owned
  PlayerController* playerController = nullptr;

  // Prepares the attract battle: no player, seed from the clock.
  void setupAttract();
  // Acquires the resources of the battle's ship classes; the next batch load reads them.
  void acquireResources();
  // Releases what acquireResources took and clears the backdrop; nothing when nothing is held.
  void releaseResources();
  // Sets the flight up; the world stays paused.
  void start(World& world, bool attract);
  // One step of the battle's state machine at the new simulation time.
  void update(float time);
  // Deletes the battle's pilots and launch records and lets go of every object reference.
  void clear();
  // The player's rating score from the raw score.
  float playerScore(float rawScore) const;
  // Counts one finished launch autopilot.
  void onLaunchPathDone(Controller* pilot);

 private:
  int launchPathsDone_ = 0;
};

extern Battle battle;

}  // namespace karvossa

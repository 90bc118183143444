// The battle's per-step flow: the victory with the carrier's return and the flight home, the final battle's
// immediate victory, the player's loss waiting for the break-up, the reinforcement checks, and the launch
// autopilots let go once every launch is done.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "campaign/battle.h"
#include "campaign/hud.h"
#include "tests/campaign/battle_flow_fixture.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"
#include "world/scripted_pilot.h"
#include "world/waypoint_pilot.h"
#include "world/world.h"

namespace karvossa {
namespace {

using BattleFlowTest = test::BattleFlowTest;

// Follows one victory through its states. The times are multiples of a quarter second, which
// floats hold exactly, so the limits can be tested at the very moment they are reached. The
// friendly ships stay 500 or more from the origin so that nearness does not end the flight home
// early.
TEST_F(BattleFlowTest, AWonFightBringsTheCarrierBackAndEndsTwelveSecondsIntoTheFlightHome) {
  spawnPlayer({0, 0, 500});
  spawnWingman({0, 0, 600});
  spawnWingman({0, 0, 700});
  Ship* carrier = spawnCarrier();
  ASSERT_EQ(battle.carrier.object(), carrier);

  // No enemy was spawned, so the first update already finds the fight won.
  battle.update(1);
  EXPECT_EQ(battle.state, BattleState::CarrierInbound);
  EXPECT_EQ(battle.stateTime, 1);
  EXPECT_TRUE(hud.state.missionComplete);
  EXPECT_EQ(hud.state.returnTime, 7);
  EXPECT_FALSE(battle.playerController->weaponsEnabled) << "no firing for the rest of the battle";
  EXPECT_EQ(battle.carrierPilot->mode(), ScriptedPilot::Mode::HoldFrom);
  EXPECT_EQ(battle.outcome, BattleOutcome::InProgress);

  battle.update(8);
  EXPECT_EQ(battle.state, BattleState::CarrierInbound) << "exactly 7 s is not more than 7";
  // The inbound state began at 1, so this is 7.25 s into it; the flight home then begins at 8.25.
  battle.update(8.25f);
  EXPECT_EQ(battle.state, BattleState::ReturnToCarrier);
  for (const auto& pilot : battle.friendlyPilots)
    EXPECT_EQ(pilot->manoeuvre(), CombatPilot::Manoeuvre::ReturnToCarrier);

  // 20.25 - 8.25 is exactly 12 s, and the update at 20.5 makes it 12.25.
  battle.update(20.25f);
  EXPECT_EQ(battle.state, BattleState::ReturnToCarrier) << "exactly 12 s does not end the flight home";
  EXPECT_FALSE(world.isPaused());
  battle.update(20.5f);
  EXPECT_EQ(battle.state, BattleState::Finished);
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
  EXPECT_TRUE(world.isPaused());
}

// One pilot within range is enough, the player or a wingman: 99.5 units counts and 100.5 does not.
TEST_F(BattleFlowTest, ThePilotsHomeEndTheBattleOnceOneIsWithinAHundredUnitsOfTheCarrier) {
  struct Case {
    Vector3 player, wingman;
    bool won;
  };
  for (const Case& c : {Case{{0, 0, 500}, {0, 99.5f, 0}, true}, Case{{99.5f, 0, 0}, {0, 500, 0}, true},
                        Case{{0, 0, 100.5f}, {0, -100.5f, 0}, false}}) {
    // Each case needs an untouched battle. The first TearDown undoes the framework's own SetUp,
    // and the framework's TearDown closes the last case.
    TearDown();
    SetUp();
    spawnPlayer(c.player);
    spawnWingman(c.wingman);
    spawnCarrier();
    battle.state = BattleState::ReturnToCarrier;
    // Only 1 s of the flight home has passed, far below its 12 s limit, so distance alone decides.
    battle.update(1);
    EXPECT_EQ(battle.outcome == BattleOutcome::Won, c.won);
  }
}

TEST_F(BattleFlowTest, TheFlightHomeWaitsWhileTheCarrierIsAway) {
  spawnPlayer({0, 0, 500});
  battle.state = BattleState::ReturnToCarrier;
  // At 20 s the 12 s limit is long past but the 30 s one is not, so only the absence of the
  // carrier keeps the battle open.
  battle.update(20);
  EXPECT_EQ(battle.state, BattleState::ReturnToCarrier);
  // The carrier is 50 units from the player, and the time limit has passed as well.
  spawnCarrier({0, 0, 450});
  battle.update(20.5f);
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
}

TEST_F(BattleFlowTest, ACarrierThatNeverArrivesEndsTheBattleAsWonThirtySecondsIntoTheFlightHome) {
  spawnPlayer({0, 0, 500});
  spawnWingman({0, 0, 600});
  battle.state = BattleState::ReturnToCarrier;
  // Starting the state at 2 shows that the 30 s count from the start of the flight home and not
  // from the start of the battle: 32 - 2 = 30 still waits, 32.25 - 2 = 30.25 ends it.
  battle.stateTime = 2;
  battle.update(32);
  EXPECT_EQ(battle.state, BattleState::ReturnToCarrier) << "exactly 30 s still waits";
  EXPECT_FALSE(world.isPaused());
  battle.update(32.25f);
  EXPECT_EQ(battle.state, BattleState::Finished);
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
  EXPECT_TRUE(world.isPaused());
}

// The state goes straight from fighting to finished, so the steps of the carrier's return, such as
// the HUD's completion message and the disabling of the weapons, do not happen.
TEST_F(BattleFlowTest, TheFinalBattleIsWonAtOnceWithoutTheCarrier) {
  battle.offer.kind = BattleKind::Final;
  spawnPlayer();
  battle.update(3);
  EXPECT_EQ(battle.state, BattleState::Finished);
  EXPECT_EQ(battle.outcome, BattleOutcome::Won);
  EXPECT_EQ(battle.stateTime, 3);
  EXPECT_TRUE(world.isPaused());
  EXPECT_FALSE(hud.state.missionComplete);
  EXPECT_TRUE(battle.playerController->weaponsEnabled);
}

// Each case leaves a single reason against victory at 5 s; the other conditions are already met.
TEST_F(BattleFlowTest, VictoryWaitsForTheLastEnemyTheBreakUpAndTheReinforcements) {
  struct Case {
    const char* why;
    bool enemyLeft;
    float victoryNotBefore;
    bool reinforcementsSent;
    float reinforcementTime;
  };
  for (const Case& c : {Case{"an enemy is left", true, 0, true, 0}, Case{"a break-up plays", false, 5.5f, true, 0},
                        Case{"the wave is due", false, 0, false, 9}, Case{"the wave arrives", false, 0, true, 5.5f}}) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    spawnPlayer();
    spawnCarrier();
    if (c.enemyLeft) spawnEnemy();
    battle.victoryNotBefore = c.victoryNotBefore;
    battle.reinforcementsSent = c.reinforcementsSent;
    battle.reinforcementTime = c.reinforcementTime;
    // No health total falls to -1, so the threshold cannot send the wave and the times alone
    // matter.
    battle.reinforcementHealth = -1;
    battle.update(5);
    EXPECT_EQ(battle.state, BattleState::Fighting);
  }
  // This continues the battle of the last case, whose wave arrives at 5.5. That case must stay
  // last: after the enemy, or after the wave due at 9, there would be no victory here.
  battle.update(5.5f);
  EXPECT_EQ(battle.state, BattleState::CarrierInbound) << "at the earliest time itself";
}

// A loss is noticed in each of the three states. The enemy prevents a victory while fighting, and
// the player's distance of 500 keeps the flight home from ending first.
TEST_F(BattleFlowTest, ALostShipEndsTheBattleOnceItsBreakUpIsOver) {
  for (BattleState during : {BattleState::Fighting, BattleState::CarrierInbound, BattleState::ReturnToCarrier}) {
    TearDown();
    SetUp();
    Ship* player = spawnPlayer({0, 0, 500});
    spawnEnemy();
    spawnCarrier();
    battle.state = during;
    battle.update(2);
    EXPECT_EQ(battle.state, during);
    destroy(*player);
    battle.update(3);
    EXPECT_EQ(battle.state, BattleState::PlayerDown);
    EXPECT_EQ(battle.stateTime, 3);
    // The loss waits for the ship object to disappear and not for a time: 27 s after the hit the
    // wreck still holds the battle open.
    battle.update(30);
    EXPECT_EQ(battle.state, BattleState::PlayerDown) << "the wreck is still there";
    EXPECT_FALSE(world.isPaused());
    // Deleting the ship empties the battle's handle to it, which the next update takes as the end
    // of the break-up.
    delete player;
    battle.update(31);
    EXPECT_EQ(battle.state, BattleState::Finished);
    EXPECT_EQ(battle.outcome, BattleOutcome::Lost);
    EXPECT_TRUE(world.isPaused());
  }
}

// With the outcome at NoPlayer, the missing player ship is not taken for a loss. After the 7 s the
// wingmen are still sent home, but the battle goes idle, so it is neither finished nor won however
// long it runs.
TEST_F(BattleFlowTest, TheAttractBattleHasNoPlayerToLoseAndNoFlightHome) {
  battle.outcome = BattleOutcome::NoPlayer;
  spawnWingman();
  battle.state = BattleState::CarrierInbound;
  battle.update(8);
  EXPECT_EQ(battle.state, BattleState::Idle);
  EXPECT_EQ(battle.friendlyPilots[0]->manoeuvre(), CombatPilot::Manoeuvre::ReturnToCarrier);
  battle.update(100);
  EXPECT_EQ(battle.state, BattleState::Idle);
  EXPECT_EQ(battle.outcome, BattleOutcome::NoPlayer);
}

TEST_F(BattleFlowTest, TheWaveIsCheckedEveryTwoSecondsAndComesAtTheThreshold) {
  spawnPlayer();
  Ship* enemy = spawnEnemy();
  battle.offer.reinforcementClasses = {7};
  battle.reinforcementsSent = false;
  battle.reinforcementHealth = 60;
  // The check time starts at 0, so the first step already checks. The enemy's full health of 100
  // is above 60, so no wave is sent and the next check is set to 2.
  battle.update(World::kStepLength);
  EXPECT_EQ(battle.reinforcementTime, 2);
  DamageInfo hit;
  hit.amount = 40;
  hit.kind = DamageKind::Blast;
  // The factor is set after the first update because the balancing ran within it; at 1, the hit of
  // 40 takes the health from 100 to exactly 60.
  enemy->damageTakenFactor = 1;  // as the balancing left it, a lone enemy takes four times as much
  enemy->takeDamage(hit);
  ASSERT_EQ(enemy->health(), 60);
  battle.update(1.9f);
  EXPECT_FALSE(battle.reinforcementsSent) << "not checked before its time";
  battle.update(2);
  EXPECT_TRUE(battle.reinforcementsSent) << "exactly at the threshold";
  // The wave sent at 2 arrives six seconds later, and a victory has to wait until then.
  EXPECT_EQ(battle.reinforcementTime, 8);
  EXPECT_NE(hud.state.announceText.find("Ships entering sector:"), std::string::npos);
}

TEST_F(BattleFlowTest, NoWaveWhileDownAfterTheLossOrBeyondTheFight) {
  Ship* player = spawnPlayer();
  spawnEnemy();
  battle.offer.reinforcementClasses = {7};
  battle.reinforcementsSent = false;
  // A threshold far above the lone enemy's health makes any check that takes place send the wave,
  // so the flag shows whether there was one.
  battle.reinforcementHealth = 1000;
  destroy(*player);
  battle.update(1);
  EXPECT_EQ(battle.state, BattleState::PlayerDown);
  EXPECT_TRUE(battle.reinforcementsSent) << "the step that finds the loss still checks";
  // Sending is made possible again with the check due at once, so only the player's being down can
  // prevent it.
  battle.reinforcementsSent = false;
  battle.reinforcementTime = 0;
  battle.update(2);
  EXPECT_FALSE(battle.reinforcementsSent);
}

TEST_F(BattleFlowTest, TheLaunchAutopilotsAndTheBayGoOnceEveryLaunchIsDone) {
  spawnPlayer({0, 0, 500});
  spawnWingman({0, 0, 600});
  // An enemy keeps the fight from being won, so nothing but the launches changes.
  spawnEnemy();
  Ship* bay = spawn(cruiser_.type, defaultTeam, {0, 300, 0});
  battle.launchBay.reset(bay);
  battle.launchPilots.push_back(std::make_unique<WaypointPilot>(std::deque<Waypoint>{}, 0.0f));
  battle.launchPilots.push_back(std::make_unique<WaypointPilot>(std::deque<Waypoint>{}, 0.0f));
  // One launch of two is done, so both autopilots and the bay are kept. Only when the count
  // reaches the number of pilots are they let go together, and the count returns to 0 for later
  // launches.
  battle.launchesDone = 1;
  battle.update(1);
  EXPECT_EQ(battle.launchPilots.size(), 2u);
  EXPECT_EQ(battle.launchBay.object(), bay);
  battle.launchesDone = 2;
  battle.update(2);
  EXPECT_TRUE(battle.launchPilots.empty());
  EXPECT_TRUE(battle.launchBay.empty());
  EXPECT_EQ(battle.launchesDone, 0);
}

TEST_F(BattleFlowTest, TheBestSquadScoreIsTheBestWingmanEvenAfterHisShipIsGone) {
  spawnPlayer();
  spawnEnemy();
  for (float score : {120.0f, 480.0f, 75.0f}) {
    spawnWingman();
    battle.friendlyPilots.back()->pilotStats()->enemyDamage = score;
  }
  // The player's higher score must not count: the best is taken among the wingmen only.
  battle.playerController->stats.enemyDamage = 900;
  // The ship of the 480 scorer goes but his pilot stays in the list, and the score is read from
  // the pilot.
  delete battle.friendlyShips[1].object();
  battle.update(1);
  EXPECT_EQ(battle.bestSquadScore, 480);
}

// An index outside the list, negative or too high, gives null, so callers have to check the
// result.
TEST_F(BattleFlowTest, AFriendlyPilotIsAskedOnlyAmongThoseThatExist) {
  spawnWingman();
  EXPECT_EQ(battle.friendlyPilot(0), battle.friendlyPilots[0].get());
  EXPECT_EQ(battle.friendlyPilot(1), nullptr);
  EXPECT_EQ(battle.friendlyPilot(8), nullptr);
  EXPECT_EQ(battle.friendlyPilot(-1), nullptr);
}

}  // namespace
}  // namespace karvossa

// The balancing of the two sides, the difficulty factor from the player's score against the best wingman's,
// and the player's rating score.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "campaign/battle.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "tests/campaign/battle_flow_fixture.h"
#include "tests/campaign/data_set_ship_types.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"

namespace karvossa {
namespace {

using BattleBalanceTest = test::BattleFlowTest;

// A wingman's pilot that has chosen its target.
class TargetingPilot : public Controller {
 public:
  void update(float) override {}
  Ship* currentTarget() override { return target; }
  Ship* target = nullptr;
};

void hurt(Ship& ship, float amount) {
  ship.damageTakenFactor = 1;
  DamageInfo hit;
  hit.amount = amount;
  hit.kind = DamageKind::Blast;
  ship.takeDamage(hit);
}

TEST_F(BattleBalanceTest, AStrongEnemySideTakesMoreAndALoneEnemyMoreStill) {
  Ship* player = spawnPlayer();
  player->damageTakenFactor = 2.5f;
  player->setDamageMultiplier(2.5f);
  Ship* wingman = spawnWingman();
  Ship* enemy = spawnEnemy();
  battle.balanceTeams();
  // Strength 20 against two: the side's factor caps at 4, and nobody attacks the enemy.
  EXPECT_EQ(enemy->damageTakenFactor, 4);
  EXPECT_EQ(wingman->damageTakenFactor, 1);
  EXPECT_EQ(wingman->damageMultiplier(), 1);
  EXPECT_EQ(player->damageTakenFactor, 2.5f) << "the player's ship is never adjusted";
  EXPECT_EQ(player->damageMultiplier(), 2.5f);
}

TEST_F(BattleBalanceTest, AgainstAWeakEnemyTheWingmenTakeMoreAndDealLessMostWhenCrowdingOneTarget) {
  battle.difficultyScale = 0.05f;  // the enemy fighter counts 1
  spawnPlayer();
  Ship* idle = spawnWingman();
  Ship* enemy = spawnEnemy();
  Ship* crowding = spawn(fighter_.type, battle.friendlyTeam);
  TargetingPilot pilot;
  pilot.target = enemy;
  crowding->attachController(&pilot);
  enemy->attackerCount = 2;
  battle.balanceTeams();
  // Strength 1 against three: b = 3, c = 1/3.
  EXPECT_FLOAT_EQ(idle->damageTakenFactor, 3);
  EXPECT_FLOAT_EQ(idle->damageMultiplier(), 1.0f / 3);
  EXPECT_FLOAT_EQ(crowding->damageTakenFactor, 2.5f);
  EXPECT_FLOAT_EQ(crowding->damageMultiplier(), (0.5f + 1.0f / 3) / 2);
  EXPECT_EQ(enemy->damageTakenFactor, 1) << "attacked by more than its strength";
}

TEST_F(BattleBalanceTest, ADamagedLargeShipCountsForLess) {
  spawnPlayer();
  for (float damage : {0.0f, 50.0f, 75.0f}) {
    Ship* enemy = spawnEnemy(cruiser_.type);
    hurt(*enemy, damage);
    enemy->attackerCount = 20;
    battle.balanceTeams();
    // Strength 100 x (0.2 + 0.8 h) over twenty attackers, against the side's capped 4.
    const float strength = 100 * (0.2f + 0.8f * (100 - damage) / 100);
    EXPECT_FLOAT_EQ(enemy->damageTakenFactor, (std::min(strength / 20, 4.0f) + 4) / 2) << damage;
    delete enemy;
  }
}

TEST_F(BattleBalanceTest, WithoutEnemiesOrWithoutFriendsNothingChanges) {
  Ship* wingman = spawnWingman();
  wingman->damageTakenFactor = 2.5f;
  battle.balanceTeams();
  EXPECT_EQ(wingman->damageTakenFactor, 2.5f);
  delete wingman;
  Ship* enemy = spawnEnemy();
  enemy->damageTakenFactor = 2.5f;
  battle.balanceTeams();
  EXPECT_EQ(enemy->damageTakenFactor, 2.5f);
}

TEST_F(BattleBalanceTest, TheDifficultyFactorFollowsThePlayerAgainstTheBestWingman) {
  struct Case {
    const char* why;
    int shipClass;
    float best, raw, scale, expected;
  };
  for (const Case& c : {
           Case{"no wingman scored", 1, 1.0f, 500, 0.5f, 0.5f},
           Case{"far behind", 1, 600, 100, 0.5f, 2 / (1 + 7 * (2.0f / 3) + 2)},
           Case{"nobody scored", 1, 600, 0, 1, 2.0f / 9},
           Case{"level", 1, 600, 600, 0.5f, (1 + 8.0f / 27 + 0.5f) / 2},
           Case{"a small fight", 1, 150, 150, 1, (1 + 4.0f / 27 + 1) / 2},
           Case{"far ahead", 1, 300, 1e6f, 1, 10.5f},
           Case{"a damaged advanced fighter", 15, 600, 600, 1, (1 + 0.064f + 1) / 2},
       }) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    battle.playerShipClass = c.shipClass;
    hurt(*spawnPlayer(), 350);  // a seventh of it reaches the player: half the health
    battle.bestSquadScore = c.best;
    battle.playerController->stats.enemyDamage = c.raw;
    battle.difficultyScale = c.scale;
    EXPECT_NEAR(battle.difficultyFactor(), c.expected, 1e-5f);
  }
  battle.playerController.reset();
  EXPECT_EQ(battle.difficultyFactor(), battle.difficultyScale) << "without a player";
}

TEST_F(BattleBalanceTest, ThePlayersScoreIsHalfHisDamageLessTheAdvancedFightersLosses) {
  struct Case {
    int shipClass;
    bool shipLeft;
    float expected;
  };
  for (const Case& c : {Case{1, true, 150}, Case{1, false, 150}, Case{15, true, 90}, Case{15, false, 30}}) {
    TearDown();
    SetUp();
    battle.playerShipClass = c.shipClass;
    Ship* player = spawnPlayer();
    hurt(*player, 350);
    if (!c.shipLeft) delete player;
    EXPECT_FLOAT_EQ(battle.playerScore(300), c.expected) << c.shipClass << c.shipLeft;
  }
}

// The first campaign battle with the shipped ships: its lone enemy counts for at least as much as an enemy
// fighter, so the balance weighs it against the squad instead of handicapping the squad from the start, and
// the squad then fares as its player does: one whose player keeps up with the best wingman deals the enemy more
// and takes less of its fire than one whose player waits.
class FirstBattleBalanceTest : public test::BattleFlowTest {
 protected:
  static constexpr int kAnvil = 11, kRizoRarFighter = 12, kZurozaverFighter = 13;
  test::DataSetShipTypes types_{{kAnvil}};
};

TEST_F(FirstBattleBalanceTest, TheLoneEnemyCountsAsAFighterAndTheSquadFaresAsItsPlayerDoes) {
  Profile profile;
  makeMissionOffers(profile);
  const BattleOffer& offer = profile.offers[static_cast<std::size_t>(profile.selectedOffer)];
  ASSERT_EQ(offer.enemyClasses, std::vector<std::int32_t>{kAnvil});
  for (int fighter : {kRizoRarFighter, kZurozaverFighter}) {
    ASSERT_TRUE(shipType(fighter)->hasFlag(ShipFighter));
    EXPECT_GE(shipType(kAnvil)->params.FighterRating, shipType(fighter)->params.FighterRating)
        << shipType(fighter)->name;
  }
  struct Wingman {
    float dealt, taken;
  };
  const auto balanced = [&](float best, float player) {
    TearDown();
    SetUp();
    battle.difficultyScale = 1 / offer.difficulty;
    spawnPlayer();
    Ship* enemy = spawnEnemy(*shipType(kAnvil));
    std::vector<TargetingPilot> pilots(9);
    std::vector<Ship*> wingmen;
    for (TargetingPilot& pilot : pilots) {
      pilot.target = enemy;
      wingmen.push_back(spawn(fighter_.type, battle.friendlyTeam));
      wingmen.back()->attachController(&pilot);
    }
    enemy->attackerCount = 9;
    battle.bestSquadScore = best;
    battle.playerController->stats.enemyDamage = player;
    battle.balanceTeams();
    const Wingman first{wingmen.front()->damageMultiplier(), wingmen.front()->damageTakenFactor};
    for (Ship* wingman : wingmen) delete wingman;
    return first;
  };
  const Wingman keepsUp = balanced(600, 600);
  const Wingman waits = balanced(600, 0);
  EXPECT_GT(keepsUp.dealt, waits.dealt);
  EXPECT_LT(keepsUp.taken, waits.taken);
}

}  // namespace
}  // namespace karvossa

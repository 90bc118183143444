/*
 * Runs the step that closes a finished battle on the global battle and profile, then compares the
 * squad's places in memory with those on disk. The two can differ, since a win reorders the squad
 * before the save and a loss after it. Screen changes go to a recorder, so their order can be read
 * as text.
 */
#include "app/battle_end.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "campaign/battle.h"
#include "campaign/profile.h"
#include "recording_subsystems.h"
#include "tests/campaign/campaign_scratch.h"
#include "world/combat_pilot.h"
#include "world/player_controller.h"

namespace karvossa {
namespace {

using test::RecordingSubsystems;
using test::ScopedSubsystems;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A finished battle of the player and nine wingmen, wingman i scoring i; before it the squad stood in the order
// player, then wingmen 0 to 8.
class BattleEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile.create("Ending", 5));
    profile.ownRecord.rank = 0;
    for (int i = 0; i < 9; ++i) {
      // Places count from 0 for the player, so wingman 0 stands at 1 and wingman 8 at 9.
      profile.squadPilots[static_cast<std::size_t>(i)].record.rank = i + 1;
      battle.friendlyPilots.push_back(std::make_unique<CombatPilot>());
      battle.friendlyPilots.back()->pilotStats()->enemyDamage = static_cast<float>(i);
    }
    battle.offer = BattleOffer();
    battle.offer.squads = {0};
    battle.playerController = std::make_unique<PlayerController>(profile.controls());
  }
  void TearDown() override {
    // battle and profile are globals that outlive the test, so what SetUp put in them is taken out
    // again here.
    battle.friendlyPilots.clear();
    battle.playerController.reset();
    battle.offer = BattleOffer();
    battle.outcome = BattleOutcome::NoPlayer;
    profile.close();
  }
  static std::vector<int> ranks(const Profile& p) {
    std::vector<int> result = {p.ownRecord.rank};
    for (int i = 0; i < 9; ++i) result.push_back(p.squadPilots[static_cast<std::size_t>(i)].record.rank);
    return result;
  }
  // The squad's places as player.dat holds them.
  static std::vector<int> savedRanks() {
    // A separate Profile reads the folder, so the result comes from the file and not from the
    // profile in memory.
    Profile file;
    EXPECT_TRUE(file.load(profile.folder));
    return ranks(file);
  }

  testing::CampaignScratch scratch_;
  RecordingSubsystems recorder_;
  // Declared after the recorder it refers to, and therefore destroyed before it.
  ScopedSubsystems scope_{recorder_};
};

TEST_F(BattleEndTest, AWinRanksTheSquadBeforeTheTurnIsSavedThenShowsMissionComplete) {
  battle.outcome = BattleOutcome::Won;
  // Far above the wingmen's 0 to 8, so the player keeps place 0.
  battle.playerController->stats.enemyDamage = 1000;
  const int turn = profile.turn;
  runBattleEndStep();
  EXPECT_THAT(recorder_.calls, ElementsAre("enterUiState(18)"));
  EXPECT_EQ(profile.turn, turn + 1);
  // Listed by pilot, not by place: wingman 0 scored 0 and falls to 9, wingman 8 scored 8 and rises
  // to 1.
  const std::vector<int> expected = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(ranks(profile), expected);
  EXPECT_EQ(savedRanks(), expected);
}

TEST_F(BattleEndTest, ALossShowsMissionFailedThenDropsThePlayerToTheLastPlaceAfterTheSave) {
  battle.outcome = BattleOutcome::Lost;
  const std::vector<int> before = ranks(profile);
  runBattleEndStep();
  EXPECT_THAT(recorder_.calls, ElementsAre("enterUiState(19)"));
  // The player goes from 0 to 9 and each wingman moves up by one, while the file still holds the
  // old order.
  EXPECT_EQ(ranks(profile), (std::vector<int>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(savedRanks(), before);
  EXPECT_EQ(profile.ownRecord.timesDowned, 1u);
}

TEST_F(BattleEndTest, ABattleStillRunningOrTheAttractBattleLeavesEverythingAlone) {
  for (const BattleOutcome outcome : {BattleOutcome::NoPlayer, BattleOutcome::InProgress}) {
    battle.outcome = outcome;
    const int turn = profile.turn;
    runBattleEndStep();
    EXPECT_THAT(recorder_.calls, IsEmpty());
    EXPECT_EQ(profile.turn, turn);
    EXPECT_EQ(profile.ownRecord.battles, 0u);
  }
}

}  // namespace
}  // namespace karvossa

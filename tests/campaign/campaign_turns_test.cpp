#include <gtest/gtest.h>

#include "campaign/campaign_level.h"
#include "campaign/mission_offers.h"
#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "campaign/squad_rating.h"
#include "tests/campaign/campaign_scratch.h"

namespace karvossa {
namespace {

using testing::CampaignScratch;
using testing::createdProfile;
using testing::mailRecord;
using testing::readBytes;

enum class Outcome { CleanWin, DirtyWin, Loss };

// The battle-end flow's use of the profile: every pilot's record, the result, the next turn (not after the Final
// battle), then the squad's places. Mate i scores 10 * i; the player scores 45 and loses his ship on a loss.
void flySelectedOffer(Profile& profile, Outcome outcome) {
  const BattleOffer offer = profile.offers.at(static_cast<std::size_t>(profile.selectedOffer));
  const bool won = outcome != Outcome::Loss;
  PilotStats stats;
  stats.enemyDamage = 45;
  profile.ownRecord.addStats(stats);
  ++profile.ownRecord.battles;
  if (!won) ++profile.ownRecord.timesDowned;
  std::vector<float> mateScores;
  for (int pilot = 0; pilot < 10 * static_cast<int>(offer.squads.size()) - 1; ++pilot) {
    PilotRecord* record = friendlyPilotRecord(profile, offer, pilot);
    ASSERT_NE(record, nullptr);
    stats.enemyDamage = 10.0f * static_cast<float>(pilot);
    record->addStats(stats);
    ++record->battles;
    if (pilot < 9) mateScores.push_back(stats.enemyDamage);
  }
  profile.applyBattleResult(offer, won, outcome == Outcome::DirtyWin);
  if (offer.kind != BattleKind::Final) profile.advanceTurn();
  if (won) {
    rateSquadAfterWin(profile, 45, mateScores);
  } else {
    rateSquadAfterLoss(profile);
  }
}

class CampaignTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every turn a letter whose reply costs $100, and from level 1 on a letter of its own.
    EmailsFileRecord everyTurn = mailRecord(1, 2, {{"Pay. {$100}", std::nullopt}});
    everyTurn.repeatable = true;
    everyTurn.weeks = 1;
    EmailsFileRecord firstReward = mailRecord(2, 2);
    firstReward.level = 1;
    scratch_.writeMail({everyTurn, firstReward});
  }

  // Answers the $100 letter, keeping the account of what the debt must be.
  void payTheLetter(Profile& profile) {
    for (int i = 0; i < static_cast<int>(profile.inbox.size()); ++i) {
      if (profile.inbox[static_cast<std::size_t>(i)].templateId == 1 && profile.replyCount(i) == 1) {
        profile.chooseReply(i, 0);
        expectedDebt_ += 100;
      }
    }
  }

  CampaignScratch scratch_;
  std::int64_t expectedDebt_ = 500000000;
};

TEST_F(CampaignTurnsTest, TwelveWeeksThroughTheStages) {
  auto profile = createdProfile();
  struct Week {
    int stage;
    bool flyPatrol;
    Outcome outcome;
  };
  // What the player flies on each mission turn 2, 4, ..., 22.
  const std::vector<Week> plan = {{0, false, Outcome::CleanWin}, {1, false, Outcome::DirtyWin},
                                  {1, false, Outcome::Loss},     {1, false, Outcome::CleanWin},
                                  {2, false, Outcome::CleanWin}, {2, true, Outcome::CleanWin},
                                  {2, true, Outcome::DirtyWin},  {2, true, Outcome::Loss}};
  std::size_t next = 0;
  int firstRewardTurn = 0;
  while (profile->turn < 23) {
    payTheLetter(*profile);
    EXPECT_EQ(profile->debt, expectedDebt_) << "turn " << profile->turn;
    const std::string before = readBytes(profile->folder + "player.dat");
    const bool flies = profile->isMissionTurn() && next < plan.size();
    if (!flies) {
      profile->advanceTurn();
    } else {
      const Week week = plan[next++];
      ASSERT_EQ(profile->offers.size(), 3u);
      ASSERT_EQ(profile->selectedOffer, week.stage) << "turn " << profile->turn;
      const BattleOffer& fixed = profile->offers[static_cast<std::size_t>(week.stage)];
      EXPECT_EQ(fixed.battleId, week.stage < 2 ? week.stage : -1);
      if (week.stage == 1) {
        EXPECT_EQ(fixed.asteroidAmount, 100);
      }
      if (week.stage == 2) {
        EXPECT_EQ(profile->chosenShipClass, kAdvancedFighterClass);
      }
      if (week.flyPatrol) profile->selectOffer((week.stage + 1) % 3);
      const BattleOffer flown = profile->offers[static_cast<std::size_t>(profile->selectedOffer)];
      const std::int32_t turn = profile->turn;
      flySelectedOffer(*profile, week.outcome);
      if (week.outcome != Outcome::Loss && flown.kind != BattleKind::Final) expectedDebt_ -= flown.reward;
      if (flown.kind == BattleKind::Final) {
        EXPECT_EQ(profile->turn, turn);
        profile->advanceTurn();  // the player's "Next Week"
      }
      if (firstRewardTurn == 0 && profile->debt < 500000000) firstRewardTurn = profile->turn;
    }
    EXPECT_NE(readBytes(profile->folder + "player.dat"), before) << "turn " << profile->turn;
    const bool levelLetter = std::any_of(profile->inbox.begin(), profile->inbox.end(),
                                         [](const InboxEntry& e) { return e.templateId == 2; });
    EXPECT_EQ(levelLetter, profile->turn == firstRewardTurn) << "turn " << profile->turn;
    EXPECT_EQ(profile->week(), profile->turn / 2 + 1);
    EXPECT_EQ(profile->offers.empty(), !profile->isMissionTurn());
  }
  EXPECT_EQ(next, plan.size());
  EXPECT_EQ(profile->week(), 12);
  EXPECT_EQ(profile->completedBattles, (std::set<std::int32_t>{0, 1}));
  EXPECT_EQ(profile->ownRecord.battles, plan.size());
  EXPECT_TRUE(profile->flags & CampaignWon);
  EXPECT_EQ(profile->ownRecord.timesDowned, 2u);
  EXPECT_EQ(profile->ownRecord.rank, 9);  // the last battle was lost
  EXPECT_EQ(profile->squadPilots[8].record.battles, plan.size());

  Profile reloaded;
  ASSERT_TRUE(reloaded.load(profile->folder));
  EXPECT_EQ(reloaded.turn, 23);
  EXPECT_EQ(reloaded.debt, expectedDebt_);
}

TEST_F(CampaignTurnsTest, TheFirstMissionTurnOffersTheFirstBattle) {
  auto profile = createdProfile();
  profile->advanceTurn();
  ASSERT_EQ(profile->offers.size(), 3u);
  EXPECT_EQ(profile->selectedOffer, 0);
  EXPECT_EQ(profile->offers[0].reward, 5200);
  EXPECT_EQ(profile->offers[0].enemyClasses, std::vector<std::int32_t>{11});
  for (const BattleOffer& patrol : {profile->offers[1], profile->offers[2]}) {
    EXPECT_EQ(patrol.squads.front(), 0);
    EXPECT_EQ(patrol.battleId, -1);
    EXPECT_GT(patrol.reward, 0);
  }
  EXPECT_NE(profile->offers[1].enemyClasses, profile->offers[2].enemyClasses);
  EXPECT_EQ(profile->briefingText(0),
            "Reward for each surviving pilot: $5,200\nSquads launching: 1\n\nSmall cruisers:\n    Duzevadod.1");
  profile->advanceTurn();
  EXPECT_TRUE(profile->offers.empty());
  EXPECT_EQ(profile->selectedOffer, -1);
}

TEST_F(CampaignTurnsTest, EachBriefingPlaysOncePerStage) {
  auto profile = createdProfile();
  EXPECT_EQ(profile->nextBriefingStage(), 0);
  EXPECT_EQ(profile->nextBriefingStage(), -1);
  profile->completedBattles = {0};
  EXPECT_EQ(profile->nextBriefingStage(), 1);
  profile->completedBattles = {0, 1};
  EXPECT_EQ(profile->nextBriefingStage(), 2);
  EXPECT_EQ(profile->nextBriefingStage(), -1);
}

TEST_F(CampaignTurnsTest, TheSecondBattleKeepsItsFieldThroughASave) {
  auto profile = createdProfile();
  profile->completedBattles = {0};
  profile->advanceTurn();
  Profile loaded;
  ASSERT_TRUE(loaded.load(profile->folder));
  ASSERT_EQ(loaded.offers.size(), 3u);
  EXPECT_EQ(loaded.offers[1].battleId, 1);
  EXPECT_EQ(loaded.offers[1].asteroidAmount, 100);
  EXPECT_EQ(loaded.offers[1].fieldSize, 700);
  EXPECT_EQ(loaded.offers, profile->offers);
}

TEST_F(CampaignTurnsTest, TheSquadIsRatedByScoreWithTiesToTheHigherRecord) {
  auto profile = createdProfile();
  const std::vector<float> mates = {5, 30, 30, 0, 0, 10, 45, 1, 2};
  rateSquadAfterWin(*profile, 30, mates);
  const std::vector<int> ranks = {5, 2, 1, 9, 8, 4, 0, 7, 6};
  for (std::size_t mate = 0; mate < ranks.size(); ++mate) {
    EXPECT_EQ(profile->squadPilots[mate].record.rank, ranks[mate]) << mate;
  }
  EXPECT_EQ(profile->ownRecord.rank, 3);  // behind both mates who also scored 30
  EXPECT_EQ(profile->ownRecord.lastScore, 30);

  rateSquadAfterLoss(*profile);
  EXPECT_EQ(profile->ownRecord.rank, 9);
  const std::vector<int> shifted = {4, 2, 1, 8, 7, 3, 0, 6, 5};
  for (std::size_t mate = 0; mate < shifted.size(); ++mate) {
    EXPECT_EQ(profile->squadPilots[mate].record.rank, shifted[mate]) << mate;
  }
}

TEST(CampaignLevel, FollowsTheMoneyPaidOff) {
  const struct {
    std::int32_t debt;
    float level;
  } cases[] = {{500000000, 0}, {499994800, 1}, {500005000, -1}, {0, 100}, {499969800, 3}};
  for (const auto& c : cases) EXPECT_EQ(campaignLevel(c.debt), c.level) << c.debt;
}

}  // namespace
}  // namespace karvossa

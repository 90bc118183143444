#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "campaign/campaign_level.h"
#include "campaign/mission_offers.h"
#include "campaign/player_file.h"
#include "campaign/profile.h"
#include "campaign/squad_rating.h"
#include "tests/campaign/battle_end_flight.h"
#include "tests/campaign/campaign_scratch.h"

namespace karvossa {
namespace {

using testing::BattleEnd;
using testing::CampaignScratch;
using testing::createdProfile;
using testing::mailRecord;
using testing::readBytes;

class CampaignTurnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every turn a letter whose reply costs $100, and from level 1 on a letter of its own.
    EmailsFileRecord everyTurn = mailRecord(1, EmailTrigger::Level, {{"Pay. {$100}", std::nullopt}});
    everyTurn.repeatable = true;
    everyTurn.weeks = 1;
    EmailsFileRecord firstReward = mailRecord(2, EmailTrigger::Level);
    firstReward.level = 1;
    scratch_.writeMail({everyTurn, firstReward});
  }
  void TearDown() override { profile.close(); }

  // Answers the $100 letter, keeping the account of what the debt must be.
  void payTheLetter() {
    for (int i = 0; i < static_cast<int>(profile.inbox.size()); ++i) {
      if (profile.inbox[static_cast<std::size_t>(i)].templateId == 1 && profile.replyCount(i) == 1) {
        profile.chooseReply(i, 0);
        expectedDebt_ += 100;
      }
    }
  }

  CampaignScratch scratch_;
  testing::BattleEndFlight flight_;
  std::int64_t expectedDebt_ = 500000000;
};

// How many letters of the template the inbox holds.
long lettersOf(const Profile& profile, std::uint32_t templateId) {
  return std::count_if(profile.inbox.begin(), profile.inbox.end(),
                       [templateId](const InboxEntry& e) { return e.templateId == templateId; });
}

// The mission screen flies the selected battle and nothing else; the free slots hold reset offers.
void expectTheFixedBattleOfTheStage(const Profile& profile, int stage) {
  ASSERT_EQ(profile.offers.size(), 3u);
  ASSERT_EQ(profile.selectedOffer, stage) << "turn " << profile.turn;
  BattleOffer freeSlot;
  freeSlot.seed = kRandomSeedConstant;
  for (int slot = 0; slot < 3; ++slot) {
    if (slot != stage) {
      EXPECT_EQ(profile.offers[static_cast<std::size_t>(slot)], freeSlot) << slot;
    }
  }
  const BattleOffer& fixed = profile.offers[static_cast<std::size_t>(stage)];
  EXPECT_EQ(fixed.battleId, stage < 2 ? stage : -1);
  EXPECT_EQ(fixed.asteroidAmount, stage == 1 ? 100 : 0);
  EXPECT_EQ(fixed.kind == BattleKind::Final, stage == 2);
  if (stage == 2) {
    EXPECT_EQ(profile.chosenShipClass, kAdvancedFighterClass);
  }
}

TEST_F(CampaignTurnsTest, TwelveWeeksThroughTheStages) {
  ASSERT_TRUE(profile.create("Test", 1234));
  struct Flight {
    int stage;
    BattleEnd end;
  };
  // What the player flies on the mission turns 2, 4, ..., 22; the last battle keeps its turn, so the last two
  // are flown on turn 22, and its win ends the campaign.
  const std::vector<Flight> plan = {{0, BattleEnd::Loss},     {0, BattleEnd::DirtyWin}, {0, BattleEnd::Loss},
                                    {0, BattleEnd::CleanWin}, {1, BattleEnd::Loss},     {1, BattleEnd::DirtyWin},
                                    {1, BattleEnd::Loss},     {1, BattleEnd::Loss},     {1, BattleEnd::Loss},
                                    {1, BattleEnd::CleanWin}, {2, BattleEnd::Loss},     {2, BattleEnd::CleanWin}};
  std::size_t next = 0;
  int firstRewardTurn = 0;
  while (next < plan.size()) {
    payTheLetter();
    EXPECT_EQ(profile.debt, expectedDebt_) << "turn " << profile.turn;
    EXPECT_EQ(profile.offers.empty(), !profile.isMissionTurn());
    const std::string before = readBytes(profile.folder + "player.dat");
    const std::int32_t turn = profile.turn;
    if (!profile.isMissionTurn()) {
      profile.advanceTurn();  // the player's Next Week
    } else {
      const Flight flight = plan[next++];
      expectTheFixedBattleOfTheStage(profile, flight.stage);
      const BattleOffer flown = profile.offers[static_cast<std::size_t>(flight.stage)];
      flight_.fly(flight.end, 45);
      if (flight.end != BattleEnd::Loss && flown.kind != BattleKind::Final) expectedDebt_ -= flown.reward;
      EXPECT_EQ(profile.turn, flown.kind == BattleKind::Final ? turn : turn + 1);
      if (firstRewardTurn == 0 && profile.debt < 500000000) firstRewardTurn = profile.turn;
    }
    EXPECT_NE(readBytes(profile.folder + "player.dat"), before) << "turn " << turn;
    const bool levelLetter =
        std::any_of(profile.inbox.begin(), profile.inbox.end(), [](const InboxEntry& e) { return e.templateId == 2; });
    EXPECT_EQ(levelLetter, profile.turn == firstRewardTurn) << "turn " << profile.turn;
  }
  EXPECT_EQ(profile.turn, 22);
  EXPECT_EQ(profile.week(), 12);
  EXPECT_EQ(profile.completedBattles, (std::set<std::int32_t>{0, 1}));
  EXPECT_EQ(profile.ownRecord.battles, plan.size());
  EXPECT_TRUE(profile.flags & CampaignWon);
  const auto losses = std::count_if(plan.begin(), plan.end(), [](const Flight& f) { return f.end == BattleEnd::Loss; });
  EXPECT_EQ(profile.ownRecord.timesDowned, static_cast<std::uint32_t>(losses));
  EXPECT_LT(profile.ownRecord.rank, 9);  // the last battle was won: rated by his score, not put last
  EXPECT_EQ(profile.squadPilots[8].record.battles, plan.size());
  EXPECT_EQ(profile.squadPilots[8].record.timesDowned, plan.size());  // every third mate loses his ship

  Profile reloaded;
  ASSERT_TRUE(reloaded.load(profile.folder));
  EXPECT_EQ(reloaded.turn, 22);
  EXPECT_EQ(reloaded.debt, expectedDebt_);
}

// The won last battle is not offered again, on its own turn or on any later one; the weeks and the mail go on, a
// week at each Next Week.
TEST_F(CampaignTurnsTest, AWonLastBattleEndsTheCampaign) {
  ASSERT_TRUE(profile.create("Test", 1234));
  profile.completedBattles = {0, 1};
  ASSERT_TRUE(profile.advanceTurn());
  flight_.fly(BattleEnd::Loss, 45);
  expectTheFixedBattleOfTheStage(profile, 2);
  EXPECT_FALSE(campaignOver(profile));
  flight_.fly(BattleEnd::CleanWin, 45);
  EXPECT_TRUE(campaignOver(profile));
  EXPECT_EQ(profile.turn, 2);
  EXPECT_TRUE(profile.offers.empty());
  EXPECT_EQ(profile.selectedOffer, -1);
  Profile reloaded;
  ASSERT_TRUE(reloaded.load(profile.folder));
  EXPECT_TRUE(reloaded.offers.empty());
  EXPECT_TRUE(campaignOver(reloaded));
  for (std::int32_t week = 3; week <= 6; ++week) {
    ASSERT_TRUE(profile.advanceTurn());
    EXPECT_EQ(profile.week(), week);
    EXPECT_EQ(profile.turn, 2 * week - 2) << "the week's first turn";
    EXPECT_TRUE(profile.offers.empty()) << "week " << week;
    EXPECT_EQ(profile.selectedOffer, -1);
    EXPECT_EQ(lettersOf(profile, 1), 1) << "the letter of both turns of week " << week << ", once";
  }
}

// The turn a Next Week passes after the win keeps its mail: the letter a reply asks for and a periodic letter due
// on it come with the week, and nothing stays behind in the schedule.
TEST_F(CampaignTurnsTest, AfterTheWinAWeekBringsTheMailOfBothItsTurns) {
  EmailsFileRecord everyThirdTurn = mailRecord(1, EmailTrigger::Periodic);
  everyThirdTurn.weeks = 2;  // every 3 turns
  everyThirdTurn.repeatable = true;
  EmailsFileRecord asked = mailRecord(2, EmailTrigger::None);
  EmailsFileRecord asking = mailRecord(3, EmailTrigger::None, {{"Ask.", 1}});
  scratch_.writeMail({everyThirdTurn, asked, asking});
  ASSERT_TRUE(profile.create("Test", 1234));
  profile.completedBattles = {0, 1};
  ASSERT_TRUE(profile.advanceTurn());
  flight_.fly(BattleEnd::CleanWin, 45);
  ASSERT_TRUE(campaignOver(profile));
  profile.inbox.push_back({3, false, {0}});
  profile.chooseReply(static_cast<int>(profile.inbox.size()) - 1, 0);

  int periodic = 0;
  for (std::int32_t week = 3; week <= 20; ++week) {
    const std::int32_t passed = profile.turn + 1;
    ASSERT_TRUE(profile.advanceTurn());
    EXPECT_EQ(profile.week(), week);
    EXPECT_EQ(lettersOf(profile, 1), passed % 3 == 0 || profile.turn % 3 == 0 ? 1 : 0) << "week " << week;
    EXPECT_EQ(lettersOf(profile, 2), week == 3 ? 1 : 0);
    periodic += static_cast<int>(lettersOf(profile, 1));
    EXPECT_TRUE(profile.schedule.empty()) << "week " << week;
  }
  EXPECT_EQ(periodic, 12) << "turns 3 to 38 hold twelve multiples of three";
}

// A battle whose turn cannot be stored is not offered again to be flown and paid twice: the profile keeps the
// turn after it, the notice says so, and the next save that goes through stores the battle with that turn.
TEST_F(CampaignTurnsTest, ABattleWhoseTurnCannotBeStoredIsKeptForTheNextSave) {
  const struct {
    const char* name;
    BattleEnd end;
    std::int32_t debt;
    std::set<std::int32_t> completed;
    int nextStage;
  } cases[] = {
      {"a clean win", BattleEnd::CleanWin, 500000000 - 5200, {0}, 1},
      {"a loss", BattleEnd::Loss, 500000000, {}, 0},
  };
  static std::string notice;
  profileSaveFailed = [](const std::string& file, const std::string& reason, std::string_view consequence) {
    notice = saveFailureText(file, reason, consequence);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(profile.create("Test", 1234));
    ASSERT_TRUE(profile.advanceTurn());
    const std::string stored = readBytes(profile.folder + "player.dat");
    // A folder with a file in it where the scratch file goes: no save gets through, even as root.
    const std::string obstacle = profile.folder + "player.dat.tmp";
    testing::writeBytes(obstacle + "/in the way", "");
    notice.clear();

    flight_.fly(c.end, 45);
    EXPECT_EQ(notice, "Could not save " + profile.folder + "player.dat:\nIs a directory\n" +
                          "The battle counts all the same: the next save tries again.");
    EXPECT_EQ(readBytes(profile.folder + "player.dat"), stored);
    EXPECT_EQ(profile.turn, 3);
    EXPECT_EQ(profile.debt, c.debt);
    EXPECT_EQ(profile.completedBattles, c.completed);
    EXPECT_FALSE(profile.advanceTurn()) << "the Next Week that cannot be stored either";
    EXPECT_EQ(profile.turn, 3);

    std::filesystem::remove_all(obstacle);
    ASSERT_TRUE(profile.advanceTurn());
    expectTheFixedBattleOfTheStage(profile, c.nextStage);
    Profile reloaded;
    ASSERT_TRUE(reloaded.load(profile.folder));
    EXPECT_EQ(reloaded.turn, 4);
    EXPECT_EQ(reloaded.debt, c.debt);
    EXPECT_EQ(reloaded.completedBattles, c.completed);
    EXPECT_EQ(reloaded.ownRecord.battles, 1u);
  }
  profileSaveFailed = nullptr;
}

TEST_F(CampaignTurnsTest, TheFirstMissionTurnOffersTheFirstBattle) {
  auto profile = createdProfile();
  profile->advanceTurn();
  expectTheFixedBattleOfTheStage(*profile, 0);
  EXPECT_EQ(profile->offers[0].reward, 5200);
  EXPECT_EQ(profile->offers[0].enemyClasses, std::vector<std::int32_t>{11});
  EXPECT_EQ(profile->briefingText(0),
            "Reward for each surviving pilot: $5,200\nSquads launching: 1\n\nSmall cruisers:\n    Duzevadod.1");
  profile->advanceTurn();
  EXPECT_TRUE(profile->offers.empty());
  EXPECT_EQ(profile->selectedOffer, -1);
}

// The orders promise what a win takes off the debt, and the last battle takes nothing.
TEST_F(CampaignTurnsTest, EachStagesBriefingSaysWhatAWinPays) {
  const struct {
    std::set<std::int32_t> completed;
    int stage;
    const char* firstLine;
  } cases[] = {
      {{}, 0, "Reward for each surviving pilot: $5,200"},
      {{0}, 1, "Reward for each surviving pilot: $25,000"},
      {{0, 1}, 2, "No reward is paid for this battle."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    auto profile = createdProfile();
    profile->completedBattles = c.completed;
    profile->advanceTurn();
    const std::string briefing = profile->briefingText(c.stage);
    EXPECT_EQ(briefing.substr(0, briefing.find('\n')), c.firstLine);
    EXPECT_EQ(briefing.find("Squads launching: "), briefing.find('\n') + 1);
  }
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

// After a won battle the squad's scores stand in the records until the result screen has shown them; a Next
// Week whose save fails must leave the profile as it was, those scores (which player.dat does not keep) included.
TEST_F(CampaignTurnsTest, ATurnWhoseSaveFailsLeavesEveryFieldAsItWas) {
  auto profile = createdProfile();
  profile->advanceTurn();
  const std::vector<float> mates = {5, 30, 30, 0, 0, 10, 45, 1, 2};
  rateSquadAfterWin(*profile, 30, mates);
  const std::vector<std::uint8_t> storedBefore = encodePlayerFile(*profile);
  std::vector<float> scoresBefore = {profile->ownRecord.lastScore};
  for (const SquadPilotRecord& pilot : profile->squadPilots) scoresBefore.push_back(pilot.record.lastScore);
  const std::string folder = profile->folder;
  std::filesystem::remove_all(folder);
  testing::writeBytes(folder.substr(0, folder.size() - 1), "a file where the folder was");

  EXPECT_FALSE(profile->advanceTurn());

  EXPECT_EQ(encodePlayerFile(*profile), storedBefore);
  std::vector<float> scoresAfter = {profile->ownRecord.lastScore};
  for (const SquadPilotRecord& pilot : profile->squadPilots) scoresAfter.push_back(pilot.record.lastScore);
  EXPECT_EQ(scoresAfter, scoresBefore);
  EXPECT_EQ(profile->folder, folder);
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

// A campaign driven turn by turn with random mail replies and battle results: every player.dat the game writes
// loads into a fresh profile that holds what the saved one held, field by field, and saves the same bytes again.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "tests/campaign/battle_end_flight.h"
#include "tests/campaign/campaign_scratch.h"

namespace karvossa {
namespace {

using testing::BattleEnd;
using testing::mailRecord;
using testing::readBytes;

// The bindings name every field, so a field added to the records does not build here until it is compared.
void expectSameRecord(const PilotRecord& loaded, const PilotRecord& saved, const std::string& whose) {
  SCOPED_TRACE(whose);
  [[maybe_unused]] const auto& [battles, timesDowned, rank, career, lastScore] = loaded;  // lastScore is not saved
  EXPECT_EQ(battles, saved.battles);
  EXPECT_EQ(timesDowned, saved.timesDowned);
  EXPECT_EQ(rank, saved.rank);
  EXPECT_TRUE(career == saved.career);
}

void expectSameProfile(const ProfileData& loaded, const ProfileData& saved) {
  const auto& [name, prisonerNumber, random, debt, turn, chosenShipClass, flags, ownRecord, squadPilots, lastSent,
               inbox, schedule, selectedOffer, offers, completedBattles] = loaded;
  EXPECT_EQ(name, saved.name);
  EXPECT_EQ(prisonerNumber, saved.prisonerNumber);
  EXPECT_EQ(random.state(), saved.random.state());
  EXPECT_EQ(debt, saved.debt);
  EXPECT_EQ(turn, saved.turn);
  EXPECT_EQ(chosenShipClass, saved.chosenShipClass);
  EXPECT_EQ(flags, saved.flags);
  expectSameRecord(ownRecord, saved.ownRecord, "own record");
  for (std::size_t slot = 0; slot < squadPilots.size(); ++slot) {
    const auto& [number, record] = squadPilots[slot];
    EXPECT_EQ(number, saved.squadPilots[slot].number) << "squad pilot " << slot;
    expectSameRecord(record, saved.squadPilots[slot].record, "squad pilot " + std::to_string(slot));
  }
  EXPECT_EQ(lastSent, saved.lastSent);
  EXPECT_TRUE(inbox == saved.inbox);
  EXPECT_TRUE(schedule == saved.schedule);
  EXPECT_EQ(selectedOffer, saved.selectedOffer);
  EXPECT_TRUE(offers == saved.offers);
  EXPECT_EQ(completedBattles, saved.completedBattles);
}

class ProfileRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A bill every turn whose replies raise the debt, lower it, bring a follow-up or do nothing (two of four
    // offered), a letter at random, and letters at levels 1 and 3.
    EmailsFileRecord bill = mailRecord(1, EmailTrigger::Periodic,
                                       {{"Pay the fee. {$7,000}", std::nullopt},
                                        {"Take the grant.{!$-3,000}", std::nullopt},
                                        {"Ask for terms.", 1},
                                        {"Ignore it.", std::nullopt}});
    bill.weeks = 1;
    bill.repeatable = true;
    bill.limited = true;
    bill.offered = 2;
    EmailsFileRecord terms = mailRecord(2, EmailTrigger::None, {{"Accept. {$500}", std::nullopt}});
    EmailsFileRecord chance =
        mailRecord(3, EmailTrigger::Random, {{"Bet. {$1,000}", std::nullopt}, {"Decline.", std::nullopt}});
    chance.rate = 500;
    chance.weeks = 2;
    chance.repeatable = true;
    EmailsFileRecord firstLevel = mailRecord(4, EmailTrigger::Level);
    firstLevel.level = 1;
    EmailsFileRecord thirdLevel = mailRecord(5, EmailTrigger::Level, {{"Thank them.", std::nullopt}});
    thirdLevel.level = 3;
    scratch_.writeMail({bill, terms, chance, firstLevel, thirdLevel});
  }
  void TearDown() override { profile.close(); }

  // The folder's player.dat loads into a profile of its own that holds what was saved, and writes back the very
  // same bytes.
  void expectTheFileLoadsBack(const char* when, const ProfileData& saved = profile) {
    SCOPED_TRACE(::testing::Message() << "turn " << profile.turn << ", " << when);
    const std::string bytes = readBytes(profile.folder + "player.dat");
    Profile fresh;
    ASSERT_TRUE(fresh.load(profile.folder));
    expectSameProfile(fresh, saved);
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(readBytes(profile.folder + "player.dat"), bytes);
  }

  void answerSomeMail() {
    for (int index = 0; index < static_cast<int>(profile.inbox.size()); ++index) {
      if (choices_() % 4 == 0) continue;  // left unread
      profile.openMessage(index);
      const int replies = profile.replyCount(index);
      if (replies > 0 && choices_() % 3 != 0) profile.chooseReply(index, static_cast<int>(choices_() % replies));
    }
  }

  // One battle in eight ends with every enemy down and moves the campaign on: it lasts some forty turns.
  BattleEnd drawBattleEnd() {
    const std::uint32_t roll = choices_() % 8;
    return roll == 0 ? BattleEnd::CleanWin : roll < 5 ? BattleEnd::DirtyWin : BattleEnd::Loss;
  }

  testing::CampaignScratch scratch_;
  testing::BattleEndFlight flight_;
  std::mt19937 choices_{29};
};

// Played on past the Final battle's win, which ends the campaign: from then on the player answers mail and lets
// the weeks go by.
TEST_F(ProfileRoundTripTest, EverySaveUpToTheWonFinalBattleAndAfterItLoadsBackToTheSameBytes) {
  ASSERT_TRUE(profile.create("Round trip", 4321));
  expectTheFileLoadsBack("created");
  std::set<int> stagesFlown;
  bool missionTurnAboveStart = false, missionTurnBelowStart = false;
  int weeksAfterTheWin = 0;
  for (int round = 0; weeksAfterTheWin < 3; ++round) {
    ASSERT_LT(round, 100) << "the Final battle is never won";
    answerSomeMail();
    ASSERT_TRUE(profile.save());  // what the shutdown save writes in the middle of a turn
    expectTheFileLoadsBack("mail answered");
    if (!profile.isMissionTurn() || campaignOver(profile)) {
      weeksAfterTheWin += campaignOver(profile) ? 1 : 0;
      profile.advanceTurn();
      expectTheFileLoadsBack("next week");
      continue;
    }
    stagesFlown.insert(campaignStage(profile));
    (profile.debt > Profile::kStartingDebt ? missionTurnAboveStart : missionTurnBelowStart) = true;
    const auto playerScore = static_cast<float>(choices_() % 80);
    const BattleEnd end = drawBattleEnd();
    const ProfileData before = profile;
    flight_.fly(end, playerScore);
    // A loss places the squad anew after the battle's save: the file keeps the earlier places until the next one.
    ProfileData saved = profile;
    if (end == BattleEnd::Loss) {
      saved.ownRecord.rank = before.ownRecord.rank;
      for (std::size_t slot = 0; slot < saved.squadPilots.size(); ++slot) {
        saved.squadPilots[slot].record.rank = before.squadPilots[slot].record.rank;
      }
    }
    expectTheFileLoadsBack("battle flown", saved);
  }
  EXPECT_EQ(stagesFlown, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(missionTurnAboveStart);
  EXPECT_TRUE(missionTurnBelowStart);
}

}  // namespace
}  // namespace karvossa

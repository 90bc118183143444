// A player.dat that an earlier game wrote after the won last battle, which kept that battle offered and selected on
// its turn: it loads as it stands, the campaign is over, and its weeks go on without a battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "tests/campaign/campaign_scratch.h"
#include "tests/campaign/hand_written_bytes.h"

namespace karvossa {
namespace {

using testing::mailRecord;

void pilotRecord(test::HandWrittenBytes& file, std::int32_t rank) {
  file.u32(12);  // battles
  file.u32(3);   // times downed
  file.u8(static_cast<std::uint32_t>(rank));
  for (int value = 0; value < 7; ++value) file.u32(0);
}

void offer(test::HandWrittenBytes& file, std::vector<std::int32_t> squads, std::vector<std::int32_t> enemies,
           std::int32_t reward, float difficulty, std::uint32_t kind) {
  file.u32(77);  // seed
  for (const auto* list : {&squads, &enemies}) {
    file.u32(static_cast<std::uint32_t>(list->size()));
    for (std::int32_t entry : *list) file.u32(static_cast<std::uint32_t>(entry));
  }
  file.u32(0);  // no reinforcements
  file.real(0.5f);
  file.u32(static_cast<std::uint32_t>(reward));
  file.real(difficulty);
  file.u8(kind);
  file.u32(static_cast<std::uint32_t>(-1));  // battle id
}

// Week 12: both campaign battles completed, the last one won. On the last battle's turn (22) that battle is still
// in its slot, selected; on the week's second turn (23), after a Next Week of that game, nothing is offered.
std::vector<std::uint8_t> fileOfAWonCampaign(std::int32_t turn) {
  test::HandWrittenBytes file;
  file.u16(5);
  file.u16(1);
  file.text("Veteran");
  file.text("12A3-4567-8B");
  file.u32(0x1234);
  file.u32(499969800);  // debt
  file.u32(static_cast<std::uint32_t>(turn));
  file.u32(15);         // the advanced fighter
  pilotRecord(file, 2);
  for (std::uint32_t pilot = 0; pilot < 99; ++pilot) {
    file.u32(1000 + pilot);
    pilotRecord(file, static_cast<std::int32_t>(pilot % 10));
  }
  if (turn % 2 == 0) {
    file.u8(2);  // selected offer
    file.u8(3);
    offer(file, {}, {}, 0, 0, 0);
    offer(file, {}, {}, 0, 0, 0);
    std::vector<std::int32_t> finalEnemies = {8, 7, 6, 6};
    finalEnemies.insert(finalEnemies.end(), 20, 12);
    offer(file, {0, 1, 2, 3, 4, 5, 6}, finalEnemies, 550000, 1, 3);
  } else {
    file.u8(0xFF);  // none selected
    file.u8(0);
  }
  file.u32(2);  // completed battles
  file.u32(0);
  file.u32(1);
  file.u32(0);                              // inbox
  file.u32(0);                              // schedule
  file.u32(0);                              // last sent
  file.u32(0x1 | 0x4 | 0x8 | 0x10 | 0x20);  // the intro, the three briefings, the won campaign
  return file.bytes;
}

TEST(WonCampaignFile, FromAnEarlierGameLoadsAndOffersNoMoreBattles) {
  testing::CampaignScratch scratch;
  EmailsFileRecord everyTurn = mailRecord(1, EmailTrigger::Level);
  everyTurn.repeatable = true;
  everyTurn.weeks = 1;
  scratch.writeMail({everyTurn});
  const std::string folder = "Players/12A3-4567-8B/";
  for (std::int32_t turn : {22, 23}) {
    SCOPED_TRACE(turn);
    const std::vector<std::uint8_t> bytes = fileOfAWonCampaign(turn);
    testing::writeBytes(folder + "player.dat", std::string(bytes.begin(), bytes.end()));

    Profile loaded;
    ASSERT_TRUE(loaded.load(folder));
    EXPECT_EQ(loaded.name, "Veteran");
    EXPECT_EQ(loaded.turn, turn);
    EXPECT_EQ(loaded.week(), 12);
    EXPECT_EQ(loaded.debt, 499969800);
    EXPECT_TRUE(campaignOver(loaded));
    // Each Next Week is a week, from either turn of the week.
    for (std::int32_t week = 13; week <= 16; ++week) {
      ASSERT_TRUE(loaded.advanceTurn());
      EXPECT_EQ(loaded.week(), week);
      EXPECT_TRUE(loaded.offers.empty()) << "week " << week;
      EXPECT_EQ(loaded.selectedOffer, -1);
      EXPECT_EQ(loaded.inbox.size(), 1u) << "the mail of week " << week;
    }
    Profile reloaded;
    ASSERT_TRUE(reloaded.load(folder));
    EXPECT_EQ(reloaded.turn, 30);
    EXPECT_TRUE(campaignOver(reloaded));
  }
}

}  // namespace
}  // namespace karvossa

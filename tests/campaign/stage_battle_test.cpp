// The fight report's first battle is the one a new prisoner flies: built both ways, through the campaign's turns
// from a created profile and as the report builds it, the battles agree in everything but the offer's seed.
#include "tests/campaign/stage_battle.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "campaign/battle.h"
#include "campaign/campaign_level.h"
#include "campaign/profile.h"
#include "tests/campaign/campaign_scratch.h"

namespace karvossa {
namespace {

// What the battle is before it is entered, and the campaign state it is flown in.
struct StageBattleState {
  std::vector<std::uint8_t> offer;  // the player.dat form (squads and enemies among it), the seed zeroed
  float difficultyScale;
  float difficultyFactor;
  std::int32_t playerShipClass;
  float campaignLevel;
  std::set<std::int32_t> completedBattles;
};

StageBattleState stageBattleState() {
  BattleOffer offer = battle.offer;
  offer.seed = 0;
  MemoryWriter bytes;
  offer.write(bytes);
  return {bytes.bytes(),          battle.difficultyScale,      battle.difficultyFactor(),
          battle.playerShipClass, campaignLevel(profile.debt), profile.completedBattles};
}

TEST(StageBattleTest, TheReportsFirstBattleIsANewPrisonersFirstBattle) {
  testing::CampaignScratch scratch;
  ASSERT_TRUE(profile.create("Newcomer", 4321));
  while (!profile.isMissionTurn()) ASSERT_TRUE(profile.advanceTurn());
  profile.chosenShipClass = test::kStageShipClass;
  // As the mission screen's Fly Mission sets it up.
  battle.setupFromOffer(profile.offers.at(static_cast<std::size_t>(profile.selectedOffer)), true);
  const StageBattleState game = stageBattleState();
  profile.close();

  // The report's profile is the program's, never loaded.
  static_cast<ProfileData&>(profile) = ProfileData{};
  test::setUpStageBattle(0, 4321);
  const StageBattleState report = stageBattleState();
  const auto fields = [](const StageBattleState& state) {
    return std::tie(state.offer, state.difficultyScale, state.difficultyFactor, state.playerShipClass,
                    state.campaignLevel, state.completedBattles);
  };
  EXPECT_EQ(fields(report), fields(game));
  profile.close();
}

}  // namespace
}  // namespace karvossa

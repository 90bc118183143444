// The campaign's battles field only classes of the ship type table: a class without a type leaves the battle entry
// nothing to build the ship from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/mission_offers.h"
#include "campaign/profile.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

bool namesAShipType(std::int32_t id) {
  return std::any_of(shipTypeTable.begin(), shipTypeTable.end(), [&](const ShipTypeRow& row) { return row.id == id; });
}

TEST(CampaignBattleLists, EveryBattleFieldsOnlyShipTypes) {
  // The campaign battles won before each stage's mission turn.
  const std::vector<std::set<std::int32_t>> wonBefore = {
      {}, {kFirstCampaignBattle}, {kFirstCampaignBattle, kSecondCampaignBattle}};
  int battles = 0;
  for (std::size_t stage = 0; stage < wonBefore.size(); ++stage) {
    Profile profile;
    profile.completedBattles = wonBefore[stage];
    makeMissionOffers(profile);
    const std::string battle = "the battle of stage " + std::to_string(stage);
    for (const BattleOffer& offer : profile.offers) {
      if (!offer.holdsBattle()) continue;
      ++battles;
      for (const auto& [list, classes] :
           {std::pair{"enemy", &offer.enemyClasses}, std::pair{"reinforcement", &offer.reinforcementClasses}}) {
        for (const std::int32_t id : *classes) {
          EXPECT_TRUE(namesAShipType(id))
              << battle << ": its " << list << " list names class " << id << ", which is no ship type";
        }
      }
    }
    if (profile.shipClass() != -1) {
      EXPECT_TRUE(namesAShipType(profile.shipClass()))
          << battle << ": the player flies class " << profile.shipClass() << ", which is no ship type";
    }
  }
  EXPECT_EQ(battles, 3);
}

}  // namespace
}  // namespace karvossa

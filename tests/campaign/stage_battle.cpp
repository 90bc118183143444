#include "tests/campaign/stage_battle.h"

#include "campaign/battle.h"
#include "campaign/mission_offers.h"
#include "campaign/profile.h"

namespace karvossa::test {

void setUpStageBattle(int stage, std::uint32_t randomState) {
  Profile prisoner;
  prisoner.debt = Profile::kStartingDebt;
  for (int won = 0; won < stage; ++won) {
    makeMissionOffers(prisoner);
    prisoner.applyBattleResult(prisoner.offers.at(static_cast<std::size_t>(prisoner.selectedOffer)), true, false);
  }
  prisoner.chosenShipClass = kStageShipClass;
  prisoner.random = Random(randomState);
  makeMissionOffers(prisoner);
  profile.debt = prisoner.debt;
  profile.completedBattles = prisoner.completedBattles;
  profile.chosenShipClass = prisoner.chosenShipClass;
  battle.setupFromOffer(prisoner.offers.at(static_cast<std::size_t>(prisoner.selectedOffer)), true);
}

}  // namespace karvossa::test

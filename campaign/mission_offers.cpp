/*
 * Derives the campaign stage from the completed battles and fills the offers to match. The stage
 * number picks the fixed battle, its slot and the selected index alike, so it must stay below
 * kOffersPerMissionTurn. Once the campaign is won, the list stays empty and the selection -1.
 */
#include "campaign/mission_offers.h"

#include <vector>

#include "campaign/profile.h"

namespace karvossa {

namespace {

std::vector<std::int32_t> repeated(std::vector<std::int32_t> classes, std::int32_t lastClass, int times) {
  // Appends to the list given: three classes and six repeats make nine enemies at stage 1.
  classes.insert(classes.end(), static_cast<std::size_t>(times), lastClass);
  return classes;
}

BattleOffer fixedBattle(int stage) {
  BattleOffer offer;
  switch (stage) {
    case 0:
      offer.squads = {0};
      offer.enemyClasses = {11};
      offer.reward = 5200;
      offer.difficulty = 0.5f;
      offer.battleId = kFirstCampaignBattle;
      break;
    case 1:
      offer.squads = {0, 1, 2};
      offer.enemyClasses = repeated({9, 10, 10}, 13, 6);
      offer.reward = 25000;
      offer.difficulty = 0.75f;
      // Kind 5 so that player.dat keeps the field: the battle is saved as soon as it is offered.
      offer.kind = BattleKind::Asteroids;
      offer.battleId = kSecondCampaignBattle;
      offer.asteroidAmount = 100;
      break;
    default:
      offer.squads = {0, 1, 2, 3, 4, 5, 6};
      offer.enemyClasses = repeated({8, 7, 6, 6}, 12, 20);
      offer.reward = 550000;
      offer.difficulty = 1;
      offer.kind = BattleKind::Final;
      break;
  }
  return offer;
}

}  // namespace

int campaignStage(const Profile& profile) {
  // The first battle is tested first, so a completed second one does not count without it.
  if (!profile.completedBattles.contains(kFirstCampaignBattle)) return 0;
  return profile.completedBattles.contains(kSecondCampaignBattle) ? 2 : 1;
}

bool campaignOver(const Profile& profile) { return (profile.flags & CampaignWon) != 0; }

void makeMissionOffers(Profile& profile) {
  profile.offers.clear();
  profile.selectedOffer = -1;
  if (campaignOver(profile)) return;
  profile.offers.assign(kOffersPerMissionTurn, BattleOffer{});
  for (BattleOffer& offer : profile.offers) {
    offer.seed = kRandomSeedConstant;
    offer.reset();
  }
  const int stage = campaignStage(profile);
  BattleOffer& fixed = profile.offers[static_cast<std::size_t>(stage)];
  fixed = fixedBattle(stage);
  // The seed is set after the assignment, which replaces the whole offer and would overwrite it.
  fixed.seed = profile.random.next() ^ kRandomSeedConstant;
  profile.selectedOffer = stage;
  // The last stage overrides whatever ship class was chosen before.
  if (stage == 2) profile.chosenShipClass = kAdvancedFighterClass;
}

}  // namespace karvossa

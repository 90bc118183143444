#include "campaign/mission_offers.h"

#include <algorithm>
#include <vector>

#include "campaign/campaign_level.h"
#include "campaign/profile.h"

namespace karvossa {

namespace {

std::vector<std::int32_t> repeated(std::vector<std::int32_t> classes, std::int32_t lastClass, int times) {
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

// A patrol battle of the free slots, open from a campaign level on.
struct Patrol {
  float minimumLevel;
  int squadCount;
  std::vector<std::int32_t> enemies;
  std::vector<std::int32_t> reinforcements;
  std::int32_t reward;
  float difficulty;
  float asteroidAmount;  // above 0: fought in a field
};

// RizoRar hornets (12), Zurozaver shards (13), stingers (6), spires (9), the Duzevadod anvil (11), brood ships (7),
// lattices (10) and the gunship (8), from the picket a new prisoner can handle to raids that need three squads.
const std::vector<Patrol>& patrols() {
  static const std::vector<Patrol> table = {
      {0, 1, {12, 12, 12, 12}, {}, 3000, 0.4f, 0},
      {0, 1, {13, 13, 13, 13, 13}, {}, 4500, 0.5f, 40},
      {1, 2, {6, 12, 12, 12, 12}, {12, 12, 12}, 9000, 0.6f, 0},
      {1, 2, {9, 13, 13, 13, 13, 13, 13}, {}, 12000, 0.6f, 70},
      {3, 2, {11, 11, 12, 12, 12, 12}, {12, 12, 12, 12}, 20000, 0.7f, 0},
      {4, 3, {7, 12, 12, 12, 12, 12, 12}, {6, 12, 12}, 32000, 0.8f, 0},
      {5, 3, {10, 9, 13, 13, 13, 13, 13, 13}, {13, 13, 13, 13}, 45000, 0.85f, 90},
      {7, 4, {8, 6, 6, 12, 12, 12, 12, 12, 12, 12, 12}, {7, 12, 12, 12, 12}, 70000, 0.9f, 0},
  };
  return table;
}

BattleOffer patrolBattle(const Patrol& patrol, Random& random) {
  BattleOffer offer;
  offer.seed = random.next() ^ kRandomSeedConstant;
  std::vector<std::int32_t> freeSquads = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  offer.squads = {0};
  while (static_cast<int>(offer.squads.size()) < patrol.squadCount) {
    const std::size_t pick = random.next() % freeSquads.size();
    offer.squads.push_back(freeSquads[pick]);
    freeSquads.erase(freeSquads.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  offer.enemyClasses = patrol.enemies;
  offer.reinforcementClasses = patrol.reinforcements;
  offer.reward = patrol.reward;
  offer.difficulty = patrol.difficulty;
  if (patrol.asteroidAmount > 0) {
    offer.kind = BattleKind::Asteroids;
    offer.asteroidAmount = patrol.asteroidAmount;
    offer.fieldSize = 600;
  }
  return offer;
}

}  // namespace

int campaignStage(const Profile& profile) {
  if (!profile.completedBattles.contains(kFirstCampaignBattle)) return 0;
  return profile.completedBattles.contains(kSecondCampaignBattle) ? 2 : 1;
}

void makeMissionOffers(Profile& profile) {
  profile.offers.assign(kOffersPerMissionTurn, BattleOffer{});
  for (BattleOffer& offer : profile.offers) {
    offer.seed = kRandomSeedConstant;
    offer.reset();
  }
  const int stage = campaignStage(profile);
  BattleOffer& fixed = profile.offers[static_cast<std::size_t>(stage)];
  fixed = fixedBattle(stage);
  fixed.seed = profile.random.next() ^ kRandomSeedConstant;
  profile.selectedOffer = stage;
  if (stage == 2) profile.chosenShipClass = kAdvancedFighterClass;

  const float level = campaignLevel(profile.debt);
  std::vector<const Patrol*> open;
  for (const Patrol& patrol : patrols()) {
    if (level >= patrol.minimumLevel) open.push_back(&patrol);
  }
  for (int slot = 0; slot < kOffersPerMissionTurn && !open.empty(); ++slot) {
    if (slot == stage) continue;
    const std::size_t pick = profile.random.next() % open.size();
    profile.offers[static_cast<std::size_t>(slot)] = patrolBattle(*open[pick], profile.random);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

}  // namespace karvossa

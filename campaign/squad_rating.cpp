/*
 * Finds a friendly pilot's record for a flown offer, and rewrites the ranking of the player's
 * squad after a battle. Ranks count from 0 for the best, and recordOf lets the sorted list hold
 * the player beside his mates.
 */
#include "campaign/squad_rating.h"

#include <algorithm>
#include <vector>

#include "campaign/profile.h"

namespace karvossa {

namespace {

constexpr int kSquadMates = 9;
constexpr int kPlayer = -1;

PilotRecord& recordOf(Profile& profile, int mate) {
  return mate == kPlayer ? profile.ownRecord : profile.squadPilots[static_cast<std::size_t>(mate)].record;
}

}  // namespace

PilotRecord* friendlyPilotRecord(Profile& profile, const BattleOffer& offer, int pilot) {
  if (pilot < 0) return nullptr;
  const std::size_t squadIndex = static_cast<std::size_t>(pilot + 1) / 10;
  if (squadIndex >= offer.squads.size()) return nullptr;
  // The player has no squadPilots entry, hence the - 1: with squads[0] = 0, pilot 8 gives 0 * 10 +
  // 9 - 1 = 8, while slot 0 of squad 0 gives -1 and so null.
  const int index = offer.squads[squadIndex] * 10 + (pilot + 1) % 10 - 1;
  if (index < 0 || index >= ProfileData::kSquadPilots) return nullptr;
  return &profile.squadPilots[static_cast<std::size_t>(index)].record;
}

void rateSquadAfterWin(Profile& profile, float playerScore, std::span<const float> mateScores) {
  struct Rated {
    int mate;
    float score;
  };
  std::vector<Rated> rated = {{kPlayer, playerScore}};
  const int mates = std::min<int>(kSquadMates, static_cast<int>(mateScores.size()));
  for (int mate = 0; mate < mates; ++mate) rated.push_back({mate, mateScores[static_cast<std::size_t>(mate)]});
  std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) {
    if (a.score != b.score) return a.score > b.score;
    // The player's -1 sorts last among equals: player 50 against mates 50 and 70 gives mate 1,
    // mate 0, player.
    return a.mate > b.mate;
  });
  for (std::size_t place = 0; place < rated.size(); ++place) {
    PilotRecord& record = recordOf(profile, rated[place].mate);
    record.rank = static_cast<int>(place);
    record.lastScore = rated[place].score;
  }
}

void rateSquadAfterLoss(Profile& profile) {
  // Must be read before the overwrite: from place 3, mates at 4 to 9 move up to 3 to 8.
  const int previous = profile.ownRecord.rank;
  profile.ownRecord.rank = kSquadMates;
  for (int mate = 0; mate < kSquadMates; ++mate) {
    PilotRecord& record = recordOf(profile, mate);
    if (record.rank > previous) --record.rank;
  }
}

}  // namespace karvossa

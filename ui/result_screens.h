// The screens after a battle: the squad's ratings and the reward after a win, the revive text after a loss.
// Both read the profile as the end of the battle left it; the reward is the flown offer's.
#pragma once

#include <string>
#include <vector>

namespace karvossa {

// A row of the win screen's ratings, best place first.
struct RatingRow {
  std::string prisonerNumber;
  int score;
  bool player;
};
// The player and his nine squad mates ordered by their places in the last rating.
std::vector<RatingRow> squadRatingRows();

}  // namespace karvossa

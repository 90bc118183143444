#include "world/team.h"

#include <algorithm>

namespace karvossa {

Team defaultTeam;

void Team::insert(Ship* ship) {
  if (this == &defaultTeam) return;
  if (std::find(members_.begin(), members_.end(), ship) == members_.end()) members_.push_back(ship);
}

void Team::erase(Ship* ship) { std::erase(members_, ship); }

}  // namespace karvossa

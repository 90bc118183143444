// The prisoner profile of the running game: the player's own pilot record, the records of the 99 other
// prisoners (index squad * 10 + slot - 1; 0 to 8 are the player's squad mates) and the player's control
// bindings, which the profile owns for its whole life. A loaded profile has a non-empty name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/controls.h"

namespace karvossa {

struct PilotRecord {
  uint32_t battles = 0;
  uint32_t timesDowned = 0;
  int rank = 0;  // 0 best to 9 worst among the ten of the last battle
  float lastScore = 0;
};

class Profile {
 public:
  static constexpr int kOtherPilots = 99;

  std::string name;
  PilotRecord ownRecord;
  std::array<PilotRecord, kOtherPilots> squadPilots{};

  bool isLoaded() const { return !name.empty(); }
  Controls& controls() { return controls_; }

  // The folder of the profile under Players/, ending in a separator.
  std::string folder() const;
  // Creates the folder and writes the profile's files, then its controls.
  void save();
  // The next campaign turn; saves the profile.
  void advanceTurn();

 private:
  Controls controls_;
};

extern Profile profile;

}  // namespace karvossa

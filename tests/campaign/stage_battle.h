// The campaign's stage battles as a prisoner meets them, for the fight report and the test that holds it to the
// game: the global profile stands where a prisoner who has won the stages before stands, and the battle is set up
// from the mission turn's selected offer as the mission screen sets it up.
#pragma once

#include <cstdint>

#include "world/controller.h"

namespace karvossa::test {

// Stage 0 and 1 in the Shark, the ship page's first; stage 2 (the Final) in the ship the offers give.
inline constexpr std::int32_t kStageShipClass = 1;

// The prisoner's debt, completed battles and ship for the stage (0, 1 or 2), the offers drawn from a generator in
// `randomState`, and the battle set up from the selected one; enterBattle starts it.
void setUpStageBattle(int stage, std::uint32_t randomState);

// A pilot flown in the player's controller's place, seen as the game sees its player: the enemy's guns and beams
// read no current target at the head of his chain (the game's player controller has none), the battle reads the
// pilot's statistics, and the HUD chooses its target before each of his steps as the game's frames choose it.
class PlayerSeat : public Controller {
 public:
  explicit PlayerSeat(Controller& pilot) : pilot_(pilot) {}

  // Takes the battle's player controller's place in the ship's chain, under the launch autopilot; false when the
  // controller is not below the head.
  bool take(Ship& flown);

  void update(float time) override;
  void attach(Ship& flown) override;
  void detach() override;
  bool handleMessage(const Message& message) override { return pilot_.handleMessage(message); }
  PilotStats* pilotStats() override { return pilot_.pilotStats(); }

 private:
  Controller& pilot_;
};

}  // namespace karvossa::test

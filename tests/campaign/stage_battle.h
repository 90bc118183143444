// The campaign's stage battles as a prisoner meets them, for the fight report and the test that holds it to the
// game: the global profile stands where a prisoner who has won the stages before stands, and the battle is set up
// from the mission turn's selected offer as the mission screen sets it up.
#pragma once

#include <cstdint>

namespace karvossa::test {

// Stage 0 and 1 in the Shark, the ship page's first; stage 2 (the Final) in the ship the offers give.
inline constexpr std::int32_t kStageShipClass = 1;

// The prisoner's debt, completed battles and ship for the stage (0, 1 or 2), the offers drawn from a generator in
// `randomState`, and the battle set up from the selected one; enterBattle starts it.
void setUpStageBattle(int stage, std::uint32_t randomState);

}  // namespace karvossa::test

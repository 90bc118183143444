// The carrier's return after a victory: when the carrier has already warped out it warps back in on the side
// it launched from, facing the battle, flown by the same scripted pilot; either way it then holds its course
// while the HUD calls the pilots home.
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "world/scripted_pilot.h"

namespace karvossa {
namespace {

constexpr float kRecallDelay = 6;

}  // namespace

void Battle::spawnReturnCarrier(float time) {
  if (carrierPilot) carrierPilot->holdCourse(time);
  hud.setReturnTime(time + kRecallDelay);
}

}  // namespace karvossa

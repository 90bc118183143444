// The carrier's return after a victory: when the carrier has already warped out it warps back in on the side
// it launched from, facing the battle, flown by the same scripted pilot; either way it then holds its course
// while the HUD calls the pilots home.
#include "base/random.h"
#include "campaign/battle.h"
#include "campaign/hud.h"
#include "weapons/warp_portal.h"
#include "world/scripted_pilot.h"
#include "world/ship_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kCarrierClass = 0;
constexpr float kArrivalMargin = 150;
constexpr float kRecallDelay = 6;

}  // namespace

void Battle::spawnReturnCarrier(float time) {
  if (!carrier.object()) {
    const ShipType& type = *shipType(kCarrierClass);
    auto* portal = new WarpPortal(world, type, 0);
    portal->setPosition(pointBeyondBattle(towardBattle, type.shape->getRadius() + kArrivalMargin));
    Matrix3 frame;
    randomFrameAroundAxis(world.random(), frame, towardBattle);
    portal->setOrientation(frame);
    portal->scheduleWarpIn(time, carrierPilot.get(), &friendlyTeam, 0);
    returnPortal.reset(portal);
  }
  if (carrierPilot) carrierPilot->holdCourse(time);
  hud.setReturnTime(time + kRecallDelay);
}

}  // namespace karvossa

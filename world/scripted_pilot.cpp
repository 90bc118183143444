/*
 * Steers by mode: both hold modes wish for the ship's own forward direction, while the departure
 * mode leaves the wish untouched until its time has passed, then turns the ship and finally sets
 * its state to WarpingOut.
 */
#include "world/scripted_pilot.h"

#include "world/ship.h"
#include "world/ship_services.h"

namespace karvossa {

void ScriptedPilot::attach(Ship& flown) {
  mode_ = Mode::Hold;
  AIPilot::attach(flown);
  flown.flags |= Invulnerable;
  shipServices().setCarrier(&flown);
}

void ScriptedPilot::turnAndWarpOut(float time, Vector3 direction) {
  mode_ = Mode::TurnAndWarpOut;
  modeTime_ = time;
  departure_ = direction;
}

void ScriptedPilot::holdCourse(float time) {
  mode_ = Mode::HoldFrom;
  modeTime_ = time;
}

void ScriptedPilot::think(float time, SteeringWish& wish, AvoidanceSum& avoidance) {
  avoidance.weight = 0;
  if (mode_ != Mode::TurnAndWarpOut) {
    wish = {ship->forward(), 1, 0, 0, 1};
    return;
  }
  if (!(time > modeTime_)) return;
  // A ship facing directly away starts at -1 and must turn 60 degrees before this passes.
  if (dot(ship->forward(), departure_) > -0.5f) {
    ship->setState(ShipState::WarpingOut);
    return;
  }
  // Nose over about the right axis; the weight makes the throttle full.
  wish = {cross(ship->orientation().c0, departure_), 1, 0.5f, 0, 10};
  avoidance.weight = 1;
}

}  // namespace karvossa

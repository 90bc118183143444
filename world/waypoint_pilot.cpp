/*
 * Steers a ship through a queue of waypoints, working on the front one and popping it when it is
 * done. While the queue holds anything, update hands over to AIPilot, and think drops finished
 * waypoints, then aims at a point ahead on the path. The update that finds the queue empty reports
 * the launch as done and detaches the pilot.
 */
#include "world/waypoint_pilot.h"

#include <utility>

#include "world/ship.h"
#include "world/ship_services.h"
#include "world/ship_type.h"

namespace karvossa {
namespace {

constexpr float kReach2 = 36;
constexpr float kCarrotDistance = 10;
constexpr float kBoostFactor = 5;
constexpr float kPathSpeed = 15;
constexpr float kRampTime = 20;
constexpr float kOpenEnd = 10000;

}  // namespace

WaypointPilot::WaypointPilot(std::deque<Waypoint> waypoints, float startTime)
    : waypoints_(std::move(waypoints)), startTime_(startTime) {}

void WaypointPilot::attach(Ship& flown) {
  AIPilot::attach(flown);
  flown.setCollidable(false);
  announced_ = false;
}

void WaypointPilot::detach() {
  ship->setCollidable(true);
  AIPilot::detach();
}

void WaypointPilot::update(float time) {
  if (!waypoints_.empty()) {
    AIPilot::update(time);
    return;
  }
  // Taken before the calls below, since detaching may delete this pilot and its `ship` member with
  // it.
  Ship& flown = *ship;
  shipServices().onLaunchPathDone(flown);
  flown.detachController(this);
}

void WaypointPilot::advance(float time) {
  waypoints_.pop_front();
  if (waypoints_.empty()) return;
  nextWaypointTime_ = time + waypoints_.front().delay;
  if (waypoints_.front().kind == Waypoint::Wait && shipServices().isPlayerShip(*ship)) {
    shipServices().setAutopilotEnd(nextWaypointTime_);
  }
}

Vector3 WaypointPilot::carrot() const {
  Vector3 from = ship->position();
  float left = kCarrotDistance;
  Vector3 lastLeg;
  for (const Waypoint& waypoint : waypoints_) {
    lastLeg = waypoint.position - from;
    const float leg = length(lastLeg);
    // `left` stays above zero, so a leg of no length never divides. With legs of 4 and 20 units, 6
    // remain after the first and the point lies 6/20 along the second.
    if (leg >= left) return from + lastLeg * (left / leg);
    left -= leg;
    from = waypoint.position;
  }
  return from + lastLeg.normalized() * left;
}

void WaypointPilot::think(float time, SteeringWish& wish, AvoidanceSum& avoidance) {
  avoidance.weight = 0;
  if (time < startTime_) return;
  if (!announced_) {
    announced_ = true;
    nextWaypointTime_ = time + waypoints_.front().delay;
    if (shipServices().isPlayerShip(*ship)) shipServices().setAutopilotEnd(time + kOpenEnd);
  }
  // A Wait ends by time alone, wherever the ship is. The others end by distance, several in one
  // call if they lie close together, up to the next Wait.
  if (waypoints_.front().kind == Waypoint::Wait && time >= nextWaypointTime_) advance(time);
  while (!waypoints_.empty() && waypoints_.front().kind != Waypoint::Wait &&
         lengthSquared(ship->position() - waypoints_.front().position) < kReach2) {
    if (waypoints_.front().kind == Waypoint::Boost) ship->speedBoost(kBoostFactor);
    advance(time);
  }
  if (waypoints_.empty()) return;
  seek(wish, carrot() - ship->position());
  const int32_t kind = waypoints_.front().kind;
  if (kind == Waypoint::Boost || kind == Waypoint::Plain) {
    const float sinceStart = time - startTime_;
    // The factor grows evenly over the ramp: 5 s after the start it is 0.25.
    wish.speed = kPathSpeed / ship->type().params.SpeedMax * (sinceStart < kRampTime ? 0.05f * sinceStart : 1.0f);
  }
}

}  // namespace karvossa

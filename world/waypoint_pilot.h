// The launch autopilot. Pushed in front of a ship's own pilot, it flies the ship out of the carrier along a
// path of waypoints with the ship out of the collision trees, then tells the battle and detaches itself, so the
// pilot behind it takes over. Waypoints may hold the ship until a delay has passed or boost it as it passes.
#pragma once

#include <cstdint>
#include <deque>

#include "world/ai_pilot.h"

namespace karvossa {

struct Waypoint {
  enum Kind : int32_t { Wait = 0, Boost = 1, Plain = 2 };
  int32_t kind = Plain;
  Vector3 position;
  float delay = 0;  // added to the time when this waypoint becomes current
};

class WaypointPilot : public AIPilot {
 public:
  // Nothing happens before `startTime`.
  WaypointPilot(std::deque<Waypoint> waypoints, float startTime);

  void attach(Ship& ship) override;
  void detach() override;
  // May detach (and so delete) the pilot.
  void update(float time) override;
  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;

  const std::deque<Waypoint>& waypoints() const { return waypoints_; }

 private:
  void advance(float time);
  // 10 units along the path from the ship.
  Vector3 carrot() const;

  std::deque<Waypoint> waypoints_;
  float startTime_;
  float nextWaypointTime_ = 0;
  bool announced_ = false;
};

}  // namespace karvossa

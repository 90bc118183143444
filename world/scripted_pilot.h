// The carrier's pilot: it holds the carrier still, invulnerable, as the battle's carrier, until the battle tells
// it to turn about toward a departure direction and warp out. It ignores collision avoidance.
#pragma once

#include <cstdint>

#include "world/ai_pilot.h"

namespace karvossa {

class ScriptedPilot : public AIPilot {
 public:
  enum class Mode : int32_t { Hold = 0, TurnAndWarpOut = 1, HoldFrom = 2 };

  void attach(Ship& ship) override;
  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;

  // After `time` the ship pitches about toward the unit `direction` at full throttle and warps out once its
  // nose is within 120 degrees of it.
  void turnAndWarpOut(float time, Vector3 direction);
  void holdCourse(float time);

  Mode mode() const { return mode_; }

 private:
  Mode mode_ = Mode::Hold;
  float modeTime_ = 0;
  Vector3 departure_;
};

}  // namespace karvossa

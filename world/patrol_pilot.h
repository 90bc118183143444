// The pilot of a patrolling capital ship: it wanders about its team's spread, weapons firing at will, ignores
// projectile warnings, and when an enemy touches its bounding sphere it boosts away three seconds later,
// warning the bodies near it to get out of the way first.
#pragma once

#include <cstdint>

#include "world/ai_pilot.h"

namespace karvossa {

class PatrolPilot : public AIPilot {
 public:
  enum class Boost : int32_t { None = 0, Speed = 1, Turn = 2, Roll = 3 };

  void attach(Ship& ship) override;
  bool handleMessage(const Message& message) override;
  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;
  virtual bool hasTurnBoost() const;

  Boost pendingBoost() const { return pendingBoost_; }
  Vector3 wanderPoint() const { return wanderPoint_; }

 private:
  void wander(float time);
  // An enemy inside the bounding sphere: a boost 3 s from now and a warning to the bodies about.
  void scan(float time);
  void startBoost(float time);

  float nextScan_ = 0;
  float boostAt_ = 0;
  Boost pendingBoost_ = Boost::None;
  Vector3 wanderPoint_;
  float nextWander_ = 0;
};

}  // namespace karvossa

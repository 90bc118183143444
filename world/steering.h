// The records through which AI pilots turn messages, their own wishes and collision avoidance into one
// steering direction and throttle.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

struct AIParams {
  float projectileWeight = 1.0f;
  float mineWeight = 0.2f;  // times the warning's own weight
  float avoidWeight = 0.07f;
};

enum class RequestKind : int32_t { ProjectileWarning = 0, MineWarning = 1, AvoidPoint = 3, AvoidBody = 4 };

// A wish received as a message, kept until its expiry (a World time).
struct SteeringRequest {
  RequestKind kind = RequestKind::ProjectileWarning;
  Vector3 position;
  Vector3 velocity;
  float radius = 0;
  float weight = 0;
  float expiry = 0;
};

// The pilot kind's own wish for the next 0.1 s.
struct SteeringWish {
  Vector3 direction;
  float turnGain = 0;
  float speed = 0;  // a throttle value
  float roll = 0;
  float weight = 1;
};

struct AvoidanceSum {
  float weight = 0;
  Vector3 direction;  // unit
  int32_t parallelCount = 0;
  Vector3 heading;  // unit average heading of the ship and the team mates flying along
  float bodyWeight = 0;
  float warningWeight = 0;
};

// The look-ahead hit of two spheres within 1.5 s.
struct SweepHit {
  bool hit = false;
  Vector3 direction;  // away from the other
  float weight = 0;
};

}  // namespace karvossa

// The base of the AI pilot kinds: a Controller that plans every 0.1 s from a random phase and steers in every
// step. A plan blends the kind's own wish (think) with collision avoidance (neighbours in the proximity tree and
// the steering requests received as messages) into a desired direction, turn gain and throttle.
#pragma once

#include <vector>

#include "world/controller.h"
#include "world/steering.h"

namespace karvossa {

class RigidBody;

// Own and other centre, radius and velocity: a hit when they touch now or within 1.5 s, weighted 10 for a
// contact now and falling to 0 at the horizon.
SweepHit sweepSphere(Vector3 ownPosition, float ownRadius, Vector3 ownVelocity, Vector3 otherPosition,
                     float otherRadius, Vector3 otherVelocity);

class AIPilot : public Controller {
 public:
  static constexpr float kPlanInterval = 0.1f;
  static constexpr float kSafeSpeed = 1.0f;

  void update(float time) override;
  void attach(Ship& ship) override;
  bool handleMessage(const Message& message) override;

  // The kind's own wish; the base only stops. A kind may also weigh the avoidance differently.
  virtual void think(float time, SteeringWish& wish, AvoidanceSum& avoidance);
  virtual const AIParams& params() const;

  // Toward the direction at full speed, the gain fading as the nose comes about.
  void requestToward(SteeringWish& wish, Vector3 direction) const;
  // requestToward along the vector (straight on when it is zero).
  void seek(SteeringWish& wish, Vector3 vector) const;
  void plan(float time);
  void steer();
  void avoidCollisions(float time, AvoidanceSum& sum);

  const std::vector<SteeringRequest>& requests() const { return requests_; }
  Vector3 desiredDirection() const { return desiredDirection_; }
  float turnGain() const { return turnGain_; }
  float nextThink() const { return nextThink_; }

 private:
  SweepHit sweepMesh(const RigidBody& other, Vector3 ownVelocity) const;

  std::vector<SteeringRequest> requests_;
  Vector3 desiredDirection_;
  float turnGain_ = 1.0f;
  float rollCommand_ = 0;
  float nextThink_ = 0;
};

}  // namespace karvossa

// The one body that stands for field asteroids during collision: a bare rigid body, never in the sphere trees,
// posed as each field asteroid in turn. It never integrates; after an impulse it drops its shape until the next
// pose.
#pragma once

#include "world/rigid_body.h"

namespace karvossa {

class FieldAsteroid;
struct AsteroidType;

// The mass of a type's asteroid: 1 / its inverse mass, or the largest float for a type too heavy to move.
void setAsteroidMass(RigidBody& body, const AsteroidType& type);

class FieldAsteroidBody : public RigidBody {
 public:
  explicit FieldAsteroidBody(World& world);

  void poseAs(const FieldAsteroid& asteroid);
  void stepAfterCollision(float time) override;
  void applyImpulse(const Impulse& impulse) override;
  int32_t kind() const override { return AsteroidKind; }
};

}  // namespace karvossa

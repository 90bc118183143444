// A field asteroid knocked loose: a full rigid body (no field region) that drifts and brakes, is pushed away
// from the field asteroids it overlaps while slow, and once at rest and clear of them rejoins the field as a
// field asteroid with the same pose and spin. It deletes itself when it rejoins or leaves the active cells.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/rigid_body.h"

namespace karvossa {

struct AsteroidType;

class LooseAsteroid : public RigidBody, public Drawable {
 public:
  // Mass from the type; velocity, orientation and angular velocity drawn from the World's generator (the
  // promoting field asteroid replaces all three).
  LooseAsteroid(World& world, const AsteroidType& type, Vector3 position);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;
  int32_t kind() const override { return AsteroidKind; }

  const AsteroidType& type() const { return *type_; }

 private:
  const AsteroidType* type_;
  Vector3 drawPosition_;
  Matrix3 drawOrientation_;
  float alpha_ = 1;
  float cameraDistanceSquared_ = 0;
};

}  // namespace karvossa

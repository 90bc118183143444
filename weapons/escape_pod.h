// The pilot's escape pod that a dying Earth fighter ejects: a small sphere body that flies on with the wreck's
// last motion, tumbles and bounces off other bodies (it takes no damage), and deletes itself once it leaves the
// camera's neighbourhood or the asteroid field's active cells. The World owns it.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/rigid_body.h"
#include "world/sphere_shape.h"

namespace karvossa {

class Ship;

// The shape every pod shares, for the whole run.
extern SphereShape podShape;

class EscapePod final : public RigidBody, public Drawable {
 public:
  static constexpr float kRadius = 0.3f;
  // Farther than this from the camera (squared) the pod is gone.
  static constexpr float kCameraReachSquared = 300;

  // At rest at the position; it keeps no field cells populated.
  EscapePod(World& world, Vector3 position);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  float spawnTime() const { return spawnTime_; }

 private:
  void drawModel(const DrawContext& context, bool glow) const;

  float spawnTime_;
  Vector3 renderPosition_;
  Matrix3 renderOrientation_;
};

// The pod of a dying ship, at its place with its velocity, orientation and angular velocity.
EscapePod& ejectEscapePod(const Ship& ship);

}  // namespace karvossa

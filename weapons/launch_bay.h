// The carrier's launch bay around the player's bay while the player's squad launches: a model that rides on
// the carrier in its render pose and deletes itself once the carrier is gone or moves at all. The World owns
// it; the battle that made it may delete it earlier, when the launch is over.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Ship;

class LaunchBay final : public WorldObject, public Drawable {
 public:
  // On the carrier's origin until placed.
  LaunchBay(World& world, Ship& carrier);

  // `offset` in the carrier's frame, `rotation` relative to it.
  void setAttachment(Vector3 offset, const Matrix3& rotation);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  Vector3 worldPosition() const { return worldPosition_; }
  const Matrix3& worldOrientation() const { return worldOrientation_; }

 private:
  ObjectRef carrier_;
  Vector3 offset_;
  Matrix3 localRotation_;
  Vector3 worldPosition_;
  Matrix3 worldOrientation_;
};

}  // namespace karvossa

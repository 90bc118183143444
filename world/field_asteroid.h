// A static asteroid of the field: a small record from the field's block pool that spins at a constant rate, so
// its pose at any time follows from its spin and base orientation alone. Collisions pose the World's single
// FieldAsteroidBody as it; a hit that leaves that body moving turns it into a LooseAsteroid. The type is one of
// asteroidTypes and must have a shape.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"

namespace karvossa {

class Collidable;
class EffectList;
class World;
struct AsteroidType;
class Random;

// Rot(spin / |spin|, |spin| t) x base, and the base that gives `orientation` at `time`; a zero spin leaves the
// base as it is.
Matrix3 spunOrientation(const Matrix3& base, Vector3 spin, float time);
Matrix3 unspunBase(const Matrix3& orientation, Vector3 spin, float time);

class FieldAsteroid final : public Drawable {
 public:
  // A new asteroid of the field: spin = maxSpin x randomSignedVector, then base = randomOrientation, drawn in
  // this order.
  FieldAsteroid(const AsteroidType& type, Vector3 position, Random& random);
  // A rejoining asteroid with exactly these values.
  FieldAsteroid(const AsteroidType& type, Vector3 position, const Matrix3& base, Vector3 spin);

  Matrix3 orientationAt(float time) const;
  // The bounding radius of the type's shape.
  float radius() const;

  // The World's field-asteroid body posed as this asteroid.
  Collidable& poseBody(World& world);
  // After the collision callback: true when the asteroid became a loose body (the caller removes the entry).
  bool promoteIfHit(Collidable& body);
  // Opaque, or transparent in the last 50 units of the view range; nothing beyond it.
  void collect(float renderTime, EffectList& list);
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  // Queries in world space against the asteroid's pose at `time`.
  bool segmentTest(const Segment& segment, float time) const;
  bool segmentHit(const Segment& segment, float time, Vector3& hitPoint) const;
  // The segment's start against the pose one step before `time`, its end against the pose at `time`; the hit
  // point with the pose at `time`.
  bool sweptTest(const Segment& segment, float time, Vector3& hitPoint) const;

  Vector3 position() const { return position_; }
  Vector3 spin() const { return spin_; }
  const AsteroidType& type() const { return *type_; }
  Matrix3 base() const { return Matrix3(baseRight_, baseUp_, cross(baseRight_, baseUp_)); }

  // The next asteroid of the same fine cell (the field's list).
  FieldAsteroid* next = nullptr;

 private:
  void drawAt(const DrawContext& context, bool glow);

  Vector3 position_;
  const AsteroidType* type_;
  Vector3 spin_;
  Vector3 baseUp_;
  Vector3 baseRight_;
};

}  // namespace karvossa

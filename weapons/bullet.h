// The shot of a gun: a short-lived flight object that moves itself in every step's think pass, sweeps the
// segment it flew through the collision tree and the asteroid field, and hands the first body it meets a
// DamageInfo. It warns the bodies ahead once a second, plays its flight sound while near the camera, and
// credits its owner's pilot with the shot and with the damage a target took.
//
// The World owns every bullet; a bullet deletes itself in its kind's stepAfterCollision (Bullet::hasHit marks
// one that hit). The owner is a weak reference: a bullet whose ship died flies on without owner.
#pragma once

#include <cfloat>

#include "base/vector.h"
#include "render/drawable.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Ship;
class SoundBuffer;
class Voice;

class Bullet : public WorldObject, public Drawable {
 public:
  // The kind sets position and velocity afterwards. The owner (may be null) is credited with the shot.
  Bullet(World& world, Ship* owner, float damage);
  ~Bullet() override;

  // advance, then warnAhead while still flying.
  void think(float time) override;
  void draw(const DrawContext&) override {}
  void drawGlow(const DrawContext&) override {}

  // Null for a kind without flight sound.
  virtual SoundBuffer* getFlightSound() const = 0;
  virtual bool creditsHits() const { return true; }
  virtual float getDamage(float) const { return damage; }

  // Null once the owner is gone.
  Ship* getOwner() const;
  // False when the bullet hit something in this step.
  bool advance(float time);
  // The projectile warning along the next 1.5 s of flight, once a second, never to the owner.
  void warnAhead(float time);
  bool hasHit() const { return spawnTime == -FLT_MAX; }
  float age(float time) const { return time - spawnTime; }

  Vector3 position;
  Vector3 velocity;
  float spawnTime;
  Vector3 drawPosition;
  float nextWarningTime;
  ObjectRef owner;
  float damage;
  Voice* flightVoice = nullptr;

 protected:
  // The end of a straight bullet's life: after a hit it leaves an impact spark, after `lifetime` it just goes.
  // Deletes the bullet; true when it did.
  bool endLife(float time, float lifetime);
  // Fades over the last `fadeSpan` seconds of its life: the alpha to draw with.
  float fadeAlpha(float renderTime, float lifetime, float fadeSpan) const;

 private:
  bool hitBody(float time, const Segment& segment, Ship* ownerShip);
  bool hitFieldAsteroid(const Segment& segment, float time);
  void updateFlightSound();
};

// The direction of a hit: the unit velocity, (0, 1, 0) when it is shorter than 1e-6.
Vector3 hitDirection(Vector3 velocity);

}  // namespace karvossa

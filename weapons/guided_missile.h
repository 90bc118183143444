// The fighter's missile: it flies at the target its launcher chose (never another), aims at the nearest
// weapon mount of a large armed ship, wanders by a decaying random wobble, trails smoke and ends in a small
// blast, whether it hits or its time runs out. It sends no warnings.
#pragma once

#include "weapons/bullet.h"

namespace karvossa {

class GuidedMissile : public Bullet {
 public:
  // The velocity is the launcher's; a null target makes a missile that flies on, wobbling a little.
  GuidedMissile(World& world, Ship* owner, Vector3 position, Vector3 velocity, Ship* target);

  void think(float time) override { advance(time); }
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;
  SoundBuffer* getFlightSound() const override;

  // The point to fly at and its velocity: a large armed ship's nearest mount but its first, else the target.
  static void aimPoint(const Ship& target, Vector3 from, Vector3& point, Vector3& pointVelocity);

  ObjectRef target;
  Vector3 wobbleOffset;
  Vector3 wobbleVelocity;
  float wobbleAmplitude;

 private:
  void explode();
};

}  // namespace karvossa

// The disruptor's bolt: it trails blue smoke and, where it hits, leaves a blue blast that switches weapons off.
#pragma once

#include "weapons/bullet.h"

namespace karvossa {

class DisruptorBullet : public Bullet {
 public:
  DisruptorBullet(World& world, Ship* owner, Vector3 position, Vector3 direction, float damage);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;
  SoundBuffer* getFlightSound() const override;
};

}  // namespace karvossa

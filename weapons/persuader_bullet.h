// The persuader's heavy bolt: a wide streak of its own in both passes. The player's shots with it are not
// counted as hits.
#pragma once

#include "weapons/bullet.h"

namespace karvossa {

class PersuaderBullet : public Bullet {
 public:
  PersuaderBullet(World& world, Ship* owner, Vector3 position, Vector3 direction, float damageMultiplier);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override { draw(context); }
  SoundBuffer* getFlightSound() const override { return nullptr; }
  bool creditsHits() const override;

  float alpha = 1;
};

}  // namespace karvossa

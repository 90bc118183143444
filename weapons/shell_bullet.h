// The shot of the projectile and scatter guns: a straight shell from the shell pool, drawn in its race's batch
// of streaks and heard by the race's flight sound.
#pragma once

#include "render/projectile_batch.h"
#include "weapons/bullet.h"
#include "weapons/pooled.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"

namespace karvossa {

class ShellBullet : public Bullet, public BatchedProjectile, public PooledIn<shellPool> {
 public:
  static constexpr float kHalfWidth = 0.25f;
  static constexpr float kLengthFactor = 0.015f;

  // Scatter shells are heard by the race's ScatterBulletSound, the others by its ProjectileBulletSound.
  ShellBullet(World& world, Ship& owner, Vector3 position, Vector3 direction, const GunSpec& spec,
              RaceSound flightSound);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  SoundBuffer* getFlightSound() const override;
  const GunSpec& getSpec() const { return *spec_; }

  int race;
  float alpha = 1;

 private:
  const GunSpec* spec_;
  RaceSound flightSound_;
};

}  // namespace karvossa

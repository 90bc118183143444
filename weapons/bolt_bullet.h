// The bolts of the fighter guns, from the bolt pool, drawn in batches of streaks: the plain and advanced bolts
// and the three alien race bolts (each in the render bucket of its look), and the overheat and sawtooth bolts
// (each in a list of its own). Only the bolt looks lose damage late in their life.
#pragma once

#include "render/projectile_batch.h"
#include "render/resource_handle.h"
#include "weapons/bullet.h"
#include "weapons/pooled.h"
#include "weapons/weapon_specs.h"

namespace karvossa {

enum class BoltKind { Fighter, AdvAlpha, AdvBeta, AdvGamma, RizoRar, Duzevadod, Zurozaver, Overheat, Sawtooth };

enum class BoltList { Bucket, Overheat, Sawtooth };

struct BoltLook {
  const GunSpec* spec;  // the weapons.cfg section
  int textureRace;      // whose ProjectileParticle draws it
  BoltList list;
  int bucket;  // of BoltList::Bucket
  float halfWidth;
  float lengthFactor;
  float visibilityBase;  // the visibility radius is BulletSpeed x lead + this
  float lead;
  float fadeSpan;
  bool damageFades;
};

const BoltLook& boltLook(BoltKind kind);

class BoltBullet : public Bullet, public BatchedProjectile, public PooledIn<boltPool> {
 public:
  BoltBullet(World& world, Ship* owner, Vector3 position, Vector3 direction, float damageMultiplier, BoltKind kind);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  SoundBuffer* getFlightSound() const override;
  // Bolts keep their full damage for 70 % of their life, then fade to 0 at its end.
  float getDamage(float time) const override;
  const GunSpec& getSpec() const { return *look_->spec; }
  const BoltLook& getLook() const { return *look_; }
  const TextureHandle& texture() const;

  float alpha = 1;

 private:
  const BoltLook* look_;
};

}  // namespace karvossa

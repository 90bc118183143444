// The self-aiming guns of the large ships: projectile guns and homing launchers (ProjectileGun) and scatter guns
// (ScatterGun). A gun picks its own target through its ship's team, leads it by the intercept point, may charge
// up with a glow first, and fires one bullet per shot with a random spread; a scatter gun follows each shot with
// a volley. The bullet kind comes from the gun's section: shells, scatter shells, weak or strong homing shots.
#pragma once

#include "base/vector.h"
#include "render/drawable.h"
#include "weapons/homing_bullet.h"
#include "weapons/weapon.h"

namespace karvossa {

enum class GunBullet { Shell, ScatterShell, Homing };

class ProjectileGun : public Weapon, public Drawable {
 public:
  // A gun of shells.
  ProjectileGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec);
  // A homing launcher.
  ProjectileGun(Ship& owner, const WeaponMount& mount, const HomingSpec& spec, HomingKind kind);

  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext&) override {}
  // The charge glow.
  void drawGlow(const DrawContext& context) override;
  const WeaponSpec& getSpec() const override { return levelSpec(); }
  void fire(float time) override;

  // One shot along the direction with the section's spread; also the fighter guns' shot.
  virtual void shoot(float time, Vector3 direction);
  const GunSpec& levelSpec() const { return *spec_; }
  // A bullet of the gun's kind from its pool; nothing when the pool has no block.
  virtual void createBullet(Vector3 direction);
  // True with a unit aim direction when the gun holds a target it may shoot at.
  bool acquireTarget(float time, float speed, Vector3& direction);
  bool aimAtTarget(float time, float speed, Vector3& direction);
  // The direction with the section's random spread, normalised.
  Vector3 spread(Vector3 direction);

  bool isCharging() const { return charging_; }
  float glowSize() const { return glowSize_; }

 protected:
  ProjectileGun(Ship& owner, const WeaponMount& mount, const GunSpec& spec, GunBullet bullet);

 private:
  const GunSpec* spec_;
  const HomingSpec* homingSpec_ = nullptr;
  HomingKind homingKind_ = HomingKind::Weak;
  GunBullet bullet_;
  float targetSearchTime_;
  int32_t burstShotsLeft_;
  float chargeStartTime_ = 0;
  bool charging_ = false;
  Vector3 glowPosition_;
  float glowSize_ = 0;
};

class ScatterGun : public ProjectileGun {
 public:
  ScatterGun(Ship& owner, const WeaponMount& mount, const ScatterSpec& spec);

  void stepAfterCollision(float time) override;
  void shoot(float time, Vector3 direction) override;

 private:
  const ScatterSpec* scatterSpec_;
  int32_t volleyShotsLeft_ = 0;
  float nextVolleyShotTime_ = 0;
};

}  // namespace karvossa

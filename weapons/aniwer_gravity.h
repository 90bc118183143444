// The Aniwer gravity well, a ship device: when a hostile ship comes within 70 of it, it switches on for nine
// seconds (strength rising over 4 s, holding 3 s, falling over 2 s) and every 0.1 s pulls the collidables and
// field asteroids around it toward itself; a pulled field asteroid breaks loose from the field. Bodies of mass
// 100 or more are not moved.
#pragma once

#include <cfloat>

#include "render/drawable.h"
#include "weapons/weapon.h"

namespace karvossa {

class RigidBody;

// The rise, hold and fall times together.
inline constexpr float gravityActiveDuration = 9.0f;

// The well's strength 0 to 1 with `remaining` seconds of its active period left.
float gravityStrength(float remaining);

class AniwerGravity : public Weapon, public Drawable {
 public:
  // Cannot act in the first 15 to 30 s of the ship's life.
  AniwerGravity(Ship& owner, const WeaponMount& mount, const WeaponSpec& spec = sections::AniwerGravity);

  void think(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext&) override {}
  // The glow of the well.
  void drawGlow(const DrawContext& context) override;
  const WeaponSpec& getSpec() const override { return *spec_; }
  void fire(float time) override;

  // One body's pull for one pulse. The fall-off between 70 and the pull radius stays within 0 to 1, so a body
  // outside the radius is never pushed away, and a pull radius of 70 or less pulls nothing beyond 70.
  void pull(RigidBody& body, float force, float radius);

  float activeUntil = -FLT_MAX;
  float nextPulse = -FLT_MAX;

 private:
  const WeaponSpec* spec_;
};

// A device that occupies its mount and does nothing when fired.
class ReymReflectorWall : public Weapon {
 public:
  ReymReflectorWall(Ship& owner, const WeaponMount& mount, const WeaponSpec& spec = sections::ReymReflectorWall)
      : Weapon(owner, mount), spec_(&spec) {}

  const WeaponSpec& getSpec() const override { return *spec_; }
  void fire(float) override {}

 private:
  const WeaponSpec* spec_;
};

}  // namespace karvossa

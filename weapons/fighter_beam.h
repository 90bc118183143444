// The fighter's beam: a straight beam along the mount's axis, held for as long as the pilot keeps asking for
// fire (at most StartDuration + BeamDuration), that damages whatever it touches first in every step, by
// BeamDamage per second, and credits what it applied. Released or switched off, it goes out at once and the
// weapon waits a second. The first mount's beam of a ship plays the looping beam sound, fading in and out.
#pragma once

#include <cfloat>

#include "render/particle_system.h"
#include "weapons/beam_weapon.h"

namespace karvossa {

class Collidable;
class Race;

struct BeamTrace {
  bool hit = false;
  Vector3 point;                 // the hit, or the beam's end
  Collidable* object = nullptr;  // none for an asteroid of the field
};

class FighterBeam final : public BeamWeapon {
 public:
  static constexpr int kSparkCapacity = 128;

  FighterBeam(Ship& owner, const WeaponMount& mount);

  void think(float time) override;
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void fire(float time) override;
  const WeaponSpec& getSpec() const override { return beamSpec(); }
  const BeamSpec& beamSpec() const;

  // The nearest body (not the owner) or field asteroid on the beam from `start` along the orientation's axis.
  BeamTrace traceBeam(Vector3 start, const Matrix3& orientation) const;

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  Vector3 hitPoint;
  bool hitFlag = false;
  bool loopAudible = false;
  float fadeStart = -FLT_MAX;
  bool soundOwner;
  float flicker = 1;
  ParticleSystem sparks;

 private:
  const Race& race() const;
  void throwSparks(float time, const BeamTrace& trace);
  void updateLoopSound(float time, bool on);
  void drawSparks(const DrawContext& context) const;
};

}  // namespace karvossa

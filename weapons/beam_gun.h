// The turret beams of the large ships: fast (pulses running out along the beam), medium and slow (a continuous
// beam with a flickering brightness; the slow one is the electric beam). A firing picks a target, charges for
// StartDuration, then holds the beam for BeamDuration while sweeping it toward the target at the section's turn
// rate, never out of the mount's cone or through the owner's hull; every 0.3 s everything in the beam's capsule
// is pushed along it and damaged. Beam hits are not credited to the owner's statistics.
#pragma once

#include <vector>

#include "weapons/beam_weapon.h"
#include "world/race.h"

namespace karvossa {

class BeamGun : public BeamWeapon {
 public:
  BeamGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec);

  void think(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void fire(float time) override;
  const WeaponSpec& getSpec() const override { return levelSpec(); }

  const BeamSpec& beamSpec() const { return levelSpec(); }
  virtual RaceSound getFireSound() const = 0;
  virtual RaceSound getBeamSound() const = 0;
  // True when a beam along the world direction would pass through the owner's own hull.
  virtual bool blockedByOwner(Vector3 direction) const;
  const BeamSpec& levelSpec() const { return *spec_; }

  // The hostile ship to fire at, or null.
  Ship* chooseTarget();
  // One damage and push pass over the beam's capsule along the world direction.
  void applyBeamHits(float time, Vector3 direction, float factor);
  // The beam may point no further off the firing axis than this cosine.
  float coneLimit() const;

  Vector3 beamDirection{0, 0, -1};  // mount frame
  Vector3 previousDirection{0, 0, -1};
  Vector3 renderDirection{0, 0, -1};  // world
  float nextHitTime = 0;
  float nextSearchTime = 0;

 protected:
  const Race& race() const;

 private:
  void updateMountPose();
  Vector3 desiredDirection(float time);
  void placeBeamSound(Vector3 direction);

  const BeamSpec* spec_;
};

// A pulse of a fast beam at one moment: distances from the muzzle along the beam.
struct BeamPulse {
  float head;
  float tail;
  float alpha;
};

// The pulses that are out `age` seconds after the firing.
std::vector<BeamPulse> fastBeamPulses(const PulseBeamSpec& spec, float age);

class BeamFastGun : public BeamGun {
 public:
  BeamFastGun(Ship& owner, const WeaponMount& mount, const PulseBeamSpec& spec);

  RaceSound getFireSound() const override { return BeamFastFireSound; }
  RaceSound getBeamSound() const override { return BeamFastSound; }
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

 private:
  void drawPulses(const DrawContext& context) const;

  const PulseBeamSpec* pulseSpec_;
};

// The medium and slow beams look alike: their own texture, colour and flicker range.
class SteadyBeamGun : public BeamGun {
 public:
  void think(float time) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  float flicker = 1;

 protected:
  SteadyBeamGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec, float flickerBase);

  virtual const TextureHandle& texture() const = 0;
  virtual Vector3 colour() const = 0;

 private:
  // The beam's half width and intensity factor while on, fading over EndDuration after it ends.
  float onFactor(float age) const;

  float flickerBase_;
};

class BeamMediumGun : public SteadyBeamGun {
 public:
  BeamMediumGun(Ship& owner, const WeaponMount& mount, const BeamSpec& spec);

  RaceSound getFireSound() const override { return BeamMediumFireSound; }
  RaceSound getBeamSound() const override { return BeamMediumSound; }

 protected:
  const TextureHandle& texture() const override { return race().beamMediumTexture; }
  Vector3 colour() const override { return race().beamMediumColor; }
};

class BeamSlowGun : public SteadyBeamGun {
 public:
  BeamSlowGun(Ship& owner, const WeaponMount& mount, const ElectricBeamSpec& spec);

  RaceSound getFireSound() const override { return BeamSlowFireSound; }
  RaceSound getBeamSound() const override { return BeamSlowSound; }

 protected:
  const TextureHandle& texture() const override { return race().beamSlowTexture; }
  Vector3 colour() const override { return race().beamSlowColor; }
};

}  // namespace karvossa

// The burning debris of a break-up: additive smoke puffs in one colour, born small and invisible, brightest
// early in their life and then growing while they fade. The flares are larger puffs that flare up at once and
// die away slowly. Both draw with the shared puff texture; the owner advances them when it draws them.
#pragma once

#include "base/vector.h"
#include "render/particle_system.h"

namespace karvossa {

class Random;

class DebrisParticles : public ParticleSystem {
 public:
  static constexpr int kCapacity = 512;

  // The puffs live 1 to 2 s; the random draws come from `random` (the World's effect generator).
  DebrisParticles(float now, Vector3 colour, Random& random);

  // A puff at rest at `position`, its billboard half width `size` times its size factor.
  virtual Particle* emit(float time, Vector3 position, float size);
  void update(float now, float dt) override;
  // Advances to `time`, then draws the puffs facing the camera of that orientation.
  void draw(float time, const Matrix3& camera);

  Vector3 colour() const { return colour_; }

 protected:
  Random& random() const { return *random_; }

 private:
  Vector3 colour_;
  Random* random_;
};

class FlareParticles final : public DebrisParticles {
 public:
  using DebrisParticles::DebrisParticles;

  // The caller sets the flare's life.
  Particle* emit(float time, Vector3 position, float size) override;
  void update(float now, float dt) override;
};

}  // namespace karvossa

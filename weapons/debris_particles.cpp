/*
 * Gives puffs and flares their look over time. emit fills in a particle's start values, and update
 * recomputes its colour from the fraction of life left, so nothing accumulates between frames.
 * draw advances the system first, which makes the owner's draw call the clock as well.
 */
#include "weapons/debris_particles.h"

#include <GL/gl.h>

#include "base/fast_inverse_sqrt.h"
#include "base/random.h"
#include "render/shared_media.h"
#include "weapons/effect_drawing.h"

namespace karvossa {

DebrisParticles::DebrisParticles(float now, Vector3 colour, Random& random)
    : ParticleSystem(now, kCapacity), colour_(colour), random_(&random) {}

Particle* DebrisParticles::emit(float time, Vector3 position, float size) {
  // With a draw from 0 to 1 the life runs from 2 s down to 1 s.
  const float life = 1 / (0.5f + random_->unsignedUnit() / 2);
  Particle* particle = allocate();
  particle->position = position;
  particle->velocity = Vector3();
  particle->color = Vector4(colour_, 0);
  particle->size = 0;
  const float a = random_->signedUnit(), b = random_->signedUnit();
  // Two random numbers make a random direction, scaled to length `size`, so the pair holds both
  // the puff's turn and its extent. Too short a pair can't be scaled and becomes a quarter turn.
  const float squared = a * a + b * b;
  if (squared < 1e-6f) {
    particle->spinCos = 0;
    particle->spinSin = size;
  } else {
    const float scale = fastInverseSqrt(squared) * size;
    particle->spinCos = a * scale;
    particle->spinSin = b * scale;
  }
  particle->invLifetime = 1 / life;
  particle->expiry = time + life;
  particle->spinMode = random_->next() % 7;
  return particle;
}

void DebrisParticles::update(float now, float dt) {
  ParticleSystem::update(now, dt);
  for (Particle* p = liveHead; p; p = p->next) {
    const float f = (p->expiry - now) * p->invLifetime;
    const float f2 = f * f, f4 = f2 * f2;
    // The eighth power of the life left, falling fast from 1 to 0. Alpha is 0 at birth, peaks
    // where e is 0.5, about 8 % into the life, and returns to 0 as the size nears 1.
    const float e = f4 * f4;
    const float bloom = 2 * e - 1;
    p->color = Vector4(colour_, 1 - bloom * bloom);
    p->size = 1 - e;
  }
}

void DebrisParticles::draw(float time, const Matrix3& camera) {
  advance(time);
  bindEffectTexture(puffTexture);
  useAdditiveBlend();
  ParticleSystem::draw(camera);
  unbindEffectTexture();
}

Particle* FlareParticles::emit(float time, Vector3 position, float size) {
  Particle* particle = DebrisParticles::emit(time, position, size);
  particle->size = 0.1f * size;
  return particle;
}

void FlareParticles::update(float now, float dt) {
  // Calls past DebrisParticles::update, which would overwrite the size set in emit.
  ParticleSystem::update(now, dt);
  for (Particle* p = liveHead; p; p = p->next) {
    // The fraction of life spent. A caller that changes a flare's life must set expiry and
    // invLifetime together, since both count here.
    const float e = 1 - (p->expiry - now) * p->invLifetime;
    float alpha = 10 * e;
    if (e >= 0.1f) {
      // 1.1111111 is 1 / 0.9, so rest runs from 1 to 0 over the remaining nine tenths. At e = 0.55
      // it is 0.5 and the alpha 0.125.
      const float rest = 1 - (e - 0.1f) * 1.1111111f;
      alpha = rest * rest * rest;
    }
    p->color = Vector4(colour(), alpha);
  }
}

}  // namespace karvossa

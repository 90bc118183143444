// The base of the particle effects (debris, sparks, smoke): a fixed pool of particles allocated once, a live
// list in order of birth, a free list, a virtual update that moves and spins the particles and retires the
// expired ones, and a draw that makes every live particle a camera-facing textured quad. A derived system
// spawns with allocate, fills the particle, overrides update to change colour or size (usually calling the
// base first) and binds its texture and blend before calling draw. Nothing is allocated after construction:
// a burst larger than the pool replaces the oldest particles.
#pragma once

#include <cstdint>
#include <memory>

#include "base/matrix.h"
#include "base/vector.h"

namespace karvossa {

struct Particle {
  Vector3 position;
  Vector3 velocity;  // units per second
  Vector4 color;
  float spinCos = 1;  // the quad's rotation
  float spinSin = 0;
  float size = 0;         // half width of the quad
  float invLifetime = 0;  // for the derived systems
  float expiry = 0;       // the time at which the particle dies
  uint32_t spinMode = 0;  // 0 to 6: the rotation rate; other values do not turn
  Particle* next = nullptr;
};

class ParticleSystem {
 public:
  // capacity is at least 1.
  ParticleSystem(float now, int capacity);
  virtual ~ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // The particle to fill, now the newest: a free one, or the oldest live one when none is free. Its old
  // contents stay; its link is cleared.
  Particle* allocate();
  // Updates when more than 0.0001 s passed since the last update.
  void advance(float now);
  // Moves and spins the live particles and retires those whose expiry is at most now.
  virtual void update(float now, float dt);
  // One quad per live particle, oldest first, facing a camera of the given orientation. Sets only colours.
  void draw(const Matrix3& orientation) const;

  std::unique_ptr<Particle[]> particles;
  Particle* liveHead = nullptr;  // oldest
  Particle* liveTail = nullptr;  // newest
  Particle* freeHead = nullptr;
  float lastUpdate = 0;
  int liveCount = 0;
};

}  // namespace karvossa

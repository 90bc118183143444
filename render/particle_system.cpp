/*
 * Runs a fixed array of particles through two linked lists that share the particles' next
 * pointers. Construction puts them all on the free list, allocate moves one to the tail of the
 * live list, and update returns expired ones to the free list. advance turns the clock into a time
 * step for the virtual update, and draw walks the live list without changing it. A particle is on
 * one list at a time, so its link must be left to these methods.
 */
#include "render/particle_system.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace karvossa {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

ParticleSystem::ParticleSystem(float now, int capacity) : lastUpdate(now) {
  // At least one particle must exist, since allocate takes the live head when the free list is
  // empty.
  const int count = std::max(capacity, 1);
  particles = std::make_unique<Particle[]>(count);
  // Pushing from the back makes the free list hand out particles in array order.
  for (int i = count - 1; i >= 0; --i) {
    particles[i].next = freeHead;
    freeHead = &particles[i];
  }
}

Particle* ParticleSystem::allocate() {
  Particle* particle = freeHead;
  if (particle != nullptr) {
    freeHead = particle->next;
    ++liveCount;
  } else {
    // The oldest live particle is reused; one leaves and one joins, so liveCount stays.
    particle = liveHead;
    liveHead = particle->next;
    // With a capacity of 1 the list is now empty; a stale tail would link the particle to itself.
    if (liveHead == nullptr) liveTail = nullptr;
  }
  particle->next = nullptr;
  if (liveTail != nullptr)
    liveTail->next = particle;
  else
    liveHead = particle;
  liveTail = particle;
  return particle;
}

void ParticleSystem::advance(float now) {
  const float dt = now - lastUpdate;
  // Skipped steps leave lastUpdate alone, so they add up: two steps of 0.00006 s run as one of
  // 0.00012 s.
  if (dt <= 0.0001f) return;
  update(now, dt);
  // Repeated here for an override that does not call the base update.
  lastUpdate = now;
}

void ParticleSystem::update(float now, float dt) {
  // The turn of each spin mode (mode 2 turns as mode 0, mode 3 not at all), from three angles per update.
  const float quarterCos = std::cos(kPi / 4 * dt), quarterSin = std::sin(kPi / 4 * dt);
  const float halfCos = std::cos(kPi / 2 * dt), halfSin = std::sin(kPi / 2 * dt);
  const float threeCos = std::cos(3 * kPi / 4 * dt), threeSin = std::sin(3 * kPi / 4 * dt);
  // Indexed by spinMode; modes 4 to 6 turn the opposite way.
  const struct {
    float cos, sin;
  } turns[7] = {{quarterCos, quarterSin},  {halfCos, halfSin},  {quarterCos, quarterSin}, {1, 0},
                {quarterCos, -quarterSin}, {halfCos, -halfSin}, {threeCos, -threeSin}};

  Particle* previous = nullptr;
  Particle* particle = liveHead;
  while (particle != nullptr) {
    // Read first, because retiring the particle overwrites its link.
    Particle* const following = particle->next;
    if (particle->expiry <= now) {
      (previous != nullptr ? previous->next : liveHead) = following;
      if (particle == liveTail) liveTail = previous;
      particle->next = freeHead;
      freeHead = particle;
      --liveCount;
    } else {
      particle->position += particle->velocity * dt;
      if (particle->spinMode < 7) {
        const float c = particle->spinCos, s = particle->spinSin;
        const auto& turn = turns[particle->spinMode];
        // Adds the angles by rotating the pair (cos, sin): mode 1 over one second takes (1, 0) to
        // (0, 1).
        particle->spinCos = c * turn.cos - s * turn.sin;
        particle->spinSin = s * turn.cos + c * turn.sin;
      }
      previous = particle;
    }
    particle = following;
  }
  lastUpdate = now;
}

void ParticleSystem::draw(const Matrix3& orientation) const {
  const Vector3 right = orientation.c0;
  const Vector3 up = orientation.c1;
  glBegin(GL_QUADS);
  for (const Particle* p = liveHead; p != nullptr; p = p->next) {
    // Unturned (cos 1, sin 0), x is -up and y is right, so the first corner lies up and to the
    // right, by size along both.
    const Vector3 x = right * p->spinSin - up * p->spinCos;
    const Vector3 y = right * p->spinCos + up * p->spinSin;
    const Vector3 rx = x * p->size, ry = y * p->size;
    glColor4f(p->color.x, p->color.y, p->color.z, p->color.w);
    const Vector3 corners[4] = {p->position - rx + ry, p->position + rx + ry, p->position + rx - ry,
                                p->position - rx - ry};
    static constexpr float kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(kTexCoords[i][0], kTexCoords[i][1]);
      glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
  }
  glEnd();
}

}  // namespace karvossa

/*
 * Tests the particle pool's bookkeeping and motion without drawing anything. Particles come from
 * allocate and are read back by walking the live list from liveHead, which holds them oldest first
 * and ends at liveTail. The tests check how a full pool recycles, how update moves and retires
 * particles, and how advance decides whether to run an update at all.
 */
#include "render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace karvossa {
namespace {

std::vector<const Particle*> liveOrder(const ParticleSystem& system) {
  std::vector<const Particle*> order;
  for (const Particle* p = system.liveHead; p != nullptr; p = p->next) order.push_back(p);
  return order;
}

Particle* spawn(ParticleSystem& system, float expiry, Vector3 velocity = {}) {
  Particle* p = system.allocate();
  p->expiry = expiry;
  p->velocity = velocity;
  p->position = {};
  return p;
}

TEST(ParticleSystemTest, ACapacityOfZeroOrLessGivesAPoolOfOne) {
  for (int capacity : {0, -3}) {
    ParticleSystem system(0, capacity);
    Particle* first = system.allocate();
    // With one particle in the pool, the second call has to recycle the first, so it returns the
    // same pointer and the count stays at one.
    EXPECT_EQ(system.allocate(), first);
    EXPECT_EQ(system.liveCount, 1);
    EXPECT_EQ(liveOrder(system), std::vector<const Particle*>{first});
  }
}

TEST(ParticleSystemTest, AFullPoolHandsOutItsOldestParticleAsTheNewest) {
  ParticleSystem system(0, 3);
  Particle* a = spawn(system, 10);
  Particle* b = spawn(system, 10);
  Particle* c = spawn(system, 10);
  EXPECT_EQ(system.freeHead, nullptr);
  EXPECT_EQ(system.allocate(), a);
  EXPECT_EQ(system.liveCount, 3);
  EXPECT_EQ(liveOrder(system), (std::vector<const Particle*>{b, c, a}));
  EXPECT_EQ(system.liveTail, a);
}

TEST(ParticleSystemTest, UpdateMovesTheLivingAndRetiresThoseDueNow) {
  ParticleSystem system(0, 4);
  Particle* stays = spawn(system, 5, {2, 0, -4});
  spawn(system, 1);                        // expires exactly at the update
  Particle* newest = spawn(system, 0.5f);  // the tail
  // The arguments are the time now and the step: at time 1 the 0.5 step moves (2, 0, -4) by (1, 0,
  // -2), and expiries of 1 and 0.5 are both due.
  system.update(1, 0.5f);
  EXPECT_EQ(system.liveCount, 1);
  EXPECT_EQ(liveOrder(system), std::vector<const Particle*>{stays});
  EXPECT_EQ(system.liveTail, stays);
  EXPECT_EQ(stays->position, Vector3(1, 0, -2));
  EXPECT_EQ(system.lastUpdate, 1);
  // Retired particles come back from the free list before any live one is recycled.
  EXPECT_EQ(system.allocate(), newest);
  // These two take the other retired particle and the one never used, so the pool fills to four
  // without recycling the oldest.
  spawn(system, 5);
  spawn(system, 5);
  EXPECT_EQ(system.liveCount, 4);
  EXPECT_EQ(liveOrder(system).front(), stays);
}

TEST(ParticleSystemTest, EachSpinModeTurnsAtItsRate) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float rates[] = {kPi / 4, kPi / 2, kPi / 4, 0, -kPi / 4, -kPi / 2, -3 * kPi / 4};
  ParticleSystem system(0, 7);
  std::vector<Particle*> spinning;
  for (uint32_t mode = 0; mode < 7; ++mode) {
    Particle* p = spawn(system, 10);
    p->spinMode = mode;
    p->spinCos = 1;
    p->spinSin = 0;
    spinning.push_back(p);
  }
  system.update(0.4f, 0.4f);
  system.update(0.8f, 0.4f);
  // Two steps of 0.4 add up to 0.8 seconds. The fastest rate, -3/4 pi, then reaches -0.6 pi, still
  // inside the range of atan2, so no angle wraps.
  for (uint32_t mode = 0; mode < 7; ++mode) {
    const Particle& p = *spinning[mode];
    EXPECT_NEAR(std::atan2(p.spinSin, p.spinCos), rates[mode] * 0.8f, 1e-5f) << mode;
    EXPECT_NEAR(p.spinCos * p.spinCos + p.spinSin * p.spinSin, 1, 1e-5f);
  }
}

TEST(ParticleSystemTest, AdvanceSkipsUpdatesOfAtMostATenThousandthOfASecond) {
  ParticleSystem system(1, 2);
  Particle* p = spawn(system, 10, {1, 0, 0});
  system.advance(1.00005f);
  EXPECT_EQ(system.lastUpdate, 1);
  EXPECT_EQ(p->position, Vector3(0, 0, 0));
  // The skipped call left lastUpdate at 1, so this one covers the full half second and no time is
  // lost.
  system.advance(1.5f);
  EXPECT_EQ(system.lastUpdate, 1.5f);
  EXPECT_NEAR(p->position.x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace karvossa

// The shot of the homing launchers: it finds its own target through its owner's team, keeps it for a while
// (asking again every 2 s, first 1 to 2 s after launch) and turns its constant-speed flight toward the
// target's intercept point by a fixed angle per step. Weak shots glow only in the normal pass, strong ones in
// the glow pass too.
#pragma once

#include "render/resource_handle.h"
#include "weapons/bullet.h"
#include "weapons/pooled.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"

namespace karvossa {

class Team;

enum class HomingKind { Weak, Strong };

class HomingBullet : public Bullet, public PooledIn<homingPool> {
 public:
  static constexpr float kHalfSize = 0.3f;

  HomingBullet(World& world, Ship& owner, Vector3 position, Vector3 direction, const HomingSpec& spec, HomingKind kind);

  // advance, steer, warnAhead.
  void think(float time) override;
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;
  SoundBuffer* getFlightSound() const override;
  const HomingSpec& getSpec() const { return *spec_; }
  const TextureHandle& getTexture() const;

  // Turns toward the target held at the start of the step; a target found now steers from the next step.
  void steer(float time);

  ObjectRef target;
  float nextRetargetTime;
  bool drawsGlow;
  float alpha = 1;

 private:
  const HomingSpec* spec_;
  const Team* team_;
  const Race* race_;
};

// The velocity turned by the turn vector w (v + w x v), at `speed`; (0, speed, 0) when that vanishes.
Vector3 turnedVelocity(Vector3 velocity, Vector3 turn, float speed);

}  // namespace karvossa

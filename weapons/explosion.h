// The expanding blast of missiles, mines and dying ships: a sphere grown from its centre over a fixed
// duration that pushes and damages every small body its shell reaches (each body once), shakes the camera
// for the followed body, may rumble, and draws as additive copies of the shared wave shell. The World owns it;
// it deletes itself in the first step after its duration. Its damage is credited in full to its owner.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "world/damage_info.h"
#include "world/object_handle.h"
#include "world/world_object.h"

namespace karvossa {

class Voice;
struct MineSpec;

class Explosion : public WorldObject, public Drawable {
 public:
  // With `rumble`, the looping wave sound plays on the shell nearest the listener.
  Explosion(World& world, Vector3 position, float size, float duration, Vector3 colour, DamageKind kind, float damage,
            bool rumble);
  ~Explosion() override;

  void think(float time) override { update(time); }
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;

  // The shell's radius at progress p: fast at first, the full size at 1.
  virtual float radiusAt(float p) const;
  // Push and damage the bodies the shell reached in this step.
  virtual void update(float time);

  void setOwner(WorldObject* object) { owner.reset(object); }
  // 1 (over) for a blast without duration.
  float progressAt(float time) const { return duration > 0 ? (time - startTime) / duration : 1.0f; }
  // Full before fadeStart, then a linear fall (fadeStart above 0.5) or a cubic one.
  float damageAt(float p) const;

  Vector3 position;
  Matrix3 orientation;
  float startTime;
  float size;
  float duration;
  float radius = 0;
  float alpha = 1;
  DamageKind kind;
  float damage;
  float previousRadius = 0;
  Vector3 colour;
  float fadeStart = 0;
  Voice* loopVoice = nullptr;
  ObjectRef owner;

 protected:
  // The wave shell at the radius times `scale`, in the current colour.
  void drawShell(float time, float scale) const;
};

// Blasts that grow linearly, are seen whenever their full sphere is, and glow in four shells.
class LinearExplosion : public Explosion {
 public:
  using Explosion::Explosion;
  float radiusAt(float p) const override { return p * size; }
  void collect(float renderTime, EffectList& list) override;
  void drawGlow(const DrawContext& context) override;
};

// Where a disruptor bolt hit: switches off the weapons its shell reaches, 15 s early on, 8 s at the end.
class BlueExplosion : public LinearExplosion {
 public:
  BlueExplosion(World& world, Vector3 position, WorldObject* owner);
  void update(float time) override;
};

// The blast of an explosive, timed or cluster mine: full damage until 0.7 of its life.
class MineExplosion : public LinearExplosion {
 public:
  MineExplosion(World& world, Vector3 position, const MineSpec& spec, WorldObject* owner, Vector3 colour,
                DamageKind kind);
};

// A freeze mine's blast; its damage is the seconds of freezing.
class FreezeExplosion : public MineExplosion {
 public:
  FreezeExplosion(World& world, Vector3 position, const MineSpec& spec, WorldObject* owner);
};

}  // namespace karvossa

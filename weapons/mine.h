// A mine: a small body that drifts to a stop, warns the bodies around it once a second, arms itself 3 s after
// launch and, by its kind, explodes when an enemy comes close (explosive, cluster), freezes the ships near it
// (freeze), or explodes when its time is up (timed). Shots and beams set off every kind but the timed one;
// blasts and collisions set off none. The World owns it; it deletes itself in its step.
#pragma once

#include "base/matrix.h"
#include "base/vector.h"
#include "render/drawable.h"
#include "weapons/weapon_specs.h"
#include "world/damageable.h"
#include "world/object_handle.h"
#include "world/rigid_body.h"
#include "world/team.h"

namespace karvossa {

class Race;

enum class MineKind { Explosive, Cluster, Freeze, Timed };

class Mine : public RigidBody, public Drawable, public Damageable, public TeamMember {
 public:
  static constexpr float kArmingTime = 3.0f;

  // A mine of the race's sphere at the position, out of the sphere trees for its first 0.2 s.
  Mine(World& world, const Race& race, Vector3 position, const MineSpec& spec, MineKind kind);
  ~Mine() override;

  void think(float time) override;
  void stepAfterCollision(float time) override;
  void collect(float renderTime, EffectList& list) override;
  TeamMember* teamMember() override { return this; }
  // Plays the small collision sound at the contact when the contact asks for a sound.
  void applyImpulse(const Impulse& impulse) override;
  float restitution() const override { return 1.0f; }
  float health() const override { return 0; }
  Damageable* damageable() override { return this; }

  void draw(const DrawContext& context) override;
  void drawGlow(const DrawContext& context) override;
  // Shots and beams trigger the mine (the amount counts as applied); anything else is ignored.
  float takeDamage(const DamageInfo& info) override;
  void setTeam(Team* team) override { team_ = team; }
  Team* team() const override { return team_; }

  const MineSpec& getSpec() const { return *spec_; }
  virtual float warningWeight() const { return 1.0f; }
  // The object credited with the mine's blast, or null.
  WorldObject* getOwner() const { return owner.object(); }
  bool isArmed(float time) const { return time >= launchTime_ + kArmingTime; }

  ObjectRef owner;

 private:
  void checkTrigger(float time);
  void explode();
  void drawModel(const DrawContext& context, bool glow) const;

  const Race* race_;
  const MineSpec* spec_;
  MineKind kind_;
  float nextCheckTime_;
  float launchTime_;
  bool triggered_ = false;
  Vector3 drawPosition_;
  Matrix3 drawOrientation_;
  Team* team_ = nullptr;
};

}  // namespace karvossa

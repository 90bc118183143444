// The fighter pilot. It picks a target among the hostile teams' ships (sharing them out by the targets'
// fighter ratings), dogfights fighters and other small ships with leading fire and evasion, makes strafing runs
// on large ships along attack points found on their hulls, regroups near its team when nobody is left to fight,
// and keeps its battle statistics. Its skills, drawn at attach, set its reactions, range, aim and lead.
//
// It aims with the bullet speed of the weapon its trigger fires: the first secondary one while it uses its
// secondary weapon, else the first that is not secondary (the first of all on a ship with only secondary
// weapons); a ship without weapons flies the same attacks with the fighter gun's speed and fires nothing.
// A wait set before attach (waitUntil) holds the pilot until its time; it then regroups and attacks as soon as
// it has a target.
#pragma once

#include <cstdint>

#include "world/ai_pilot.h"
#include "world/object_handle.h"

namespace karvossa {

class CombatPilot : public AIPilot {
 public:
  enum class Manoeuvre : int32_t { Attack = 0, BreakOff = 1, Regroup = 2, ReturnToCarrier = 3, Wait = 6 };

  ~CombatPilot() override;

  void attach(Ship& ship) override;
  void detach() override;
  void onHit(const DamageInfo& info) override;
  PilotStats* pilotStats() override { return &stats_; }
  Ship* currentTarget() override;
  const AIParams& params() const override { return params_; }
  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;

  // The target kept, or a new one when the choice is due; null while there is none (the pilot regroups).
  Ship* chooseTarget(float time);
  // Final: the battle's return phase.
  void returnToCarrier() { manoeuvre_ = Manoeuvre::ReturnToCarrier; }
  void waitUntil(float time);
  // Skills to take at attach instead of drawing them: a pilot of known ability, each in [0, 1).
  void fixSkills(float a, float b, float c);

  Manoeuvre manoeuvre() const { return manoeuvre_; }
  float attackRange() const { return attackRange_; }
  float aimSpeed() const { return aimSpeed_; }

 private:
  void chooseAimWeapon();
  void drawStyle(float time);
  void changeTarget(float time, Ship* target);
  void startRegroup(float time);
  void pullTrigger();
  // An aimed shot.
  void fire();
  Vector3 spreadPoint();
  void dogfight(float time, Ship& target, SteeringWish& wish, const AvoidanceSum& avoidance);
  void attackLargeShip(float time, Ship& target, SteeringWish& wish, const AvoidanceSum& avoidance);
  void planAttackPoint(float time, const Ship& target);
  void regroup(float time, SteeringWish& wish);

  float a_ = 0, b_ = 0, c_ = 0;  // skills in [0, 1)
  bool skillsFixed_ = false;
  ObjectRef target_;
  float nextTargetChoice_ = 0;
  Vector3 attackPoint_;  // in the target's body axes
  float nextAttackPlan_ = 0;
  Vector3 evadePoint_;
  Vector3 regroupPoint_;
  float nextRegroupPoint_ = 0;
  float regroupUntil_ = 0;
  Manoeuvre manoeuvre_ = Manoeuvre::Attack;
  float manoeuvreTime_ = 0;
  float lastFire_ = 0;
  AIParams params_;
  float attackRange_ = 0;
  float aimTolerance_ = 0;  // a cosine
  float fireHold_ = 0;      // seconds
  float leadScale_ = 1;
  float breakOffUntil_ = 0;
  float nextStyle_ = 0;
  bool useSecondary_ = false;
  bool firedThisThink_ = false;
  float aimSpeed_ = 0;
  float lastDanger_ = 0;
  float secondaryRange2_ = 0;
  PilotStats stats_;
};

}  // namespace karvossa

// The weapons that ships mount and pilots fire. A weapon is a flight object owned by its ship, which refers
// to it directly and deletes it; the weapon follows its ship's pose, holds the fire request and the trigger the
// ship sets, decides in every step whether it may fire and then lets its class fire.
#pragma once

#include <cfloat>

#include "base/matrix.h"
#include "base/vector.h"
#include "weapons/weapon_specs.h"
#include "world/mounted_weapon.h"
#include "world/object_handle.h"
#include "world/ship_data.h"
#include "world/weapon_catalog.h"

namespace karvossa {

class Ship;

// A shot may leave up to one step before the next fire time.
inline constexpr float kFireLeadTime = 0.033333335f + 9.9999997e-07f;

class Weapon : public MountedWeapon {
 public:
  // Registers with the owner's World; the owner outlives the weapon.
  Weapon(Ship& owner, const WeaponMount& mount);

  // The pose update and the fire rule; classes that override it call it first.
  void stepAfterCollision(float time) override;
  // The weapons-off message: a mount point inside the sphere stays off until its end.
  bool handleMessage(const Message& message) override;

  void setTrigger(bool pressed) override;
  bool isSecondary() const override { return false; }
  bool isSecondaryReady() const override { return isSecondary() && canFire(); }

  virtual const WeaponSpec& getSpec() const = 0;
  // One shot, volley, mine or beam; it moves nextFireTime on.
  virtual void fire(float time) = 0;

  bool canFire() const;
  void setTarget(WorldObject* object) { target.reset(object); }
  // The mount point from the ship's current pose.
  Vector3 mountPointNow() const;
  // Minus the third column of the mount's world frame.
  Vector3 firingAxis() const { return -worldOrientation.c2; }

  Ship& owner() const { return *owner_; }
  const WeaponMount& mount() const { return mount_; }
  bool isFixed() const { return fixed_; }
  bool trigger() const { return trigger_; }

  ObjectRef target;
  Vector3 worldPosition;
  Matrix3 worldOrientation;
  float nextFireTime;
  float disabledUntil = -FLT_MAX;

 private:
  void updatePose();

  bool fixed_;
  Ship* owner_;
  WeaponMount mount_;
  bool trigger_ = false;
};

// The weapon for a mount, registered with the ship's World, or null for a mount that cannot be built (the
// ship then has no weapon there).
Weapon* createWeapon(Ship& owner, const WeaponMount& mount);

}  // namespace karvossa

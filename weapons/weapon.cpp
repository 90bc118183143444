/*
 * Keeps a mounted weapon on its ship's pose and decides in each step whether it fires.
 * stepAfterCollision refreshes the pose first, then checks the request against nextFireTime, which
 * setTrigger and handleMessage can only push later.
 */
#include "weapons/weapon.h"

#include <algorithm>

#include "world/message.h"
#include "world/ship.h"
#include "world/world.h"

namespace karvossa {

// A half cone of less than about 0.08 degrees counts as fixed; such a weapon does not fire from
// the held trigger alone.
Weapon::Weapon(Ship& owner, const WeaponMount& mount)
    : MountedWeapon(owner.world()),
      nextFireTime(owner.world().time()),
      fixed_(mount.cosHalfCone >= 0.999999f),
      owner_(&owner),
      mount_(mount) {
  updatePose();
}

void Weapon::updatePose() {
  const Matrix3& shipOrientation = owner_->orientation();
  worldOrientation = shipOrientation * mount_.orientation;
  worldPosition = owner_->position() + shipOrientation.transform(mount_.position);
}

Vector3 Weapon::mountPointNow() const { return owner_->position() + owner_->orientation().transform(mount_.position); }

bool Weapon::canFire() const { return world().time() >= nextFireTime - kFireLeadTime; }

void Weapon::stepAfterCollision(float time) {
  updatePose();
  if (trigger_ && !fixed_) fireRequested = true;
  if (fireRequested && canFire()) {
    owner_->onWeaponFire();
    fire(time);
  } else if (!fireRequested && time > nextFireTime) {
    // An idle weapon's fire time is kept just ahead of now but within kFireLeadTime: at 10 s it
    // becomes 10.0167, and canFire holds from about 9.9833 on.
    nextFireTime = time + 0.016666668f;
  }
  fireRequested = false;
}

bool Weapon::handleMessage(const Message& message) {
  if (message.kind != MessageKind::WeaponsOff) return false;
  const Message::WeaponsOff& off = message.weaponsOff;
  if (lengthSquared(mountPointNow() - off.centre) >= off.radius * off.radius) return false;
  nextFireTime = std::max(nextFireTime, off.until);
  disabledUntil = std::max(disabledUntil, off.until);
  return true;
}

void Weapon::setTrigger(bool pressed) {
  if (!trigger_ && pressed) nextFireTime = std::max(nextFireTime, world().time());
  trigger_ = pressed;
}

}  // namespace karvossa

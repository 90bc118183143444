// A weapon on a ship's mount, as the ship and its pilots see it. The ship owns its weapons (flight objects of
// its World) and deletes them; a weapon refers to its ship directly.
#pragma once

#include "world/world_object.h"

namespace karvossa {

class MountedWeapon : public WorldObject {
 public:
  using WorldObject::WorldObject;

  // On a press from released the next fire time becomes at least now.
  virtual void setTrigger(bool pressed) = 0;
  virtual bool isSecondary() const = 0;
  virtual bool isSecondaryReady() const = 0;
  // Readiness 0 to 1 for the HUD.
  virtual float getCharge() const { return 0; }

  // The next step fires when the interval allows; the time is not used.
  void requestFire(float) { fireRequested = true; }

  float damageMultiplier = 1.0f;
  bool fireRequested = false;
};

}  // namespace karvossa

// Fighters armed by the weapon factory on the firing range, flown by a pilot that holds the fire buttons.
#pragma once

#include <vector>

#include "tests/weapons/weapon_range.h"

namespace karvossa::test {

class ArmedShips : public RecordingShipServices {
 public:
  MountedWeapon* createWeapon(Ship& ship, const WeaponMount& mount) override;
};

class TriggerPilot : public Controller {
 public:
  void update(float) override;

  bool primary = false;
  bool secondary = false;
};

// A fixed mount on the nose of the range's box ship, firing along -z.
WeaponMount noseMount(int32_t type, int32_t level, float x = 0);

// The registered objects of that class, in registry order.
template <class T>
std::vector<T*> objectsOf(const World& world) {
  std::vector<T*> found;
  for (ObjectHandle* handle = world.registryHead(); handle; handle = handle->next) {
    if (auto* object = dynamic_cast<T*>(handle->object)) found.push_back(object);
  }
  return found;
}

}  // namespace karvossa::test

/*
 * Forwards weapon creation to the factory, and asks for fire on every update while the matching
 * flag is set.
 */
#include "tests/weapons/armed_ships.h"

namespace karvossa::test {

MountedWeapon* ArmedShips::createWeapon(Ship& ship, const WeaponMount& mount) {
  // Qualified, because the plain name would find this member again and recurse.
  return karvossa::createWeapon(ship, mount);
}

void TriggerPilot::update(float) {
  if (primary) ship->firePrimary();
  if (secondary) ship->fireSecondary();
}

WeaponMount noseMount(int32_t type, int32_t level, float x) {
  WeaponMount mount;
  mount.weaponType = type;
  mount.level = level;
  mount.position = {x, 0, -1.5f};
  return mount;
}

}  // namespace karvossa::test

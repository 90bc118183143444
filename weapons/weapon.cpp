#include "weapons/weapon.h"

namespace karvossa {

Weapon* createWeapon(Ship&, const WeaponMount&) { return nullptr; }

}  // namespace karvossa

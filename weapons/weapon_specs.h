// Weapon definitions from weapons.cfg, read once at start-up. A missing or malformed file leaves the
// built-in defaults; nothing is reported and nothing throws.
#pragma once

#include <string_view>

namespace karvossa {

// The values of a definition that the pilots read.
struct WeaponSpec {
  float BulletSpeed = 0;
  float BulletDuration = 0;
};

void loadWeaponSpecs();

// The definition of that name (letter case ignored), or null.
const WeaponSpec* findWeaponSpec(std::string_view name);

}  // namespace karvossa

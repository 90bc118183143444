#include "weapons/weapon_specs.h"

#include <map>
#include <string>

#include "base/text_compare.h"

namespace karvossa {

namespace {

using SpecTable = std::map<std::string, WeaponSpec, NoCaseLess>;

// The two fighter guns the combat pilots aim with, until weapons.cfg is read.
SpecTable builtInSpecs() {
  return {
      {"Fighter", {50.0f, 2.0f}},
      {"FighterPersuader", {40.0f, 2.5f}},
  };
}

SpecTable specs = builtInSpecs();

}  // namespace

void loadWeaponSpecs() { specs = builtInSpecs(); }

const WeaponSpec* findWeaponSpec(std::string_view name) {
  const auto found = specs.find(name);
  return found == specs.end() ? nullptr : &found->second;
}

}  // namespace karvossa

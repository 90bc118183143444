// The damage interface of a flight object that can be hurt (ships, mines).
#pragma once

#include "world/damage_info.h"

namespace karvossa {

class Damageable {
 public:
  virtual float health() const = 0;
  // The damage applied, which may differ from the amount asked.
  virtual float takeDamage(const DamageInfo& info) = 0;

 protected:
  ~Damageable() = default;
};

}  // namespace karvossa

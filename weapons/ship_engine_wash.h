// The invisible exhaust blast of one engine flame. Four times a second it pushes, turns, shakes and damages the
// bodies inside the flame's strip and tells every body near the flame where it is. It blows whatever the
// ship's throttle or state; the ship owns it (as its EngineWash) and deletes it with itself.
#pragma once

#include "world/ship_services.h"
#include "world/world_object.h"

namespace karvossa {

class Ship;
struct EngineBurn;

class ShipEngineWash : public WorldObject, public EngineWash {
 public:
  // The burn is the ship type's and outlives the wash.
  ShipEngineWash(Ship& ship, const EngineBurn& burn);

  void think(float time) override;
  // The wash's strength does not follow the throttle.
  void setThrottle(float) override {}

  // 1 over the flame's first fifth, falling to 0.04 at its tip; `along` is the clamped distance from the root.
  static float strength(float along, float flameLength);

 private:
  Ship* ship_;
  const EngineBurn* burn_;
  float nextTime_;
};

}  // namespace karvossa

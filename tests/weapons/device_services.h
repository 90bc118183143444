// Ship services that build the game's own devices (escape pods, warp-outs, teleports, shields), for flights on
// the firing range.
#pragma once

#include "tests/world/test_ships.h"

namespace karvossa::test {

class DeviceServices : public RecordingShipServices {
 public:
  void createEscapePod(Ship& ship) override;
  void beginWarpOut(Ship& ship, float time) override;
  void createTeleportEffect(Ship& ship) override;
  void createRamShield(Ship& ship, float until) override;
  void createEnergyShield(Ship& ship) override;
};

}  // namespace karvossa::test

#include "tests/weapons/device_services.h"

#include "weapons/energy_shield.h"
#include "weapons/escape_pod.h"
#include "weapons/ram_shield.h"
#include "weapons/teleport_effect.h"
#include "weapons/warp_portal.h"

namespace karvossa::test {

void DeviceServices::createEscapePod(Ship& ship) { ejectEscapePod(ship); }
void DeviceServices::beginWarpOut(Ship& ship, float time) { warpOut(ship, time); }
void DeviceServices::createTeleportEffect(Ship& ship) { new TeleportEffect(ship, TeleportEffect::kShipColour); }
void DeviceServices::createRamShield(Ship& ship, float until) { new RamShield(ship, until); }
void DeviceServices::createEnergyShield(Ship& ship) { new EnergyShield(ship); }

}  // namespace karvossa::test

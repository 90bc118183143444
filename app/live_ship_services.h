// The ship services of the running game: weapons from the weapon factory, answers from the battle, notices to
// the HUD.
#pragma once

namespace karvossa {

class ShipServices;

ShipServices& liveShipServices();

}  // namespace karvossa

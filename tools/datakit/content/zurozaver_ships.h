// The Zurozaver ships, generated: the fighter, the small cruiser Zurozaver.1 and the starship Zurozaver.2,
// and the race's mine. Crystalline: faceted prisms, sharp spires and symmetric rings, in pale teal, violet
// and glassy black, lit cyan and magenta.
#pragma once

#include <array>

#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

class DataSet;

extern const std::array<ShipTypeModel, 3> kZurozaverShipModels;
extern const char* const kZurozaverMineModel;

void addZurozaverShips(DataSet& dataSet);

}  // namespace karvossa

// The Duzevadod ship, generated: the small cruiser Duzevadod.1. Heavy and brutal: slabs and wedges under
// thick armour plates, few windows, in dark bronze, gunmetal and dull green, with cold blue-white drives.
#pragma once

#include <array>

#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

class DataSet;

extern const std::array<ShipTypeModel, 1> kDuzevadodShipModels;

void addDuzevadodShips(DataSet& dataSet);

}  // namespace karvossa

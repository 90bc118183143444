// The seven Earth ship types' models and hull pictures, generated: the carrier Varorove, the fighters
// Shark, Sawtooth, Lurker, Barracuda and Persuader, and the heavier AdvDuzevadod. Each model has three
// levels of detail, all closed and wound clockwise seen from outside, with hull, canopy, trim, exhaust
// and running-light materials; the hull is textured (colour, height for the bump map, glow).
#pragma once

#include <array>

#include "base/vector.h"
#include "campaign/carrier_bays.h"
#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

class DataSet;

using EarthShipModel = ShipTypeModel;

extern const std::array<ShipTypeModel, 7> kEarthShipModels;

void addEarthShips(DataSet& dataSet);

}  // namespace karvossa

// The seven Earth ship types' models and hull pictures, generated: the carrier Varorove, the fighters
// Shark, Sawtooth, Lurker, Barracuda and Persuader, and the heavier AdvDuzevadod. Each model has three
// levels of detail, all closed and wound clockwise seen from outside, with hull, canopy, trim, exhaust
// and running-light materials; the hull is textured (colour, height for the bump map, glow).
#pragma once

#include <array>

#include "base/vector.h"
#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

class DataSet;

using EarthShipModel = ShipTypeModel;

extern const std::array<ShipTypeModel, 7> kEarthShipModels;

// The carrier's ten launch bays in its model coordinates, each a recess in the hull that opens along its
// launch direction (side bays in the two hangar pods, rear bays in the stern).
struct CarrierLaunchBay {
  Vector3 position;
  Vector3 direction;
};

extern const std::array<CarrierLaunchBay, 10> kCarrierLaunchBays;

void addEarthShips(DataSet& dataSet);

}  // namespace karvossa

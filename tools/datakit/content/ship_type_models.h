// Every generated ship type's model, in type id order: what ships.cfg names as each type's ModelFile.
#pragma once

#include <vector>

#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

std::vector<ShipTypeModel> shipTypeModels();
// The entry of the type; throws std::out_of_range for an id without a model.
const ShipTypeModel& shipTypeModel(int typeId);

}  // namespace karvossa

// The ship data files of the seven Earth types, matching their models (tools/datakit/content/earth_ships.h):
// guns at the barrels and pods pointing the way they fire, a burn at every nozzle sized like its exhaust, smoke
// points on the hull and the engine and boost sounds.
#pragma once

#include <vector>

#include "tools/datakit/formats/ship_data_writer.h"

namespace karvossa {

class DataSet;

std::vector<TypeShipData> earthShipData();

void addEarthShipData(DataSet& dataSet);

}  // namespace karvossa

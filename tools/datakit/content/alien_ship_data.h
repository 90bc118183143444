// The ship data files of the RizoRar, Zurozaver and Duzevadod types, matching their models
// (rizorar_ships.h, zurozaver_ships.h, duzevadod_ships.h): guns at the emitters, turrets and spires pointing
// the way they fire, a burn at every glowing nozzle sized like it, smoke points on the hull and engine sounds.
#pragma once

#include <vector>

#include "tools/datakit/formats/ship_data_writer.h"

namespace karvossa {

class DataSet;

std::vector<TypeShipData> alienShipData();

void addAlienShipData(DataSet& dataSet);

}  // namespace karvossa

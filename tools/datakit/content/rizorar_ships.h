// The RizoRar ships, generated: the fighter, the small cruiser RizoRar.1, the starship RizoRar.2 and the
// patrolling hive ship RizoRar.3. Insect-like: segmented carapaces, curved mandibles at the prow, ribbed
// wings and fins, glowing eyes and pores, in crimson, dark amber and chitin brown.
#pragma once

#include <array>

#include "tools/datakit/content/ship_shaper.h"

namespace karvossa {

class DataSet;

extern const std::array<ShipTypeModel, 4> kRizoRarShipModels;

void addRizoRarShips(DataSet& dataSet);

}  // namespace karvossa

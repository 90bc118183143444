/*
 * Gathers the ship tables of the four fleets into one list sorted by type id and looks up single
 * entries in it. shipTypeModels builds a new list on each call, while shipTypeModel keeps one from
 * its first call on, so the references it returns stay valid.
 */
#include "tools/datakit/content/ship_type_models.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/datakit/content/duzevadod_ships.h"
#include "tools/datakit/content/earth_ships.h"
#include "tools/datakit/content/rizorar_ships.h"
#include "tools/datakit/content/zurozaver_ships.h"

namespace karvossa {

std::vector<ShipTypeModel> shipTypeModels() {
  std::vector<ShipTypeModel> models(kEarthShipModels.begin(), kEarthShipModels.end());
  models.insert(models.end(), kRizoRarShipModels.begin(), kRizoRarShipModels.end());
  models.insert(models.end(), kZurozaverShipModels.begin(), kZurozaverShipModels.end());
  models.insert(models.end(), kDuzevadodShipModels.begin(), kDuzevadodShipModels.end());
  // Ids should be unique across the tables: the sort does not keep the order of equal ids, and the
  // lookup returns the first match.
  std::sort(models.begin(), models.end(),
            [](const ShipTypeModel& a, const ShipTypeModel& b) { return a.typeId < b.typeId; });
  return models;
}

const ShipTypeModel& shipTypeModel(int typeId) {
  static const std::vector<ShipTypeModel> models = shipTypeModels();
  const auto found =
      std::find_if(models.begin(), models.end(), [&](const ShipTypeModel& m) { return m.typeId == typeId; });
  if (found == models.end()) throw std::out_of_range("no model for ship type " + std::to_string(typeId));
  return *found;
}

}  // namespace karvossa

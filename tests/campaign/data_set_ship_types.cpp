/*
 * Loads the ship types from the game's data and builds collision shapes for the ids asked for,
 * with no media.
 */
#include "tests/campaign/data_set_ship_types.h"

#include <gtest/gtest.h>

#include "core/resource_locator.h"
#include "world/mesh_shape.h"
#include "world/ship_type.h"

namespace karvossa::test {

DataSetShipTypes::DataSetShipTypes(std::initializer_list<int> shapedIds) {
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  loadShipTypes();
  for (int id : shapedIds) {
    ShipType& type = *shipType(id);
    auto model = std::make_unique<Model>();
    EXPECT_TRUE(model->load(type.params.ModelFile)) << type.params.ModelFile;
    type.shape = std::make_unique<MeshShape>(*model, type.params.Density, type.params.InertiaTensorBias);
    // Mass is volume times density: a volume of 50 at density 2 gives 0.01.
    type.inverseMass = 1 / (type.shape->volume() * type.params.Density);
    type.shapeBuilt = true;
    models_.push_back(std::move(model));
  }
}

DataSetShipTypes::~DataSetShipTypes() {
  // Runs before models_ is destroyed, so the shapes go before the models they were built from.
  freeShipTypes();
  resourceLocator.clear();
}

}  // namespace karvossa::test

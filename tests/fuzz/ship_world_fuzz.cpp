// ships.cfg text read into the fifteen types, whose data and shapes then load as at battle entry (a plank for a
// hull and a ship data file stand in memory under "Models/Fuzz/Hull.model" and "Models/Fuzz/Hull.ship"). One ship
// of every type that the loader made flyable (its shape built) flies in a World for 1.5 seconds, steering,
// boosting and using its specials; every ship still flying stays somewhere in space, and freeing the types gives
// back every cache node.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "render/resource_cache.h"
#include "tests/collision/test_meshes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/datakit/formats/model_writer.h"
#include "tools/datakit/formats/ship_data_writer.h"
#include "world/controller.h"
#include "world/object_handle.h"
#include "world/ship.h"
#include "world/ship_data_file.h"
#include "world/ship_type.h"
#include "world/world.h"

using namespace karvossa;
using karvossa::fuzz::check;

namespace {

constexpr const char* kRoot = "/fuzz-ships/";
constexpr int kSteps = 45;

// Full throttle on a weaving course, every boost and special tried in turn.
class RestlessPilot : public Controller {
 public:
  void update(float time) override {
    const int step = static_cast<int>(time * 30);
    ship->setThrottle(step % 40 < 30 ? 1.0f : -1.0f);
    ship->setSteering(std::sin(time), std::cos(time * 0.7f) * 0.5f, step % 20 < 10 ? 1.0f : -0.5f);
    switch (step % 45) {
      case 5:
        ship->speedBoost(1);
        break;
      case 10:
        ship->rollBoost(-1);
        break;
      case 15:
        ship->turnBoost();
        break;
      case 20:
        ship->rollBoost(1);
        break;
      case 25:
        ship->setInertialDrift(true);
        break;
      case 30:
        ship->repair();
        break;
      case 35:
        ship->raiseShield();
        break;
      case 40:
        ship->teleport();
        break;
      case 43:
        ship->setInertialDrift(false);
        break;
      default:
        break;
    }
  }
};

// A thin plate, long along x and y: closed and solid, but the mass integration's rays (along x, on a grid
// over the y and z bounds) cover only its thin edge, one row of cells (the plate is thinner than a cell), so
// building its shape for every input stays cheap.
std::vector<std::uint8_t> hullModel() {
  const test::Soup soup = test::boxSoup({2, 1.5f, 0.005f});
  ModelFileLevel level;
  ModelFileGroup group;
  // The model's own winding is the generators' reversed.
  for (std::size_t t = 0; t + 2 < soup.size(); t += 3) {
    for (const std::size_t corner : {t, t + 2, t + 1}) level.positions.push_back(soup[corner]);
  }
  for (std::uint32_t i = 0; i < level.positions.size(); ++i) group.positionIndices.push_back(i);
  level.groups.push_back(group);
  ModelFile model;
  model.materials.resize(1);
  model.levels.push_back(level);
  return writeModelFile(model);
}

std::vector<std::uint8_t> hullData() {
  ShipDataFile data;
  data.mounts.push_back({{0, 0, -1.2f}, {}, 8, 11, 1});
  data.burns.push_back(roundNozzle({0, 0, 1}, 0.3f, 1.5f));
  data.smokes.push_back({{0.5f, 0.2f, 0.4f}, {0.2f, 1, 0.5f, 0.3f, 2}});
  return writeShipDataFile(data);
}

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

World& flight() {
  static World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  resourceLocator.addMemoryFile(std::string(kRoot) + "Models/Fuzz/Hull.model", hullModel());
  resourceLocator.addMemoryFile(std::string(kRoot) + "Models/Fuzz/Hull.ship", hullData());
  addSearchRoot(kRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resourceLocator.addMemoryFile(std::string(kRoot) + "ships.cfg", {data, data + size});
  loadShipTypes();
  std::vector<ShipType*> flyable;
  for (auto& [id, use] : shipTypes) {
    ShipType& type = use.type;
    loadShipData(type);
    // What the batch load does for a model, without the drawing lists.
    if (type.model) type.model->load(type.params.ModelFile);
    buildShipShape(type);
    if (type.shapeBuilt) flyable.push_back(&type);
  }

  World& world = flight();
  double now = 0;
  world.setClock([&now] { return now; });
  world.reset();
  world.seedRandom(now, 5);
  world.setPaused(false, now);
  std::vector<RestlessPilot> pilots(flyable.size());
  std::vector<ObjectRef> ships;
  for (std::size_t i = 0; i < flyable.size(); ++i) {
    Ship* ship = new Ship(world, *flyable[i], {static_cast<float>(i) * 12 - 80, static_cast<float>(i % 3) * 9, 0});
    ship->attachController(&pilots[i]);
    ships.emplace_back(ship);
  }
  for (int step = 0; step < kSteps; ++step) {
    now = world.clockBase() + world.time() + 1.5 * World::kStepLength;
    world.advance();
  }
  for (const ObjectRef& ref : ships) {
    if (const Ship* ship = ref.objectAs<Ship>()) {
      check(finite(ship->position()) && finite(ship->velocity()), "a flown ship stays somewhere in space");
    }
  }
  world.endFlight();
  world.setClock({});
  freeShipTypes();
  // The messages a load posts would outlive the input, and libFuzzer runs every input that leaves more blocks
  // allocated than it found a second time, to look for a leak.
  screenMessages.clear();
  check(ResourceCache::resourceCount() == 0, "freed types hold no cache nodes");
  return 0;
}

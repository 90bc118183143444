// The asteroid field of the shipped rock types at the game's density (250 a coarse cell, radius 700), seen from
// a camera at its centre with the render parameters of a 1024 x 768 window.
//   BM_FieldStep/N: one World step with N bodies (fighter-sized spheres keeping field regions) circling through
//     the field at 20 units/s, knocking rocks loose as they meet them; 0 bodies is the field alone.
//   BM_FieldCellRefill: one dense coarse cell filled and emptied again (the cost of a cell entering reach).
//   BM_FieldCameraSweep: the camera's region moved by one frame at 100 units/s (cells fill ahead, empty behind).
//   BM_FieldViewCollect: the view walk and each rock's visibility test into the effect list, as a frame does.
//   BM_FieldDraw: the World's whole frame of the field with glow, at 1024 x 768 (needs an X display).
#include "world/asteroid_field.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/random.h"
#include "bench/bench_window.h"
#include "core/resource_locator.h"
#include "render/glow_buffer.h"
#include "render/model.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "tools/datakit/content/asteroid_rocks.h"
#include "world/asteroid_type.h"
#include "world/field_asteroid.h"
#include "world/loose_asteroid.h"
#include "world/object_handle.h"
#include "world/rigid_body.h"
#include "world/sphere_shape.h"
#include "world/world.h"

namespace karvossa::bench {
namespace {

constexpr int kDensity = 250;
constexpr float kRadius = 700;

// The shipped types, loaded once: through the batch load when a window opens, else from their model files.
bool prepareRocks() {
  static const bool ready = [] {
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    loadAsteroidTypes();
    if (asteroidTypes.size() != kAsteroidModels.size()) return false;
    if (openBenchWindow()) {
      ResourceCache::loadPending();
    } else {
      for (size_t i = 0; i < asteroidTypes.size(); ++i) asteroidTypes[i]->model->load(kAsteroidModels[i].modelFile);
      applyLodParameters(kWidth, settings.lodScale, settings.lodBumpCutoff);
    }
    viewConeHalfAngle = viewConeHalfAngleFor(verticalFieldOfView());
    prepareAsteroidTypes();
    return true;
  }();
  return ready;
}

// A flight with the field built around the camera, at its centre unless told otherwise.
std::unique_ptr<World> fieldFlight(Vector3 centre = {}) {
  auto flight = std::make_unique<World>();
  flight->reset();
  flight->createAsteroidField(21, kDensity, centre, kRadius);
  return flight;
}

int looseCount(const World& flight) {
  int count = 0;
  for (ObjectHandle* h = flight.registryHead(); h; h = h->next)
    count += dynamic_cast<LooseAsteroid*>(h->object) != nullptr;
  return count;
}

void BM_FieldStep(benchmark::State& state) {
  if (!prepareRocks()) return state.SkipWithError("no asteroid types in the data set");
  std::unique_ptr<World> flight = fieldFlight();
  const SphereShape hull(1.5f);
  Random random(77);
  std::vector<RigidBody*> bodies;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const Vector3 p = Vector3(random.signedUnit(), random.signedUnit() * 0.3f, random.signedUnit()) * 300;
    bodies.push_back(new RigidBody(*flight, p, &hull, true));
  }
  float time = 0;
  for (auto _ : state) {
    for (RigidBody* body : bodies) {
      const Vector3 around = cross(Vector3(0, 1, 0), body->position());
      const float reach = length(around);
      body->setVelocity(reach > 0 ? around * (20 / reach) : Vector3(20, 0, 0));
    }
    time += World::kStepLength;
    flight->step(time);
  }
  state.counters["asteroids"] = flight->asteroidField->asteroidCount();
  state.counters["loose"] = looseCount(*flight);
  flight->endFlight();
}
BENCHMARK(BM_FieldStep)->Arg(0)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_FieldCellRefill(benchmark::State& state) {
  if (!prepareRocks()) return state.SkipWithError("no asteroid types in the data set");
  // A cell in the dense half of a field whose centre lies beyond the camera's reach.
  std::unique_ptr<World> flight = fieldFlight({1000, 0, 0});
  AsteroidField& field = *flight->asteroidField;
  const Sphere cell{{3 * 256 + 128, 128, 128}, 0};
  const int before = field.asteroidCount();
  int filled = 0;
  for (auto _ : state) {
    field.activateRegion(cell);
    filled = field.asteroidCount() - before;
    field.deactivateRegion(cell);
  }
  state.counters["cell_asteroids"] = filled;
  flight->endFlight();
}
BENCHMARK(BM_FieldCellRefill)->Unit(benchmark::kMicrosecond);

void BM_FieldCameraSweep(benchmark::State& state) {
  if (!prepareRocks()) return state.SkipWithError("no asteroid types in the data set");
  std::unique_ptr<World> flight = fieldFlight();
  AsteroidField& field = *flight->asteroidField;
  Sphere region{flight->camera.position(), viewRange};
  const Vector3 frameMove(100.0f / 60, 0, 0);
  for (auto _ : state) {
    Sphere moved{region.centre + frameMove, region.radius};
    if (moved.centre.x > 600) moved.centre.x = -600;
    field.moveRegion(region, moved);
    region = moved;
  }
  state.counters["asteroids"] = field.asteroidCount();
  flight->endFlight();
}
BENCHMARK(BM_FieldCameraSweep)->Unit(benchmark::kMicrosecond);

void BM_FieldViewCollect(benchmark::State& state) {
  if (!prepareRocks()) return state.SkipWithError("no asteroid types in the data set");
  std::unique_ptr<World> flight = fieldFlight();
  const float halfWidth = viewRange * std::tan(35.0f * 3.14159265f / 180.0f);
  const float halfHeight = halfWidth * 0.75f;
  const View view = flight->camera.view();
  for (auto _ : state) {
    flight->effectList.setView(view, viewConeHalfAngle);
    flight->asteroidField->forEachVisible(
        view.position, view.orientation, halfWidth, halfHeight, viewRange,
        [](FieldAsteroid& asteroid, void* data) { asteroid.collect(0, static_cast<World*>(data)->effectList); },
        flight.get());
    flight->effectList.sortTransparent();
  }
  state.counters["asteroids_in_reach"] = flight->asteroidField->asteroidCount();
  state.counters["drawn"] =
      static_cast<double>(flight->effectList.opaque().size() + flight->effectList.transparent().size());
  flight->endFlight();
}
BENCHMARK(BM_FieldViewCollect)->Unit(benchmark::kMicrosecond);

void BM_FieldDraw(benchmark::State& state) {
  if (!prepareRocks() || !openBenchWindow()) return state.SkipWithError("no OpenGL window (is DISPLAY set?)");
  std::unique_ptr<World> flight = fieldFlight();
  flight->camera.setPose({-200, 30, 100}, Matrix3::fromForwardUp(Vector3(0.8f, -0.1f, -0.6f).normalized(), {0, 1, 0}));
  flight->environment().setRace({{2, 4}, {6, 9}, {{0.85f, 0.75f, 0.65f}, {1, 0.9f, 0.8f}}, 6000, 11000}, 5);
  flight->buildEnvironment();
  ResourceCache::loadPending();
  glowBuffer.resize(kWidth, kHeight);
  for (auto _ : state) {
    applyViewport(kWidth, kHeight);
    flight->render();
    finishFrame();
  }
  countFrames(state);
  state.counters["drawn"] =
      static_cast<double>(flight->effectList.opaque().size() + flight->effectList.transparent().size());
  flight->endFlight();
  flight->clearEnvironment();
}
BENCHMARK(BM_FieldDraw)->Apply(measuredRuns);

}  // namespace
}  // namespace karvossa::bench

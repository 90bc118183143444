// The PAD's ship page at 1024 x 768: six Earth ships turning in their slot previews, colour pass, one frame per
// iteration, the way the ship screen draws them (drawModelPreview). Reads the build's data set
// (<build>/game/Data); needs an X display (Xvfb is fine).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_window.h"
#include "core/resource_locator.h"
#include "render/model.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "render/resource_handle.h"
#include "ui/model_preview.h"

namespace karvossa::bench {
namespace {

const char* const kShips[] = {"Models/Humans/Shark.model",     "Models/Humans/Sawtooth.model",
                              "Models/Humans/Lurker.model",    "Models/Humans/Barracuda.model",
                              "Models/Humans/Persuader.model", "Models/Humans/AdvDuzevadod.model"};

void BM_ShipSlots(benchmark::State& state) {
  if (!openBenchWindow()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  std::vector<ModelHandle> ships;
  for (const char* name : kShips) ships.emplace_back(ResourceCache::acquireModel(name));
  ResourceCache::loadPending();
  // The world's projection, which the previews draw through; each preview leaves it as it found it.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  multInfinitePerspective(verticalFieldOfView(), static_cast<float>(kWidth) / kHeight, 0.2f);
  glMatrixMode(GL_MODELVIEW);
  float t = 0;
  for (auto _ : state) {
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginOverlay2D(1024, 768);
    for (size_t i = 0; i < ships.size(); ++i) {
      const int x = 60 + static_cast<int>(i % 3) * 160, y = 120 + static_cast<int>(i / 3) * 130;
      drawModelPreview(*ships[i], {x, y, x + 150, y + 112}, t - 0.15f * static_cast<float>(i), false);
    }
    endOverlay2D();
    finishFrame();
    t += 1.0f / 60;
  }
  countFrames(state);
}
BENCHMARK(BM_ShipSlots)->Apply(measuredRuns);

}  // namespace
}  // namespace karvossa::bench

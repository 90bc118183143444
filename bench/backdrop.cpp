// The frame cost of the space backdrop at 1024 x 768 beside a frame that only clears, in the same run:
// stars, two nebula domes and the planets of one recorded list, drawn around a turning camera. Reads the
// build's data set (<build>/game/Data); needs an X display (Xvfb is fine).
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/resource_locator.h"
#include "render/environment.h"
#include "render/gl_caps.h"
#include "render/resource_cache.h"
#include "world/flight_camera.h"

namespace karvossa {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct SkyScene {
  Environment environment;
  FlightCamera camera;

  static SkyScene* get() {
    static std::unique_ptr<SkyScene> scene = open();
    return scene.get();
  }

  static std::unique_ptr<SkyScene> open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) return nullptr;
    windowSize = Vector2i(kWidth, kHeight);
    probeGLCapabilities();
    setDefaultGLState();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    auto scene = std::make_unique<SkyScene>();
    // A sky with a main planet and the most stars of the default range.
    BackdropRecipe recipe;
    recipe.planets = {3, 2};
    recipe.starsMin = 10999;
    scene->environment.setRace(recipe, 4);
    scene->environment.regenerate();
    ResourceCache::loadPending();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(kWidth) / kHeight, 0.1, 1000);
    glMatrixMode(GL_MODELVIEW);
    return scene;
  }

  // Each frame looks a little further round, so no frame repeats the last one exactly.
  void lookAround(int frame) {
    const float angle = static_cast<float>(frame % 360) * 3.14159265f / 180;
    camera.setPose(Vector3(), Matrix3::fromForwardUp({std::sin(angle), 0.2f, -std::cos(angle)}, {0, 1, 0}));
    glLoadIdentity();
    camera.applyView();
  }
};

void finishFrame() {
  SDL_GL_SwapBuffers();
  glFinish();
}

// Frames looking around the sky, each drawn by `draw`, with the frame rate as a counter.
template <typename Draw>
void runFrames(benchmark::State& state, Draw draw) {
  SkyScene* scene = SkyScene::get();
  if (scene == nullptr) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    scene->lookAround(frame++);
    draw(*scene);
    finishFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
}

void BM_PlainClear(benchmark::State& state) {
  runFrames(state, [](SkyScene&) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  });
}

void BM_Backdrop(benchmark::State& state) {
  runFrames(state, [](SkyScene& scene) { scene.environment.draw(scene.camera, 0); });
}

// The machines are shared and noisy: several runs of at least five seconds each, judged by their medians.
// Real time: the rasteriser's own threads do most of the work.
BENCHMARK(BM_PlainClear)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Backdrop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace karvossa

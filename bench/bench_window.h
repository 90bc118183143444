// The OpenGL window the drawing benchmarks share: 1024 x 768, probed and in the program's default state, with
// the render parameters of that width, the shared normalisation cube map and the game's heap settings. Needs an X
// display (Xvfb is fine); false when no window opens.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "core/settings.h"
#include "render/driver_memory.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "render/shared_media.h"

namespace karvossa::bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

inline bool openBenchWindow() {
  static const bool opened = [] {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) return false;
    keepDriverScratchMemory();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) return false;
    windowSize = Vector2i(kWidth, kHeight);
    probeGLCapabilities();
    setDefaultGLState();
    applyLodParameters(kWidth, settings.lodScale, settings.lodBumpCutoff);
    normalizationCubeMap.buildNormalizationCubeMap(64);
    return true;
  }();
  return opened;
}

// Ends a benchmark frame: waits for the driver and shows it.
inline void finishFrame() {
  glFinish();
  SDL_GL_SwapBuffers();
}

// Frames per second over the benchmark's real time.
inline void countFrames(benchmark::State& state) {
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The cost every frame pays at least: clearing colour and depth and showing the frame.
inline void BM_PlainClear(benchmark::State& state) {
  if (!openBenchWindow()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  for (auto _ : state) {
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    finishFrame();
  }
  countFrames(state);
}

// Long runs repeated, so a shared machine's noise shows in the spread and the median stands.
inline void measuredRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace karvossa::bench

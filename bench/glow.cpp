// The frame cost of the glow at 1024 x 768 (capture, blur down and up the level chain, composite) beside a
// plain clear. Needs an X display (Xvfb is fine).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/bench_window.h"
#include "render/glow_buffer.h"

namespace karvossa::bench {
namespace {

// A few glowing squares in normalised device coordinates, standing in for the glow pass of a scene.
void drawGlowingSquares() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  for (int i = 0; i < 12; ++i) {
    const float x = -0.9f + 0.15f * i, y = (i % 3) * 0.5f - 0.6f;
    glColor3f(0.9f, 0.3f + 0.05f * i, 0.2f);
    glVertex2f(x, y);
    glVertex2f(x, y + 0.08f);
    glVertex2f(x + 0.05f, y + 0.08f);
    glVertex2f(x + 0.05f, y);
  }
  glEnd();
}

void BM_GlowFrame(benchmark::State& state) {
  if (!openBenchWindow()) {
    state.SkipWithError("no OpenGL window (is DISPLAY set?)");
    return;
  }
  glowBuffer.resize(kWidth, kHeight);
  for (auto _ : state) {
    glViewport(0, 0, kWidth, kHeight);
    glowBuffer.beginCapture();
    drawGlowingSquares();
    glowBuffer.blur();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glowBuffer.composite();
    finishFrame();
  }
  countFrames(state);
}

BENCHMARK(BM_PlainClear)->Apply(measuredRuns);
BENCHMARK(BM_GlowFrame)->Apply(measuredRuns);

}  // namespace
}  // namespace karvossa::bench
